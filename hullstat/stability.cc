#include "hullstat/stability.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/fault.h"
#include "runtime/maths/maths.h"
#include "runtime/number_text.h"

namespace hullstat {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// The limits of the general intact stability criteria.
constexpr float kArea30 = 0.055f, kArea40 = 0.09f, kArea30To40 = 0.03f;  // m·rad
constexpr float kGz30 = 0.20f;                                           // m
constexpr float kLargestGzHeel = 25;                                     // degrees
constexpr float kInitialGm = 0.15f;                                      // m

// A point's height measured as the heeled waterline's level is.
double heeled_height(const Point& p, double sine, double cosine) { return -p.z * sine + p.y * cosine; }

// One section under one heeled waterline.
struct Piece {
  double area = 0, lever = 0, rise = 0, chord = 0;
  double lowest = INFINITY;  // the lowest point's height, measured as the level is
  bool wet = false;          // some point lies below the waterline
};

// The outline is walked once: the points below the waterline and the
// crossings of its edges are the clipped polygon, whose area and moment
// come by the shoelace formula as the walk goes.
Piece immerse_section(const std::vector<Point>& side, double sine, double cosine, double level) {
  Piece piece;
  bool started = false;
  Point first{}, last{};
  auto add = [&](const Point& p) {
    if (!started) {
      first = p;
      started = true;
    } else {
      const double cross = last.z * p.y - p.z * last.y;
      piece.area += cross;
      piece.lever += ((last.z + p.z) * cosine + (last.y + p.y) * sine) * cross;
      piece.rise += ((last.y + p.y) * cosine - (last.z + p.z) * sine) * cross;
    }
    last = p;
  };
  // Starboard from the lower end up, then port back down: the deck from the
  // top point across to its mirror image passes through the centreline, the
  // bottom likewise between the lower ends.
  const size_t half = side.size(), n = 2 * half;
  auto corner = [&](size_t k) { return k < half ? side[k] : Point{-side[n - 1 - k].z, side[n - 1 - k].y}; };
  double ha = heeled_height(corner(n - 1), sine, cosine);
  for (size_t k = 0; k < n; ++k) {
    const Point a = corner(k == 0 ? n - 1 : k - 1);
    const Point b = corner(k);
    const double hb = heeled_height(b, sine, cosine);
    piece.lowest = std::min(piece.lowest, hb);
    if (hb < level) piece.wet = true;
    if ((ha <= level) != (hb <= level)) {
      const double t = (level - ha) / (hb - ha);
      const Point c{a.z + t * (b.z - a.z), a.y + t * (b.y - a.y)};
      add(c);
      // Along the waterline (cos φ, sin φ) an outline running counter-
      // clockwise leaves the inside where it rises through the waterline
      // and enters it where it falls: the chord is the sum of the exits less
      // the entries, however many stretches the waterline crosses.
      const double along = c.z * cosine + c.y * sine;
      piece.chord += hb > level ? along : -along;
    }
    if (hb <= level) add(b);
    ha = hb;
  }
  if (started) {
    const double cross = last.z * first.y - first.z * last.y;
    piece.area += cross;
    piece.lever += ((last.z + first.z) * cosine + (last.y + first.y) * sine) * cross;
    piece.rise += ((last.y + first.y) * cosine - (last.z + first.z) * sine) * cross;
  }
  piece.area /= 2;
  piece.lever /= 6;
  piece.rise /= 6;
  return piece;
}

// The area under the GZ of the curve at every whole degree from degree
// `from` to the heel `to`, m·rad: Simpson's rule over the whole pairs of
// degrees, and what is left, less than two degrees, under the parabola
// through the three degrees from where the pairs end (from the last three
// up to 90). Nothing when `to` is not beyond `from`.
double area(const std::vector<float>& fine_gz, int from, double to) {
  if (!(to > from)) return 0;
  const int pairs_end = from + 2 * int((to - from) / 2);
  double sum = 0;
  for (int k = from; k <= pairs_end && pairs_end > from; ++k) {
    const double f = fine_gz[size_t(k)];
    sum += (k == from || k == pairs_end) ? f : ((k - from) % 2 == 1 ? 4 * f : 2 * f);
  }
  sum /= 3;
  if (to > pairs_end) {
    const int k0 = std::min(pairs_end, 88);
    const double f0 = fine_gz[size_t(k0)], f1 = fine_gz[size_t(k0 + 1)], f2 = fine_gz[size_t(k0 + 2)];
    // f0 + b t + c t², t in degrees from k0, integrated.
    const double b = (-3 * f0 + 4 * f1 - f2) / 2, c = (f0 - 2 * f1 + f2) / 2;
    auto integral = [&](double t) { return t * (f0 + t * (b / 2 + t * c / 3)); };
    sum += integral(to - k0) - integral(pairs_end - k0);
  }
  return sum * kDegree;
}

// The fault of a heel where the volume jumps past `volume` at `level`: the
// section whose part of the volume changes most across the jump is named.
[[noreturn]] void not_displaced(const Hull& hull, double sine, double cosine, double level, double slope,
                                double volume, double heel_deg) {
  const double step = 1e-9 * std::max(1.0, std::fabs(level));
  std::vector<double> below, above;
  const double before = immerse(hull, sine, cosine, level - step, slope, &below).volume;
  const double after = immerse(hull, sine, cosine, level + step, slope, &above).volume;
  size_t named = 0;
  for (size_t i = 1; i < below.size(); ++i)
    if (std::fabs(above[i] - below[i]) > std::fabs(above[named] - below[named])) named = i;
  throw rt::Fault(hull.file_name + ": 横傾斜 " + rt::number_text(float(heel_deg)) + "度で排水容積 " +
                  rt::number_text(float(volume)) + " m3 になる水線がありません: 水線が上がると水面下の体積が " +
                  rt::number_text(float(before)) + " m3 から " + rt::number_text(float(after)) +
                  " m3 へ飛び、その差の多くは断面 " + std::to_string(hull.number[named]) + " (断面位置 " +
                  rt::number_text(hull.station[named]) + ") のものです。この断面の点を確かめてください");
}

}  // namespace

