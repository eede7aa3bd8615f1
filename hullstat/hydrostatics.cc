#include "hullstat/hydrostatics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/fault.h"
#include "runtime/number_text.h"

namespace hullstat {

namespace {

// Where the edge from `a` to `b` meets the waterline, whose height lies
// between theirs.
double crossing(const Point& a, const Point& b, double waterline) {
  return a.z + (waterline - a.y) / (b.y - a.y) * (b.z - a.z);
}

// sqrt, not hypot: IEEE rounds sqrt exactly, hypot's last bit is the
// platform's.
double segment_length(const Segment& s) {
  const double dz = s.z1 - s.z0, dy = s.y1 - s.y0;
  return std::sqrt(dz * dz + dy * dy);
}

// The points of a wetted outline at rising shares of its length, walked
// once from its start.
class Walk {
 public:
  explicit Walk(const std::vector<Segment>& path) : path_(path) {
    for (const Segment& s : path) total_ += segment_length(s);
  }
  double total() const { return total_; }
  // The point at `share` (0 to 1) of the length, no lower than the last asked.
  Point at(double share) {
    const double target = share * total_;
    while (k_ + 1 < path_.size() && done_ + segment_length(path_[k_]) < target) done_ += segment_length(path_[k_++]);
    const Segment& s = path_[k_];
    const double length = segment_length(s);
    const double t = length > 0 ? std::clamp((target - done_) / length, 0.0, 1.0) : 0;
    return {s.z0 + t * (s.z1 - s.z0), s.y0 + t * (s.y1 - s.y0)};
  }

