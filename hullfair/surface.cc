#include "hullfair/surface.h"

#include <Eigen/Sparse>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "hull/outline.h"
#include "runtime/fault.h"
#include "runtime/maths/maths.h"
#include "runtime/number_text.h"

namespace hullfair {

namespace {

// The penalties' weights against the points' squares; a held point's
// weight, which pins its node.
constexpr double kGirthSmoothing = 100;
constexpr double kLengthSmoothing = 1;
constexpr double kHeld = 1e8;
// The keel, the sheer and the knuckles' lines meet every section at the
// same node, so that nothing but their own shape is smoothed along the
// length there, and they are smoothed harder: a loftsman fairs them first.
constexpr double kEdgeSmoothing = 10;
// Rounds of leaving out the points beyond the tolerance, and the share of
// the points that may be left out before the fit counts as failed.
constexpr int kOutlierRounds = 8;
constexpr double kMostOutliers = 0.05;
// The tolerance without --tolerance: 2 mm, or four times the noise where
// that is more, beyond which a point of the noise alone lies about once in
// 16000.
constexpr double kLeastTolerance = 0.002;
constexpr double kNoiseTolerance = 4;

struct P {
  double y = 0, z = 0;
};

P point(const hull::Section& sec, size_t j) { return {sec.Y3D[j], sec.Z3D[j]}; }

// The turn from chord a→b to chord b→c, degrees, signed.
double signed_turn(P a, P b, P c) {
  const double ux = b.y - a.y, uz = b.z - a.z, vx = c.y - b.y, vz = c.z - b.z;
  const double cross = ux * vz - uz * vx, dot = ux * vx + uz * vz;
  if (cross == 0 && dot == 0) return 0;
  return rt::atan2(cross, dot) * 180 / 3.14159265358979323846;
}
double turn_deg(P a, P b, P c) { return std::fabs(signed_turn(a, b, c)); }

// The knuckles of a section: points where the chords to the neighbours on
// either side turn by more than `limit` whether they reach one, two or
// three points away (as far as the section goes, and two at least), the
// largest turn within two points either side. A millimetre of noise
// between closely spaced points turns the short chords far but the long
// ones little; a corner turns them all. A point out of line turns them all
// too, but its neighbours turn back the other way by half as much or more,
// where a corner's straight sides hardly turn: such a point is no knuckle
// (it is left to the tolerance).
std::vector<size_t> knuckles_of(const hull::Section& sec, double limit) {
  const size_t n = sec.Y3D.size();
  std::vector<double> turn(n, 0);
  for (size_t j = 2; j + 2 < n; ++j) {
    turn[j] = INFINITY;
    for (size_t reach = 1; reach <= 3 && reach <= j && j + reach < n; ++reach)
      turn[j] = std::min(turn[j], turn_deg(point(sec, j - reach), point(sec, j), point(sec, j + reach)));
  }
  std::vector<size_t> found;
  for (size_t j = 1; j + 1 < n; ++j) {
    if (turn[j] <= limit) continue;
    const double here = signed_turn(point(sec, j - 1), point(sec, j), point(sec, j + 1));
    const double before = signed_turn(point(sec, j - 2), point(sec, j - 1), point(sec, j));
    const double after = signed_turn(point(sec, j), point(sec, j + 1), point(sec, j + 2));
    if (before * here < 0 && std::fabs(before) * 2 >= std::fabs(here)) continue;
    if (after * here < 0 && std::fabs(after) * 2 >= std::fabs(here)) continue;
    bool largest = true;
    for (size_t k = j >= 2 ? j - 2 : 0; k <= std::min(n - 1, j + 2); ++k)
      if (k != j && (turn[k] > turn[j] || (turn[k] == turn[j] && k < j))) largest = false;
    if (largest) found.push_back(j);
  }
  return found;
}

// One fitted section: its place in the file, along the length, and each
// point's place along the girth in nodes.
struct Row {
  size_t section = 0;
  double x = 0;
  std::vector<double> u;
};

struct Grid {
  std::vector<Row> rows;  // along the length
  int nodes = 0;          // along the girth
  std::vector<int> breaks;  // nodes at the knuckles, where the girth is not smoothed across
};

Grid grid_of(const hull::Offsets& off, const std::vector<size_t>& fitted,
             const std::vector<std::vector<size_t>>& knuckles) {
  Grid g;
  // The pieces of the girth between keel, knuckles and sheer, and the nodes
  // each takes: as many intervals as its most points in any section.
  const size_t pieces = knuckles[fitted.front()].size() + 1;
  std::vector<int> intervals(pieces, 1);
  auto anchors = [&](size_t i) {
    std::vector<size_t> a = {0};
    for (size_t k : knuckles[i]) a.push_back(k);
    a.push_back(off.sections[i].Y3D.size() - 1);
    return a;
  };
  for (size_t i : fitted) {
    const std::vector<size_t> a = anchors(i);
    for (size_t p = 0; p < pieces; ++p) intervals[p] = std::max(intervals[p], int(a[p + 1] - a[p]));
  }
  std::vector<int> start = {0};
  for (size_t p = 0; p < pieces; ++p) start.push_back(start.back() + intervals[p]);
  g.nodes = start.back() + 1;
  g.breaks.assign(start.begin() + 1, start.end() - 1);
  for (size_t i : fitted) {
    const hull::Section& sec = off.sections[i];
    Row row{i, hull::station_x(sec.CSD, off.LPP), std::vector<double>(sec.Y3D.size(), 0)};
    const std::vector<size_t> a = anchors(i);
    for (size_t p = 0; p < pieces; ++p) {
      std::vector<double> s = {0};
      for (size_t j = a[p]; j < a[p + 1]; ++j) {
        const P q = point(sec, j), r = point(sec, j + 1);
        s.push_back(s.back() + std::sqrt((r.y - q.y) * (r.y - q.y) + (r.z - q.z) * (r.z - q.z)));
      }
      for (size_t j = a[p]; j <= a[p + 1]; ++j) {
        const double t = s.back() > 0 ? s[j - a[p]] / s.back() : double(j - a[p]) / double(a[p + 1] - a[p]);
        row.u[j] = start[p] + t * intervals[p];
      }
    }
    g.rows.push_back(std::move(row));
  }
  std::stable_sort(g.rows.begin(), g.rows.end(), [](const Row& a, const Row& b) { return a.x < b.x; });
  return g;
}

struct Solved {
  std::vector<double> y, z;  // node values, row by row
};

// The penalised least squares: the points with their weights for height
// and for half-breadth (0 for a point left out, kHeld for one kept as
// measured), the penalties along the girth and the length.
Solved solve(const hull::Offsets& off, const Grid& g, const std::vector<std::vector<double>>& wy,
             const std::vector<std::vector<double>>& wz) {
  const int m = g.nodes, n = int(g.rows.size()) * m;
  std::vector<Eigen::Triplet<double>> t;
  auto penalise = [&](const int (&idx)[4], const double (&c)[4], double lambda) {
    for (int p = 0; p < 4; ++p)
      for (int q = 0; q < 4; ++q) t.emplace_back(idx[p], idx[q], lambda * c[p] * c[q]);
  };
  // Third differences along the girth, none whose nodes take in a knuckle
  // inside them.
  for (size_t r = 0; r < g.rows.size(); ++r)
    for (int k = 0; k + 3 < m; ++k) {
      if (std::any_of(g.breaks.begin(), g.breaks.end(), [&](int b) { return b > k && b < k + 3; })) continue;
      const int a = int(r) * m + k;
      penalise({a, a + 1, a + 2, a + 3}, {-1, 3, -3, 1}, kGirthSmoothing);
    }
  // Third divided differences along the length, times six cubes of the
  // mean spacing (the plain third difference where the spacing is even).
  if (g.rows.size() >= 4) {
    const double mean = (g.rows.back().x - g.rows.front().x) / double(g.rows.size() - 1);
    for (size_t r = 0; r + 3 < g.rows.size(); ++r) {
      double c[4];
      bool apart = mean > 0;
      for (int p = 0; p < 4; ++p) {
        double d = 1;
        for (int q = 0; q < 4; ++q)
          if (q != p) d *= g.rows[r + size_t(p)].x - g.rows[r + size_t(q)].x;
        apart = apart && d != 0;
        c[p] = d != 0 ? 6 * mean * mean * mean / d : 0;
      }
      if (!apart) continue;
      for (int k = 0; k < m; ++k) {
        const int a = int(r) * m + k;
        const bool edge = k == 0 || k == m - 1 || std::find(g.breaks.begin(), g.breaks.end(), k) != g.breaks.end();
        penalise({a, a + m, a + 2 * m, a + 3 * m}, {c[0], c[1], c[2], c[3]}, edge ? kEdgeSmoothing : kLengthSmoothing);
      }
    }
  }
  const size_t penalties = t.size();
  // One coordinate: the penalties, and the points by their weights.
  auto fitted = [&](const std::vector<std::vector<double>>& weight, std::vector<float> hull::Section::*values) {
    t.resize(penalties);
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(n);
    for (size_t r = 0; r < g.rows.size(); ++r) {
      const Row& row = g.rows[r];
      const std::vector<float>& v = off.sections[row.section].*values;
      for (size_t j = 0; j < row.u.size(); ++j) {
        const double w = weight[row.section][j];
        if (w == 0) continue;
        const int k = std::min(int(row.u[j]), m - 2);
        const double f = row.u[j] - k;
        const int a = int(r) * m + k;
        const double c[2] = {1 - f, f};
        for (int p = 0; p < 2; ++p) {
          for (int q = 0; q < 2; ++q) t.emplace_back(a + p, a + q, w * c[p] * c[q]);
          rhs[a + p] += w * c[p] * v[j];
        }
      }
    }
    // A node that no point reaches and no penalty ties (none in practice)
    // stays 0.
    for (int i = 0; i < n; ++i) t.emplace_back(i, i, 1e-12);
    Eigen::SparseMatrix<double> A(n, n);
    A.setFromTriplets(t.begin(), t.end());
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt(A);
    if (ldlt.info() != Eigen::Success) throw rt::Fault("フェアな面を求められませんでした (連立方程式が解けません)");
    const Eigen::VectorXd x = ldlt.solve(rhs);
    return std::vector<double>(x.data(), x.data() + n);
  };
  return {fitted(wy, &hull::Section::Y3D), fitted(wz, &hull::Section::Z3D)};
}

P at(const Solved& s, const Grid& g, size_t r, double u) {
  const int m = g.nodes;
  const int k = std::min(int(u), m - 2);
  const double f = u - k;
  const size_t a = r * size_t(m) + size_t(k);
  return {(1 - f) * s.y[a] + f * s.y[a + 1], (1 - f) * s.z[a] + f * s.z[a + 1]};
}

std::string section_name(const hull::Offsets& off, size_t i) {
  return "断面 " + std::to_string(i + 1) + " (St. " + rt::number_text(off.sections[i].CSD) + ")";
}

}  // namespace

Fair fair_surface(const hull::Offsets& off, std::optional<double> given, double knuckle_deg) {
  Fair fair;
  fair.sections.resize(off.sections.size());
  const hull::Outline outline = hull::outline_of(off);
  std::vector<std::vector<size_t>> knuckles(off.sections.size());
  std::vector<size_t> breadth;
  for (size_t i = 0; i < off.sections.size(); ++i) {
    const hull::Section& sec = off.sections[i];
    SectionFit& sf = fair.sections[i];
    sf.points.resize(sec.Y3D.size());
    for (size_t j = 0; j < sec.Y3D.size(); ++j) {
      sf.points[j].height = sec.Y3D[j];
      sf.points[j].half_breadth = sec.Z3D[j];
      sf.points[j].state = PointState::kHeld;
    }
    if (hull::on_centreline(sec)) {
      sf.state = SectionState::kProfile;
      continue;
    }
    const bool transom = (outline.low.shape == hull::EndShape::kTransom && outline.low.section == i) ||
                         (outline.high.shape == hull::EndShape::kTransom && outline.high.section == i);
    if (transom) {
      sf.state = SectionState::kTransom;
      continue;
    }
    if (int(sec.Y3D.size()) < kLeastPoints)
      throw rt::Fault(section_name(off, i) + " の点が " + std::to_string(sec.Y3D.size()) + " しかないため、フェアリングできません (" +
                      std::to_string(kLeastPoints) + " 点以上が必要です)");
    knuckles[i] = knuckles_of(sec, knuckle_deg);
    breadth.push_back(i);
  }
  if (int(breadth.size()) < kLeastSections)
    throw rt::Fault("幅のある断面が " + std::to_string(breadth.size()) + " しかないため、フェアリングできません (" +
                    std::to_string(kLeastSections) + " 断面以上が必要です)");
  // The knuckle count most sections share (the smaller on a tie); a section
  // with another count stays as measured.
  std::map<size_t, int> counts;
  for (size_t i : breadth) ++counts[knuckles[i].size()];
  size_t common = 0;
  int most = 0;
  for (const auto& [count, sections] : counts)
    if (sections > most) most = sections, common = count;
  std::vector<size_t> fitted;
  for (size_t i : breadth)
    if (knuckles[i].size() == common) fitted.push_back(i);
    else fair.sections[i].state = SectionState::kOtherKnuckles;
  if (int(fitted.size()) < kLeastSections)
    throw rt::Fault("折れ点の数がそろう断面が " + std::to_string(fitted.size()) + " しかないため、フェアリングできません (" +
                    std::to_string(kLeastSections) + " 断面以上が必要です)");
  fair.knuckles = int(common);

  const Grid g = grid_of(off, fitted, knuckles);
  // The keel and sheer points are faired with the surface, along their own
  // lines; a keel point measured on the centreline stays on it.
  std::vector<std::vector<double>> wy(off.sections.size()), wz(off.sections.size());
  size_t total = 0;
  for (size_t i : fitted) {
    const size_t n = off.sections[i].Y3D.size();
    wy[i].assign(n, 1);
    wz[i].assign(n, 1);
    if (off.sections[i].Z3D.front() == 0) wz[i].front() = kHeld;
    for (size_t j = 0; j < n; ++j) fair.sections[i].points[j].state = PointState::kFitted;
    for (size_t k : knuckles[i]) fair.sections[i].points[k].knuckle = true;
    total += n;
  }
  // Fitted, then the points beyond the tolerance left out, a few at a
  // time: of neighbours beyond it, only the farthest, since one bad point
  // pulls the surface towards it and its neighbours off with it.
  Solved s;
  std::vector<std::vector<double>> dev(off.sections.size());
  size_t left_out = 0;
  for (int round = 0;; ++round) {
    s = solve(off, g, wy, wz);
    for (size_t r = 0; r < g.rows.size(); ++r) {
      const Row& row = g.rows[r];
      const hull::Section& sec = off.sections[row.section];
      const size_t n = row.u.size();
      std::vector<P> f(n);
      for (size_t j = 0; j < n; ++j) f[j] = at(s, g, r, row.u[j]);
      dev[row.section].assign(n, 0);
      for (size_t j = 0; j < n; ++j) {
        PointFit& pf = fair.sections[row.section].points[j];
        pf.height = float(f[j].y);
        pf.half_breadth = float(f[j].z);
        if (wz[row.section][j] == kHeld) pf.half_breadth = sec.Z3D[j];
        if (pf.state == PointState::kHeld) {
          pf.height = sec.Y3D[j], pf.half_breadth = sec.Z3D[j];
          pf.deviation = 0;
          continue;
        }
        // The outward normal: the girth's tangent turned a right angle
        // away from the inside (down on the bottom, outboard on the side).
        const P a = f[j > 0 ? j - 1 : j], c = f[j + 1 < n ? j + 1 : j];
        double ty = c.y - a.y, tz = c.z - a.z;
        const double len = std::sqrt(ty * ty + tz * tz);
        if (len > 0) ty /= len, tz /= len;
        pf.deviation = (sec.Y3D[j] - f[j].y) * -tz + (sec.Z3D[j] - f[j].z) * ty;
        dev[row.section][j] = pf.state == PointState::kOutlier ? 0 : std::fabs(pf.deviation);
      }
    }
    // The noise from the first fit's deviations, by their median, which a
    // few bad points do not move: the normal distribution's own ratio.
    if (round == 0) {
      std::vector<double> all;
      for (size_t i : fitted) all.insert(all.end(), dev[i].begin(), dev[i].end());
      std::nth_element(all.begin(), all.begin() + ptrdiff_t(all.size() / 2), all.end());
      fair.noise = all.empty() ? 0 : 1.4826 * all[all.size() / 2];
      fair.tolerance = given ? *given : std::max(kLeastTolerance, kNoiseTolerance * fair.noise);
    }
    const double tolerance = fair.tolerance;
    std::vector<std::pair<size_t, size_t>> beyond;
    for (size_t i : fitted) {
      const std::vector<double>& d = dev[i];
      for (size_t j = 0; j < d.size(); ++j) {
        if (!(d[j] > tolerance)) continue;
        bool farthest = true;
        for (size_t k = j >= 2 ? j - 2 : 0; k <= std::min(d.size() - 1, j + 2); ++k)
          if (k != j && (d[k] > d[j] || (d[k] == d[j] && k < j))) farthest = false;
        if (farthest) beyond.emplace_back(i, j);
      }
    }
    if (beyond.empty()) break;
    left_out += beyond.size();
    if (round == kOutlierRounds || double(left_out) > kMostOutliers * double(total))
      throw rt::Fault("許容差 " + rt::number_text(float(tolerance * 1000)) +
                      " mm に収まるフェアな面を求められません: 許容差の外の点が多すぎます (" + std::to_string(left_out) +
                      " 点)。--tolerance を大きくするか、測定を見直してください");
    for (const auto& [i, j] : beyond) {
      wy[i][j] = wz[i][j] = 0;
      fair.sections[i].points[j].state = PointState::kOutlier;
    }
  }
  double sum = 0;
  size_t count = 0;
  for (size_t i = 0; i < fair.sections.size(); ++i)
    for (size_t j = 0; j < fair.sections[i].points.size(); ++j) {
      const PointFit& p = fair.sections[i].points[j];
      if (p.state == PointState::kOutlier) continue;
      const double d = std::fabs(p.deviation);
      sum += d * d;
      ++count;
      if (d > fair.largest) fair.largest = d, fair.largest_section = i, fair.largest_point = j;
    }
  fair.rms = count ? std::sqrt(sum / double(count)) : 0;
  return fair;
}

hull::Offsets faired_offsets(const hull::Offsets& off, const Fair& fair, const std::string& name) {
  hull::Offsets out = off;
  out.SFN = name;
  for (size_t i = 0; i < out.sections.size(); ++i)
    for (size_t j = 0; j < out.sections[i].Y3D.size(); ++j) {
      out.sections[i].Y3D[j] = fair.sections[i].points[j].height;
      out.sections[i].Z3D[j] = fair.sections[i].points[j].half_breadth;
    }
  return out;
}

}  // namespace hullfair