void check_decks(const hull::Offsets& off, const std::string& file_name) {
  for (size_t i = 0; i < off.sections.size(); ++i) {
    const hull::Section& sec = off.sections[i];
    if (sec.Y3D.empty()) continue;
    const float top = std::max(sec.Y3D.front(), sec.Y3D.back());
    const float highest = *std::max_element(sec.Y3D.begin(), sec.Y3D.end());
    if (top < highest)
      throw rt::Fault(file_name + ": 断面 " + std::to_string(i + 1) + " (断面位置 " + rt::number_text(sec.CSD) +
                      ") は最も高い点 (高さ " + rt::number_text(highest) + " m) で終わらず、高さ " +
                      rt::number_text(top) +
                      " m の端で開いています: 端から中心線への甲板では閉じられないため、傾いた断面を計算できません");
  }
}

std::vector<float> heel_angles(double step) {
  if (!(step >= kFinestHeelStep && step <= 10)) return {};
  const double count = std::round(90 / step);
  if (std::fabs(count * step - 90) > 1e-9) return {};
  std::vector<float> heels;
  for (double k = 0; k <= count; ++k) heels.push_back(float(90 * k / count));
  return heels;
}

Immersion immerse(const Hull& hull, double sine, double cosine, double level, double slope, std::vector<double>* share) {
  // Along the length as upright: the heeled waterline ends where the line
  // through the lowest points of a wet and a dry section rises through it,
  // the lowest points measured as the level at amidships is.
  std::vector<Piece> pieces;
  std::vector<Station> stations;
  for (size_t i = 0; i < hull.sides.size(); ++i) {
    const double rise = slope * (hull.x[i] - hull.lpp / 2);
    pieces.push_back(immerse_section(hull.sides[i], sine, cosine, level + rise));
    stations.push_back({hull.x[i], pieces.back().lowest - rise, pieces.back().chord, pieces.back().wet});
  }
  const Stretch stretch = waterline_stretch(stations, level);
  const std::vector<double> weight = length_weights(stretch.x);
  Immersion sum;
  if (share) share->assign(pieces.size(), 0.0);
  for (size_t k = 0; k < weight.size(); ++k) {
    if (stretch.section[k] == kNothing) continue;
    const Piece& p = pieces[stretch.section[k]];
    const double x = stretch.x[k];
    if (share) (*share)[stretch.section[k]] += weight[k] * p.area;
    sum.volume += weight[k] * p.area;
    sum.lever += weight[k] * p.lever;
    sum.rise += weight[k] * p.rise;
    sum.x_moment += weight[k] * p.area * x;
    sum.waterplane += weight[k] * p.chord;
    sum.waterplane_moment += weight[k] * p.chord * x;
    sum.waterplane_inertia += weight[k] * p.chord * x * x;
  }
  return sum;
}