 private:
  const std::vector<Segment>& path_;
  double total_ = 0, done_ = 0;
  size_t k_ = 0;
};

// Both sides' wetted girth of the section `i` of `along`, each piece
// stretched by the surface's slope along the length across it: the surface
// runs along x and along the girth, and over dx a point of the outline
// moves by v dx, v taken between the sections on either side at the same
// share of their girth; the surface element is then ds dx sqrt(1 + (v·n)²),
// n the piece's normal in the section's plane.
double sloped_girth(const std::vector<SectionCut>& along, const std::vector<double>& x, size_t i) {
  const std::vector<Segment>& path = along[i].wetted;
  auto usable = [&](size_t j) { return !along[j].wetted.empty(); };
  const size_t before = i > 0 && usable(i - 1) ? i - 1 : i;
  const size_t after = i + 1 < along.size() && usable(i + 1) ? i + 1 : i;
  const double run = x[after] - x[before];
  if (!(run > 0)) return along[i].girth;
  Walk back(along[before].wetted), ahead(along[after].wetted), self(path);
  double girth = 0, done = 0;
  for (const Segment& s : path) {
    const double length = segment_length(s);
    const double share = (done + length / 2) / self.total();
    done += length;
    const Point p = back.at(share), q = ahead.at(share);
    const double vz = (q.z - p.z) / run, vy = (q.y - p.y) / run;
    const double normal = (vz * (s.y1 - s.y0) - vy * (s.z1 - s.z0)) / length;
    girth += 2 * length * std::sqrt(1 + normal * normal);
  }
  return girth;
}

}  // namespace

std::vector<Point> side_outline(const std::vector<float>& Y, const std::vector<float>& Z, double keel) {
  std::vector<Point> side;
  const bool upward = Y.front() <= Y.back();
  for (size_t k = 0; k < Y.size(); ++k) {
    const size_t j = upward ? k : Y.size() - 1 - k;
    side.push_back({double(Z[j]), double(Y[j]) - keel});
  }
  return side;
}

SectionCut cut_section(const std::vector<Point>& side, double draught) {
  // The outline of one side: from the centreline out to the lowest end of
  // the girth, along it, back to the centreline at its top and down the
  // centreline. Counter-clockwise, so the areas come out positive.
  std::vector<Point> outline = side;
  outline.insert(outline.begin(), Point{0, outline.front().y});
  outline.push_back({0, outline.back().y});

  SectionCut cut;
  const size_t n = outline.size();

  // The waterline's breadth: where the outline crosses it, in pairs from the
  // centreline out (a height counts as below when strictly under it, so a
  // section whose top is at the waterline has its top as the waterline).
  std::vector<double> at;
  for (size_t k = 0; k < n; ++k) {
    const Point& a = outline[k];
    const Point& b = outline[(k + 1) % n];
    if ((a.y < draught) != (b.y < draught)) at.push_back(crossing(a, b, draught));
    if (a.y < draught) cut.wet = true;
  }
  std::sort(at.begin(), at.end());
  for (size_t k = 0; k + 1 < at.size(); k += 2) {
    cut.breadth += 2 * (at[k + 1] - at[k]);
    cut.inertia += 2 * (at[k + 1] * at[k + 1] * at[k + 1] - at[k] * at[k] * at[k]) / 3;
  }

  // The part under the waterline (the outline clipped to it), then its area
  // and first moment by the shoelace formula.
  std::vector<Point> wet;
  for (size_t k = 0; k < n; ++k) {
    const Point& a = outline[k];
    const Point& b = outline[(k + 1) % n];
    if ((a.y <= draught) != (b.y <= draught)) wet.push_back({crossing(a, b, draught), draught});
    if (b.y <= draught) wet.push_back(b);
  }
  for (size_t k = 0; k < wet.size(); ++k) {
    const Point& a = wet[k];
    const Point& b = wet[(k + 1) % wet.size()];
    cut.immersed_breadth = std::max(cut.immersed_breadth, 2 * a.z);
    const double cross = a.z * b.y - b.z * a.y;
    cut.area += cross;                      // twice one side's area
    cut.moment += (a.y + b.y) * cross / 3;  // both sides' moment
  }

  // The wetted outline: every edge but the last, the centreline that
  // closes the outline, cut at the waterline, less what lies on it.
  for (size_t k = 0; k + 1 < n; ++k) {
    Point a = outline[k], b = outline[k + 1];
    if (a.y > draught && b.y > draught) continue;
    if (a.y == draught && b.y == draught) continue;
    if (a.y > draught) a = {crossing(a, b, draught), draught};
    if (b.y > draught) b = {crossing(a, b, draught), draught};
    const double length = segment_length({a.z, a.y, b.z, b.y});
    if (length == 0) continue;
    cut.wetted.push_back({a.z, a.y, b.z, b.y});
    cut.girth += 2 * length;
  }
  return cut;
}

std::vector<double> length_weights(const std::vector<double>& x) {
  std::vector<double> w(x.size(), 0.0);
  auto trapezoid = [&](size_t i) {
    const double h = x[i + 1] - x[i];
    w[i] += h / 2;
    w[i + 1] += h / 2;
  };
  size_t i = 0;
  for (; i + 2 < x.size(); i += 2) {
    const double h0 = x[i + 1] - x[i], h1 = x[i + 2] - x[i + 1];
    if (h0 > 0 && h1 > 0 && h0 < 2 * h1 && h1 < 2 * h0) {
      const double H = h0 + h1;
      w[i] += H / 6 * (2 - h1 / h0);
      w[i + 1] += H * H * H / (6 * h0 * h1);
      w[i + 2] += H / 6 * (2 - h0 / h1);
    } else {
      trapezoid(i);
      trapezoid(i + 1);
    }
  }
  if (i + 1 < x.size()) trapezoid(i);
  return w;
}

Hull hull_of(const hull::Offsets& off, const std::string& file_name, float base) {
  const size_t count = off.sections.size();
  if (count < 2)
    throw rt::Fault(file_name + ": " + (count == 0 ? "断面がありません" : "断面が1つしかありません") +
                    ": 長さ方向に積分するには2つ以上の断面が要ります");
  for (size_t i = 0; i < count; ++i) {
    const hull::Section& sec = off.sections[i];
    if (sec.Y3D.size() < 2)
      throw rt::Fault(file_name + ": 断面 " + std::to_string(i + 1) + " (断面位置 " + rt::number_text(sec.CSD) +
                      ") の点が" + std::to_string(sec.Y3D.size()) + "点しかありません: 断面の形には2点以上が要ります");
  }
  if (!(off.LPP > 0))
    throw rt::Fault(file_name + ": 垂線間長が " + rt::number_text(off.LPP) + " m で、断面の前後位置が決まりません");

  Hull hull;
  hull.file_name = file_name;
  hull.lpp = double(off.LPP);
  // The file gives the sections aft to fore or fore to aft.
  std::vector<size_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return off.sections[a].CSD < off.sections[b].CSD; });
  hull.keel = std::numeric_limits<double>::infinity();
  double largest = 0, lowest_top = std::numeric_limits<double>::infinity();
  for (const hull::Section& sec : off.sections) {
    const auto [low, high] = std::minmax_element(sec.Y3D.begin(), sec.Y3D.end());
    hull.keel = std::min(hull.keel, double(*low));
    lowest_top = std::min(lowest_top, double(*high));
    largest = std::max({largest, std::fabs(double(*low)), std::fabs(double(*high))});
  }
  if (!(base >= 0 && double(base) < lowest_top - hull.keel))
    throw rt::Fault("基線の高さ " + rt::number_text(base) + " m は使えません: 最も低い点から測って 0 以上、すべての断面が届く " +
                    rt::number_text(float(lowest_top - hull.keel)) + " m 未満の高さを指定してください");
  hull.base = double(base);
  hull.keel += hull.base;
  hull.reach = std::numeric_limits<double>::infinity();
  for (size_t i : order) {
    const hull::Section& sec = off.sections[i];
    hull.sides.push_back(side_outline(sec.Y3D, sec.Z3D, hull.keel));
    hull.number.push_back(i + 1);
    hull.station.push_back(sec.CSD);
    hull.x.push_back(hull::station_x(sec.CSD, off.LPP));
    const auto [low, high] = std::minmax_element(sec.Y3D.begin(), sec.Y3D.end());
    hull.bottom.push_back(double(*low) - hull.keel);
    if (hull.base > 0 && cut_section(hull.sides.back(), 0).area > 0) hull.below_base = true;
    if (double(*high) - hull.keel < hull.reach) {
      hull.reach = double(*high) - hull.keel;
      hull.reach_number = i + 1;
      hull.reach_station = sec.CSD;
    }
  }
  const float top = float(largest);
  hull.resolution = double(std::nextafter(top, std::numeric_limits<float>::infinity())) - double(top);
  return hull;
}

