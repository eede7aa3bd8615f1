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

// The least reach of the chords that judge a knuckle, as a share of the
// section's girth (beyond three points either side).
constexpr double kKnuckleReach = 0.1;
// Fewer girth intervals than this in the most points of any section, and
// the grid takes twice as many.
constexpr int kFewIntervals = 50;
// A held point's weight against the others' 1, which pins its node.
constexpr double kHeld = 1e8;
// Rounds of leaving out the points beyond the tolerance, and the share of
// the points that may be left out before the fit counts as failed.
constexpr int kOutlierRounds = 8;
constexpr double kMostOutliers = 0.05;
// The correlation of neighbours' deviations above which the smoothing that
// way is lowered, by a factor of ten, at most eight times (to a hundred
// millionth: the surface then goes through the points).
constexpr double kMostCorrelation = 0.3;
constexpr double kSmoothingStep = 10;
constexpr int kSmoothingSteps = 8;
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
// either side turn by more than `limit` at every reach from one point to
// two points and a tenth of the girth either side, the largest turn
// within two points either side. A millimetre of noise between closely
// spaced points turns the short chords far but the long ones little, however
// many points the section has; a corner turns them all. A point out of line turns them all
// too, but its neighbours turn back the other way by half as much or more,
// where a corner's straight sides hardly turn: such a point is no knuckle
// (it is left to the tolerance).
std::vector<size_t> knuckles_of(const hull::Section& sec, double limit) {
  const size_t n = sec.Y3D.size();
  auto chord = [&](size_t a, size_t b) {
    const double dy = double(sec.Y3D[a]) - sec.Y3D[b], dz = double(sec.Z3D[a]) - sec.Z3D[b];
    return std::sqrt(dy * dy + dz * dz);
  };
  double girth = 0;
  for (size_t j = 0; j + 1 < n; ++j) girth += chord(j, j + 1);
  // Each point judged by the chords reaching two points either side at
  // least, and on as far as a tenth of the girth either side; a point
  // too near the keel or the sheer for that is no knuckle.
  std::vector<double> turn(n, 0);
  for (size_t j = 2; j + 2 < n; ++j) {
    double least = INFINITY;
    bool judged = false;
    for (size_t reach = 1; reach <= j && j + reach < n; ++reach) {
      least = std::min(least, turn_deg(point(sec, j - reach), point(sec, j), point(sec, j + reach)));
      if (reach >= 2 && chord(j - reach, j) >= girth * kKnuckleReach && chord(j, j + reach) >= girth * kKnuckleReach) {
        judged = true;
        break;
      }
    }
    if (judged) turn[j] = least;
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

// How far along the girth point j+1 lies from point j, within the piece
// first..last: the chord between them along the girth's direction there,
// taken from the chord of the points three either side. Plain chord
// lengths grow with the noise across the girth (by its square over the
// chord) and add up along it, so that closely spaced noisy points would
// meet the nodes ever further from where their neighbours' sections meet
// them; along a direction the noise adds to one step what it takes from
// the next.
double girth_step(const hull::Section& sec, size_t first, size_t last, size_t j) {
  constexpr size_t kReach = 3;
  const P a = point(sec, j >= first + kReach ? j - kReach : first);
  const P b = point(sec, std::min(last, j + 1 + kReach));
  const P q = point(sec, j), r = point(sec, j + 1);
  const double dy = b.y - a.y, dz = b.z - a.z, len = std::sqrt(dy * dy + dz * dz);
  if (len == 0) return 0;
  return std::max(0.0, ((r.y - q.y) * dy + (r.z - q.z) * dz) / len);
}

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
  // Sections of few points take twice as many nodes, so that where two
  // points fall between the same two nodes the girth still bends between
  // them as theirs does.
  int most = 0;
  for (int k : intervals) most += k;
  if (most < kFewIntervals)
    for (int& k : intervals) k *= 2;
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
      // The steps averaged over an eighth of the piece's points either side
      // (three at least): the noise in each step, which adds up along the
      // girth, is averaged out, and an even spacing stays even.
      std::vector<double> step;
      for (size_t j = a[p]; j < a[p + 1]; ++j) step.push_back(girth_step(sec, a[p], a[p + 1], j));
      const size_t width = std::max<size_t>(3, step.size() / 8);
      for (size_t q = 0; q < step.size(); ++q) {
        const size_t from = q >= width ? q - width : 0, to = std::min(step.size() - 1, q + width);
        double sum = 0;
        for (size_t k = from; k <= to; ++k) sum += step[k];
        s.push_back(s.back() + sum / double(to - from + 1));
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

// The points of the fitted rows as a sparse matrix from node values to the
// points' values (each point between two nodes of its section), and the
// penalties on the node values, each at weight 1.
struct System {
  Eigen::SparseMatrix<double> points;  // one row per point of the fitted rows, in row order
  std::vector<std::pair<size_t, size_t>> point_of;  // each row's (section, index)
  Eigen::SparseMatrix<double> girth, length;
};

System system_of(const Grid& g) {
  const int m = g.nodes, n = int(g.rows.size()) * m;
  System sys;
  std::vector<Eigen::Triplet<double>> t;
  for (size_t r = 0; r < g.rows.size(); ++r) {
    const Row& row = g.rows[r];
    for (size_t j = 0; j < row.u.size(); ++j) {
      const int k = std::min(int(row.u[j]), m - 2);
      const double f = row.u[j] - k;
      const int p = int(sys.point_of.size());
      t.emplace_back(p, int(r) * m + k, 1 - f);
      t.emplace_back(p, int(r) * m + k + 1, f);
      sys.point_of.emplace_back(row.section, j);
    }
  }
  sys.points.resize(int(sys.point_of.size()), n);
  sys.points.setFromTriplets(t.begin(), t.end());
  auto penalise = [](std::vector<Eigen::Triplet<double>>& to, const int (&idx)[4], const double (&c)[4], double w) {
    for (int p = 0; p < 4; ++p)
      for (int q = 0; q < 4; ++q) to.emplace_back(idx[p], idx[q], w * c[p] * c[q]);
  };
  // Third differences along the girth, none whose nodes take in a knuckle
  // inside them.
  t.clear();
  for (size_t r = 0; r < g.rows.size(); ++r)
    for (int k = 0; k + 3 < m; ++k) {
      if (std::any_of(g.breaks.begin(), g.breaks.end(), [&](int b) { return b > k && b < k + 3; })) continue;
      const int a = int(r) * m + k;
      penalise(t, {a, a + 1, a + 2, a + 3}, {-1, 3, -3, 1}, 1);
    }
  sys.girth.resize(n, n);
  sys.girth.setFromTriplets(t.begin(), t.end());
  // Third divided differences along the length, times six cubes of the
  // spacing they span (the plain third difference where the spacing is
  // even): sections set closer together where the hull changes faster, as
  // at a cutup or a bulb, are held no stiffer there than elsewhere.
  t.clear();
  for (size_t r = 0; r + 3 < g.rows.size(); ++r) {
    const double h = (g.rows[r + 3].x - g.rows[r].x) / 3;
    double c[4];
    bool apart = h > 0;
    for (int p = 0; p < 4; ++p) {
      double d = 1;
      for (int q = 0; q < 4; ++q)
        if (q != p) d *= g.rows[r + size_t(p)].x - g.rows[r + size_t(q)].x;
      apart = apart && d != 0;
      c[p] = d != 0 ? 6 * h * h * h / d : 0;
    }
    if (!apart) continue;
    for (int k = 0; k < m; ++k) {
      const int a = int(r) * m + k;
      penalise(t, {a, a + m, a + 2 * m, a + 3 * m}, {c[0], c[1], c[2], c[3]}, 1);
    }
  }
  sys.length.resize(n, n);
  sys.length.setFromTriplets(t.begin(), t.end());
  return sys;
}

// The smoothing weights of the girth and the length against the points'.
// A third difference over nodes h apart is the third derivative times h³,
// so that the same smoothing of the hull itself, whatever the number of
// points and sections it was measured at, takes weights that grow with the
// sixth power of the nodes' and the rows' count: 100 along the girth at 40
// intervals, 1 along the length at 19 sections with breadth.
struct Smoothing {
  double girth = 0, length = 0;
};

double sixth(double x) { return x * x * x * x * x * x; }

Smoothing smoothing_of(const Grid& g) {
  return {100 * sixth(double(g.nodes - 1) / 40), sixth(double(g.rows.size()) / 19)};
}

using Solver = Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>>;

// The normal equations' matrix: the points' Gram matrix by their weights,
// the penalties by theirs, and a trace on the diagonal, so that a node that
// no point reaches and no penalty ties (none in practice) stays 0.
Eigen::SparseMatrix<double> gram(const System& sys, const Eigen::VectorXd& weight) {
  Eigen::SparseMatrix<double> eye(sys.girth.rows(), sys.girth.cols());
  eye.setIdentity();
  return Eigen::SparseMatrix<double>(sys.points.transpose() * weight.asDiagonal() * sys.points) + 1e-12 * eye;
}
Eigen::SparseMatrix<double> normal_matrix(const System& sys, const Eigen::SparseMatrix<double>& gram, Smoothing w) {
  return gram + w.girth * sys.girth + w.length * sys.length;
}

// The penalised least squares at the weights chosen: the points with their
// weights for height and for half-breadth (0 for a point left out, kHeld
// for one kept as measured), each coordinate on its own.
Solved solve(const hull::Offsets& off, const System& sys, const Eigen::VectorXd& wy, const Eigen::VectorXd& wz,
             Smoothing w) {
  auto fitted = [&](const Eigen::VectorXd& weight, std::vector<float> hull::Section::*values) {
    Eigen::VectorXd v(weight.size());
    for (size_t p = 0; p < sys.point_of.size(); ++p) {
      const auto [i, j] = sys.point_of[p];
      v[int(p)] = (off.sections[i].*values)[j];
    }
    Solver ldlt(normal_matrix(sys, gram(sys, weight), w));
    if (ldlt.info() != Eigen::Success) throw rt::Fault("フェアな面を求められませんでした (連立方程式が解けません)");
    const Eigen::VectorXd x = ldlt.solve(sys.points.transpose() * weight.asDiagonal() * v);
    return std::vector<double>(x.data(), x.data() + x.size());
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

// How the deviations of neighbouring points go together, along the girth
// (each point and the next of its section) and along the length (each
// point and the point of the next section nearest it in the grid): the sum
// of their products over the sum of their squares, near 0 for noise and
// near 1 where the surface misses a shape; the larger of the two. Points
// left out count as 0.
double correlation(const Grid& g, const Fair& fair) {
  auto deviation = [&](const Row& row, size_t j) {
    const PointFit& p = fair.sections[row.section].points[j];
    return p.state == PointState::kOutlier ? 0.0 : p.deviation;
  };
  double squares = 0, girth = 0, length = 0;
  for (size_t r = 0; r < g.rows.size(); ++r) {
    const Row& row = g.rows[r];
    size_t k = 0;
    for (size_t j = 0; j < row.u.size(); ++j) {
      const double d = deviation(row, j);
      squares += d * d;
      if (j + 1 < row.u.size()) girth += d * deviation(row, j + 1);
      if (r + 1 < g.rows.size()) {
        const Row& next = g.rows[r + 1];
        while (k + 1 < next.u.size() && std::fabs(next.u[k + 1] - row.u[j]) <= std::fabs(next.u[k] - row.u[j])) ++k;
        length += d * deviation(next, k);
      }
    }
  }
  return squares > 0 ? std::max(girth, length) / squares : 0;
}

// The sum of the squares of the deviations of the points fitted.
double squares(const Fair& fair) {
  double sum = 0;
  for (const SectionFit& sec : fair.sections)
    for (const PointFit& p : sec.points)
      if (p.state == PointState::kFitted) sum += p.deviation * p.deviation;
  return sum;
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
  const System sys = system_of(g);
  const int np = int(sys.point_of.size());
  // The keel and sheer points are faired with the surface, along their own
  // lines; a keel point measured on the centreline stays on it.
  Eigen::VectorXd wy = Eigen::VectorXd::Ones(np), wz = Eigen::VectorXd::Ones(np);
  for (int p = 0; p < np; ++p) {
    const auto [i, j] = sys.point_of[size_t(p)];
    if (j == 0 && off.sections[i].Z3D.front() == 0) wz[p] = kHeld;
    fair.sections[i].points[j].state = PointState::kFitted;
  }
  for (size_t i : fitted)
    for (size_t k : knuckles[i]) fair.sections[i].points[k].knuckle = true;
  const size_t total = size_t(np);
  // Fitted, then the points beyond the tolerance left out, a few at a
  // time: of neighbours beyond it, only the farthest, since one bad point
  // pulls the surface towards it and its neighbours off with it.
  Solved s;
  std::vector<std::vector<double>> dev(off.sections.size());
  size_t left_out = 0;
  Smoothing smoothing = smoothing_of(g);
  auto fit = [&] {
    s = solve(off, sys, wy, wz, smoothing);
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
        if (j == 0 && sec.Z3D.front() == 0) pf.half_breadth = sec.Z3D[j];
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
  };
  for (int round = 0;; ++round) {
    fit();
    if (round == 0) {
      // The smoothing the data bear: where the deviations of neighbours
      // along the girth or the length go together, the surface misses a
      // shape the points have, and the smoothing is lowered, along the
      // girth or the length, whichever then fits the better, until they
      // are about as independent as noise.
      double worst = correlation(g, fair);
      for (int step = 0; step < kSmoothingSteps && worst > kMostCorrelation; ++step) {
        const Smoothing was = smoothing;
        smoothing.girth = was.girth / kSmoothingStep;
        fit();
        const double girth = squares(fair), girth_worst = correlation(g, fair);
        smoothing = {was.girth, was.length / kSmoothingStep};
        fit();
        worst = correlation(g, fair);
        if (girth < squares(fair)) {
          smoothing = {was.girth / kSmoothingStep, was.length};
          fit();
          worst = girth_worst;
        }
      }
      // The noise from the deviations, by their median, which a few bad
      // points do not move: the normal distribution's own ratio.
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
    for (const auto& [i, j] : beyond) fair.sections[i].points[j].state = PointState::kOutlier;
    for (int p = 0; p < np; ++p) {
      const auto [i, j] = sys.point_of[size_t(p)];
      if (fair.sections[i].points[j].state == PointState::kOutlier) wy[p] = wz[p] = 0;
    }
  }
  fair.girth_smoothing = smoothing.girth;
  fair.length_smoothing = smoothing.length;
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