namespace {

// A waterline found, and what lies under it.
struct Found {
  double level = 0;
  Immersion at;
};

// waterline_level's search, handing on the immersion it ends at: the search
// is most of a heel's work, so that the caller does not immerse the hull
// once more at the same level.
Found find_waterline(const Hull& hull, double volume, double draught, double heel_deg, double slope) {
  const double sine = rt::sin(heel_deg * kDegree), cosine = rt::cos(heel_deg * kDegree);
  // The level runs from the lowest point of the heeled hull, where nothing
  // is immersed, to the highest, where all of it is.
  double low = INFINITY, high = -INFINITY;
  for (size_t i = 0; i < hull.sides.size(); ++i)
    for (const Point& p : hull.sides[i])
      for (const Point& q : {p, Point{-p.z, p.y}}) {
        const double height = heeled_height(q, sine, cosine) - slope * (hull.x[i] - hull.lpp / 2);
        low = std::min(low, height);
        high = std::max(high, height);
      }
  const double top = high;
  // First the upright waterline's point on the centreline.
  Found f;
  f.level = std::clamp(draught * cosine, low, high);
  const double tolerance = 1e-13 * volume, tiny = 1e-15 * (high - low);
  bool met = false, immersed = false;
  for (int pass = 0; pass < 200; ++pass) {
    f.at = immerse(hull, sine, cosine, f.level, slope);
    immersed = true;
    const double miss = f.at.volume - volume;
    if (std::fabs(miss) <= tolerance) {
      met = true;
      break;
    }
    (miss > 0 ? high : low) = f.level;
    double next = f.at.waterplane > 0 ? f.level - miss / f.at.waterplane : NAN;
    if (!(next > low && next < high)) next = low / 2 + high / 2;
    if (std::fabs(next - f.level) <= tiny) break;
    f.level = next;
    immersed = false;
  }
  if (met) return f;
  // Not met: the whole hull may displace no more than the volume, and then
  // the waterline is over its highest point. Only then does that take an
  // immersion of its own: a volume that is met lies below it.
  const Immersion whole = immerse(hull, sine, cosine, top, slope);
  if (whole.volume <= volume) return {top, whole};
  if (!immersed) f.at = immerse(hull, sine, cosine, f.level, slope);
  return f;
}

}  // namespace

double waterline_level(const Hull& hull, double volume, double draught, double heel_deg, double slope) {
  return find_waterline(hull, volume, draught, heel_deg, slope).level;
}