Draught take_draught(const Hull& hull, float depth, float asked) {
  const double step = hull.resolution, T = double(asked);
  Draught d;
  // Above both, the one that gives the limit: a section ending below the
  // depth is named.
  const bool short_section = hull.reach < double(depth);
  if (!(T > 0) || (T > double(depth) + step && !short_section)) {
    d.refusal = "喫水 " + rt::number_text(asked) + " m は計算できません: 0 より大きく、深さ " + rt::number_text(depth) +
                " m 以下の喫水を指定してください";
  } else if (T > hull.reach + step) {
    d.refusal = "喫水 " + rt::number_text(asked) + " m は断面 " + std::to_string(hull.reach_number) + " (断面位置 " +
                rt::number_text(hull.reach_station) + ") の上端より上です: すべての断面が届く喫水は " +
                rt::number_text(float(hull.reach)) + " m までです";
  } else if (T < 10 * step) {
    d.refusal = "喫水 " + rt::number_text(asked) + " m は、高さの刻みが " + rt::number_text(float(step)) +
                " m のこのファイルには小さすぎます: " + rt::number_text(float(10 * step)) +
                " m 以上の喫水を指定してください";
  }
  d.at = std::min({T, double(depth), hull.reach});
  return d;
}

Stretch waterline_stretch(const std::vector<Station>& stations, double level) {
  const size_t count = stations.size();
  size_t first_wet = count, last_wet = 0;
  for (size_t i = 0; i < count; ++i)
    if (stations[i].wet) {
      first_wet = std::min(first_wet, i);
      last_wet = i;
    }
  Stretch stretch;
  if (first_wet == count) return stretch;
  auto add = [&](double x, size_t section) {
    stretch.x.push_back(x);
    stretch.section.push_back(section);
  };
  if (first_wet > 0) {
    const Station &wet = stations[first_wet], &dry = stations[first_wet - 1];
    if (!hull::ends_at_transom(wet, dry, level)) add(hull::closing_x(wet, dry, level), kNothing);
  }
  for (size_t i = first_wet; i <= last_wet; ++i) add(stations[i].x, i);
  if (last_wet + 1 < count) add(hull::closing_x(stations[last_wet], stations[last_wet + 1], level), kNothing);
  return stretch;
}

double level_at(const Hull& hull, double draught, double trim, double x) {
  return draught + trim * (0.5 - x / hull.lpp);
}

Waterline waterline_of(const Hull& hull, double draught, double trim) {
  Waterline w;
  const size_t count = hull.sides.size();
  for (size_t i = 0; i < count; ++i) {
    w.levels.push_back(level_at(hull, draught, trim, hull.x[i]));
    w.cuts.push_back(cut_section(hull.sides[i], w.levels[i]));
  }
  // The bottoms measured as the level at amidships is.
  std::vector<Station> stations;
  for (size_t i = 0; i < count; ++i)
    stations.push_back({hull.x[i], hull.bottom[i] - (w.levels[i] - draught), w.cuts[i].breadth, w.cuts[i].wet});
  w.stretch = waterline_stretch(stations, draught);
  return w;
}