Afloat afloat(const Hull& hull, double volume, double draught, double heel_deg, const Trimming& trimming,
              double start_trim) {
  Afloat f;
  f.level = draught;
  f.trim = trimming.free ? start_trim : trimming.trim;
  // Upright the sections are symmetric: the buoyancy lies on the
  // centreline. A held trim needs no waterline there.
  if (heel_deg == 0 && !trimming.free) return f;
  const double sine = rt::sin(heel_deg * kDegree), cosine = rt::cos(heel_deg * kDegree);
  constexpr int kPasses = 100;
  // The trims seen where B lay forward of G's vertical and aft of it: once
  // both are known the trim stays between them, halving the bracket where
  // a step would leave it. Where the rule along the length makes the moment
  // jump across zero, the trim is taken at the jump.
  double forward = NAN, aft = NAN;
  Immersion at;
  for (int pass = 0;; ++pass) {
    const double slope = -f.trim / hull.lpp;
    const Found found = find_waterline(hull, volume, draught, heel_deg, slope);
    f.level = found.level;
    at = found.at;
    if (!trimming.free) break;
    const Gravity& g = *trimming.free;
    const double xb = at.x_moment / at.volume, hb = at.rise / at.volume, hg = g.kg * cosine;
    const double miss = xb - g.lcg + slope * (hb - hg);
    if (std::fabs(miss) <= 1e-9 * hull.lpp) break;
    (miss > 0 ? forward : aft) = f.trim;
    const bool bracketed = !std::isnan(forward) && !std::isnan(aft);
    if (bracketed && std::fabs(forward - aft) <= 1e-9 * hull.lpp) break;
    // How fast B runs along the length as the slope grows: the waterplane's
    // inertia about its centre over the volume (BMl), with the lever's own
    // change, h_B − h_G. A step of at most a twentieth in slope, so that a
    // far guess does not throw the hull out of the water. Where B hardly
    // moves with the trim (a coarse hull heeled until one section alone is
    // wet holds B at that section until the next one comes in), the
    // stiffness is nil or below: then that largest step, towards G, until
    // the trims seen bracket it.
    const double xf = at.waterplane > 0 ? at.waterplane_moment / at.waterplane : xb;
    const double stiffness = (at.waterplane_inertia - at.waterplane * xf * xf) / at.volume + hb - hg;
    const double step = stiffness > 0 ? std::clamp(miss / stiffness, -0.05, 0.05)
                        : bracketed       ? NAN
                                          : std::copysign(0.05, miss);
    double next = f.trim + step * hull.lpp;
    if (bracketed && !(next > std::min(forward, aft) && next < std::max(forward, aft))) next = forward / 2 + aft / 2;
    if (std::isnan(next) || pass == kPasses)
      throw rt::Fault(hull.file_name + ": 横傾斜 " + rt::number_text(float(heel_deg)) + "度、排水容積 " +
                      rt::number_text(float(volume)) + " m3 で、浮心が重心 (LCG " + rt::number_text(float(g.lcg)) +
                      " m) の鉛直線上にくるトリムが見つかりません: LCG が船体の前後の範囲から外れていないか確かめてください");
    f.trim = next;
  }
  // The search ends within a few roundings of the volume, or, where the
  // volume jumps past it (by a few hundredths at large heels, as sections
  // leave the water and the stretch along the length pairs them anew), at
  // the jump. A jump that leaves the volume a quarter or more away, or none
  // at all, leaves no immersion that is the hull's at this heel.
  if (!(std::fabs(at.volume - volume) < 0.25 * volume))
    not_displaced(hull, sine, cosine, f.level, -f.trim / hull.lpp, volume, heel_deg);
  f.kn = heel_deg == 0 ? 0 : at.lever / at.volume;
  return f;
}

double kn(const Hull& hull, double volume, double draught, double heel_deg) {
  return afloat(hull, volume, draught, heel_deg, {}).kn;
}

std::optional<double> immersion_angle(const Hull& hull, const Particulars& row, const Opening& opening,
                                      const Trimming& trimming) {
  // The trim of each heel starts the next one's search, as the cross
  // curves go.
  double trim = row.trim;
  auto clearance = [&](double heel, double start_trim) {
    const Afloat f = afloat(hull, row.volume, row.draught, heel, trimming, start_trim);
    trim = f.trim;
    const double sine = rt::sin(heel * kDegree), cosine = rt::cos(heel * kDegree);
    const double waterline = f.level - f.trim / hull.lpp * (opening.x - hull.lpp / 2);
    return heeled_height({opening.half_breadth, opening.height}, sine, cosine) - waterline;
  };
  if (!(clearance(0, trim) > 0))
    throw rt::Fault(hull.file_name + ": 浸水口 (断面位置 0 から " + rt::number_text(float(opening.x)) + " m、半幅 " +
                    rt::number_text(float(opening.half_breadth)) + " m、高さ " + rt::number_text(float(opening.height)) +
                    " m) は直立で水面下にあります: 浸水口は水線より上の点を指定してください");
  double dry = 0, dry_trim = trim;
  for (int k = 1; k <= 90; ++k) {
    if (clearance(k, dry_trim) > 0) {
      dry = k;
      dry_trim = trim;
      continue;
    }
    double wet = k;
    while (wet - dry > 1e-6) {
      const double mid = dry / 2 + wet / 2;
      if (clearance(mid, dry_trim) > 0) {
        dry = mid;
        dry_trim = trim;
      } else {
        wet = mid;
      }
    }
    return wet;
  }
  return std::nullopt;
}

std::vector<CrossPoint> cross_curves(const Hull& hull, const std::vector<Particulars>& rows,
                                     const std::vector<float>& heels, const Trimming& trimming) {
  std::vector<CrossPoint> points;
  for (const Particulars& p : rows) {
    // Free, the rows before the last, lighter than the loading condition,
    // trim about G at their own LCB: G's LCG may lie beyond the reach of
    // their centre of buoyancy.
    Trimming row_trimming = trimming;
    if (trimming.free && &p != &rows.back()) row_trimming.free->lcg = p.lcb;
    // Each heel's free trim from the last one's.
    double trim = p.trim;
    for (float heel : heels) {
      const Afloat f = afloat(hull, p.volume, p.draught, heel, row_trimming, trim);
      trim = f.trim;
      points.push_back({float(p.volume), float(p.displacement), heel, float(f.kn), float(f.trim)});
    }
  }
  return points;
}

namespace {

// A cell of the KN or GZ table, at `heel` degrees.
void append_cell(std::string& out, float value, float heel, std::string_view what) {
  rt::append_number_text(out, rt::file_value(value, "横傾斜 " + rt::number_text(heel) + "度の" + std::string(what)));
}

}  // namespace

std::string kn_table(const std::vector<CrossPoint>& points, bool with_trim) {
  std::string out = with_trim ? "volume_m3,displacement_t,heel_deg,kn_m,trim_m\n" : "volume_m3,displacement_t,heel_deg,kn_m\n";
  for (const CrossPoint& p : points) {
    append_cell(out, p.volume, p.heel, "排水容積");
    out += ',';
    append_cell(out, p.displacement, p.heel, "排水量");
    out += ',';
    append_cell(out, p.heel, p.heel, "角度");
    out += ',';
    append_cell(out, p.kn, p.heel, " KN ");
    if (with_trim) {
      out += ',';
      append_cell(out, p.trim, p.heel, "トリム");
    }
    out += '\n';
  }
  return out;
}