Particulars particulars(const Hull& hull, double draught, const Condition& condition) {
  const double density = condition.density;
  Particulars p;
  p.draught = draught;
  p.trim = condition.trim;
  const Waterline waterline = waterline_of(hull, draught, condition.trim);
  const std::vector<SectionCut>& cuts = waterline.cuts;
  const std::vector<double>& levels = waterline.levels;
  const Stretch& stretch = waterline.stretch;
  const std::vector<double>& x = stretch.x;
  std::vector<SectionCut> along;
  std::vector<double> along_level;
  for (size_t i : stretch.section) {
    along.push_back(i == kNothing ? SectionCut{} : cuts[i]);
    along_level.push_back(i == kNothing ? draught : levels[i]);
  }
  if (!x.empty()) p.lwl = x.back() - x.front();

  double x_moment = 0, keel_moment = 0, waterplane_moment = 0, waterplane_inertia = 0, transverse_inertia = 0;
  // The fullest section against its own draught: at even keel the largest.
  double largest_area = 0, largest_area_level = draught, largest_breadth = 0;
  const std::vector<double> weight = length_weights(x);
  for (size_t i = 0; i < x.size(); ++i) {
    const SectionCut& cut = along[i];
    const double w = weight[i];
    p.volume += w * cut.area;
    x_moment += w * cut.area * x[i];
    keel_moment += w * cut.moment;
    p.waterplane_area += w * cut.breadth;
    waterplane_moment += w * cut.breadth * x[i];
    waterplane_inertia += w * cut.breadth * x[i] * x[i];
    transverse_inertia += w * cut.inertia;
    if (!cut.wetted.empty()) p.wetted_surface += w * sloped_girth(along, x, i);
    p.bwl = std::max(p.bwl, cut.breadth);
    largest_breadth = std::max(largest_breadth, cut.immersed_breadth);
    if (along_level[i] > 0 && cut.area / along_level[i] > largest_area / largest_area_level) {
      largest_area = cut.area;
      largest_area_level = along_level[i];
    }
  }
  const std::string at = hull.file_name + ": 喫水 " + rt::number_text(float(draught)) + " m ";
  if (!(p.volume > 0 && p.waterplane_area > 0 && p.lwl > 0))
    throw rt::Fault(at + "の水面下に、排水量を計算できるだけの断面がありません");

  p.displacement = p.volume * density;
  p.displacement_fw = p.volume * kFreshWater;
  p.lcb = x_moment / p.volume;
  p.lcf = waterplane_moment / p.waterplane_area;
  p.kb = keel_moment / p.volume;
  p.bmt = transverse_inertia / p.volume;
  // The waterplane's longitudinal inertia about its centre of flotation.
  p.bml = (waterplane_inertia - p.waterplane_area * p.lcf * p.lcf) / p.volume;
  p.kmt = p.kb + p.bmt;
  p.kml = p.kb + p.bml;
  p.tpc = p.waterplane_area * density / 100;
  p.mct1cm = p.displacement * (condition.kg ? p.kml - *condition.kg : p.bml) / (100 * hull.lpp);
  // From the positions as the table writes them, so that the two columns
  // differ by Lpp / 2 alone (a box's LCB of 5 less a rounding is 0).
  p.lcb_from_mid = double(float(p.lcb)) - hull.lpp / 2;
  p.lcf_from_mid = double(float(p.lcf)) - hull.lpp / 2;
  // At a trim, on the mean of the draughts at the waterline's ends.
  const double mean_draught = (level_at(hull, draught, condition.trim, x.front()) +
                               level_at(hull, draught, condition.trim, x.back())) / 2;
  p.cb = p.volume / (p.lwl * largest_breadth * mean_draught);
  p.cm = largest_area / (largest_breadth * largest_area_level);
  p.cp = p.cb / p.cm;
  p.cwp = p.waterplane_area / (p.lwl * p.bwl);
  // As written: a coefficient that rounds to 1 is one. A section larger
  // than its breadth times its draught is a fault of the file, unless part
  // of the hull hangs below the baseline: that part displaces, and at
  // shallow draughts it may outweigh the rectangle above the baseline, so
  // Cb, Cm and Cp are shown as they come out. The waterplane lies above the
  // baseline either way.
  const struct {
    const char* name;
    double value;
    bool below_base;
  } coefficients[] = {{"方形係数 Cb", p.cb, hull.below_base},
                      {"中央横断面係数 Cm", p.cm, hull.below_base},
                      {"柱形係数 Cp", p.cp, hull.below_base},
                      {"水線面積係数 Cwp", p.cwp, false}};
  for (const auto& c : coefficients)
    if (!(float(c.value) > 0 && (float(c.value) <= 1 || (c.below_base && std::isfinite(float(c.value))))))
      throw rt::Fault(at + "の" + c.name + " が " + rt::number_text(float(c.value)) +
                      " になり、0 より大きく 1 以下になりません: 水面下の最大幅 " +
                      rt::number_text(float(largest_breadth)) + " m と喫水の長方形より大きい断面があります");
  return p;
}

}  // namespace hullstat