Stability stability(const Hull& hull, const Particulars& row, const std::vector<CrossPoint>& kn_points,
                    float kg, const Trimming& trimming, std::optional<float> flooding) {
  Stability st;
  st.flooding = flooding;
  st.KG = kg;
  st.free_trim = bool(trimming.free);
  double kmt = row.kmt;
  st.draught_mid = float(row.draught);
  st.upright_trim = float(row.trim);
  if (trimming.free) {
    const Afloat upright = afloat(hull, row.volume, row.draught, 0, trimming, row.trim);
    kmt = particulars(hull, upright.level, {.density = kSeaWater, .kg = {}, .trim = upright.trim}).kmt;
    st.draught_mid = float(upright.level);
    st.upright_trim = float(upright.trim);
  }
  st.draught_aft = float(level_at(hull, st.draught_mid, st.upright_trim, 0));
  st.draught_fore = float(level_at(hull, st.draught_mid, st.upright_trim, hull.lpp));
  st.GM = float(double(float(kmt)) - double(kg));
  auto gz = [&](double heel, double kn_m) { return float(kn_m - double(kg) * rt::sin(heel * kDegree)); };
  for (const CrossPoint& p : kn_points) {
    st.heel.push_back(p.heel);
    st.gz.push_back(gz(p.heel, p.kn));
    st.trim.push_back(p.trim);
  }
  double trim = row.trim;
  for (int k = 0; k <= 90; ++k) {
    const auto known = std::find_if(kn_points.begin(), kn_points.end(), [&](const CrossPoint& p) { return p.heel == float(k); });
    float kn_k = 0;
    if (known != kn_points.end()) {
      kn_k = known->kn;
      trim = known->trim;
    } else {
      const Afloat f = afloat(hull, row.volume, row.draught, k, trimming, trim);
      kn_k = float(f.kn);
      trim = f.trim;
    }
    st.fine_gz.push_back(gz(k, double(kn_k)));
  }

  // The largest lever, and its heel where the parabola through the largest
  // and its neighbours peaks.
  const size_t top = size_t(std::max_element(st.fine_gz.begin(), st.fine_gz.end()) - st.fine_gz.begin());
  st.largest_gz = st.fine_gz[top];
  double peak = double(top);
  if (top > 0 && top < 90) {
    const double before = st.fine_gz[top - 1], at = st.fine_gz[top], after = st.fine_gz[top + 1];
    const double bend = before - 2 * at + after;
    if (bend < 0) peak += (before - after) / (2 * bend);
  }
  st.largest_gz_heel = float(std::round(peak * 10) / 10);  // to a tenth of a degree
  const float beyond_30 = *std::max_element(st.fine_gz.begin() + 30, st.fine_gz.end());

  auto criterion = [&](std::string label, const char* unit, float value, float least) {
    st.criteria.push_back({std::move(label), unit, value, least, value >= least});
  };
  // The areas end at the flooding angle where it comes before 40 degrees.
  const double end = flooding && *flooding < 40 ? double(*flooding) : 40;
  // The console gives the flooding angle on the line above the criteria.
  const std::string to = end < 40 ? "浸水角" : "40度";
  criterion("GZ 曲線下の面積 0～30度", "m・rad", float(area(st.fine_gz, 0, 30)), kArea30);
  criterion("GZ 曲線下の面積 0～" + to, "m・rad", float(area(st.fine_gz, 0, end)), kArea40);
  criterion("GZ 曲線下の面積 30～" + to, "m・rad", float(area(st.fine_gz, 30, end)), kArea30To40);
  criterion("30度以上での最大の GZ", "m", beyond_30, kGz30);
  criterion("最大の GZ の横傾斜角", "度", st.largest_gz_heel, kLargestGzHeel);
  criterion("初期の GM", "m", st.GM, kInitialGm);
  return st;
}

std::string gz_table(const Stability& st) {
  std::string out = st.free_trim ? "heel_deg,gz_m,trim_m\n" : "heel_deg,gz_m\n";
  for (size_t k = 0; k < st.heel.size(); ++k) {
    append_cell(out, st.heel[k], st.heel[k], "角度");
    out += ',';
    append_cell(out, st.gz[k], st.heel[k], " GZ ");
    if (st.free_trim) {
      out += ',';
      append_cell(out, st.trim[k], st.heel[k], "トリム");
    }
    out += '\n';
  }
  return out;
}

}  // namespace hullstat
