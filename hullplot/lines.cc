#include "hullplot/lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/number_text.h"
#include "runtime/runtime.h"

namespace hullplot {

namespace {

// The round spacings from 0.001 mm to 5 km, widest first, each the double
// nearest its decimal.
std::vector<double> round_spacings() {
  std::vector<double> out;
  for (int e = 6; e >= -3; --e) {
    double power = 1;
    for (int i = 0; i < (e < 0 ? -e : e); ++i) power *= 10;
    for (double m : {5.0, 2.0, 1.0}) out.push_back(e < 0 ? m / power : m * power);
  }
  return out;
}

// How far a count lies from the one wanted, as a ratio (at least 1).
double ratio_off(double count, double wanted) { return count >= wanted ? count / wanted : wanted / count; }

}  // namespace

float waterline_spacing_mm(double depth_mm) {
  if (!(depth_mm > 0)) return 1;
  double best = 0, best_off = std::numeric_limits<double>::infinity();
  for (double s : round_spacings()) {
    const double count = std::floor(depth_mm / s);
    if (count < 1) continue;
    const double off = ratio_off(count, 10);
    if (off < best_off) best = s, best_off = off;  // strictly: the wider one keeps a tie
  }
  return best > 0 ? float(best) : 1;
}

float buttock_spacing_mm(double half_breadth_mm) {
  if (!(half_breadth_mm > 0)) return 1;
  for (double s : round_spacings())
    if (3 * s < half_breadth_mm) return float(s);
  return float(round_spacings().back());
}

float level_at(int k, float spacing_mm) {
  char buf[400];  // the widest fixed text of a double
  auto res = std::to_chars(buf, buf + sizeof buf, double(k) * double(spacing_mm), std::chars_format::fixed);
  std::string text(buf, res.ptr);
  text += "e-3";
  return rt::parse_number(text).value_or(0);
}

std::string station_text(float CSD) { return rt::number_text(float(std::round(double(CSD) * 100) / 100)); }

std::string mm_text(float metres) {
  return rt::number_text(rt::file_value(std::round(double(metres) * 1000), "寸法表と線図の寸法 (mm)"));
}

namespace {

// Levels k × spacing from 0 while `keep` holds of them (at most kMostLevels).
template <class Keep>
std::vector<float> levels_from_zero(int first, float spacing_mm, double extent_mm, Keep keep, const std::string& what,
                                    const std::string& file_name) {
  if (!(spacing_mm > 0) || !std::isfinite(spacing_mm))
    throw rt::Fault(what + "の間隔 " + rt::number_text(spacing_mm) + " mm では線が引けません: 0 より大きい間隔を指定してください");
  if (extent_mm / double(spacing_mm) > kMostLevels)
    throw rt::Fault(file_name + ": " + what + "の間隔 " + rt::number_text(spacing_mm) + " mm では" + what + "が " +
                    std::to_string(kMostLevels) + " 本を超えます: もっと広い間隔を指定してください");
  std::vector<float> out;
  for (int k = first;; ++k) {
    const float level = level_at(k, spacing_mm);
    if (!keep(level)) break;
    out.push_back(level);
  }
  return out;
}

}  // namespace

Levels levels_of(const hull::Offsets& off, const LevelChoice& choice, const std::string& file_name) {
  Levels lv;
  bool any = false;
  float lowest = 0, highest = 0, widest = 0;
  for (const hull::Section& sec : off.sections) {
    for (size_t j = 0; j < sec.Y3D.size(); ++j) {
      if (!any || sec.Y3D[j] < lowest) lowest = sec.Y3D[j];
      if (!any || sec.Y3D[j] > highest) highest = sec.Y3D[j];
      widest = std::max(widest, sec.Z3D[j]);
      any = true;
    }
  }
  lv.base = lowest;
  lv.depth = float(double(highest) - double(lowest));
  if (!std::isfinite(lv.depth))
    throw rt::Fault(file_name + ": 点の高さが " + rt::number_text(lowest) + " m から " + rt::number_text(highest) +
                    " m までで、その深さは数で表せません");
  lv.half_breadth = widest;
  lv.waterline_spacing_mm = choice.waterline_spacing_mm.value_or(waterline_spacing_mm(double(lv.depth) * 1000));
  lv.buttock_spacing_mm = choice.buttock_spacing_mm.value_or(buttock_spacing_mm(double(lv.half_breadth) * 1000));
  const float depth = lv.depth, half_breadth = lv.half_breadth;
  lv.waterlines = levels_from_zero(
      0, lv.waterline_spacing_mm, double(depth) * 1000, [&](float h) { return any && h <= depth; }, "水線", file_name);
  lv.buttocks = levels_from_zero(
      1, lv.buttock_spacing_mm, double(half_breadth) * 1000, [&](float b) { return b < half_breadth; }, "バトック",
      file_name);

  if (choice.draught) {
    const float T = *choice.draught;
    if (!(T > 0 && T <= depth))
      throw rt::Fault("計画喫水 " + rt::number_text(T) + " m は引けません: 0 より大きく、深さ " + rt::number_text(depth) +
                      " m 以下の喫水を指定してください");
    auto at = std::lower_bound(lv.waterlines.begin(), lv.waterlines.end(), T);
    if (at == lv.waterlines.end() || *at != T) at = lv.waterlines.insert(at, T);
    lv.design_waterline = size_t(at - lv.waterlines.begin());
  }
  return lv;
}

std::vector<Meet> meets(std::span<const float> along, std::span<const float> across, double along_base,
                        double across_base, float level) {
  std::vector<Meet> out;
  const size_t n = std::min(along.size(), across.size());
  // Each point's side of the level, from the exact difference of two floats
  // and a float: -1 below, 0 on it, 1 above.
  auto side = [&](size_t i) {
    const double d = double(along[i]) - along_base;
    return d < double(level) ? -1 : d > double(level) ? 1 : 0;
  };
  size_t run_start = 0;  // the first point of the run on the level that point i ends
  for (size_t i = 0; i < n; ++i) {
    const int here = side(i);
    const int next = i + 1 < n ? side(i + 1) : 2;  // 2: past the last point
    if (here == 0) {
      const bool arrives = i == 0 || side(i - 1) != 0;
      if (arrives) {
        run_start = i;
        out.push_back({float(double(across[i]) - across_base), float(i)});
      } else if (next != 0 && across[i] != across[run_start]) {
        out.push_back({float(double(across[i]) - across_base), float(i)});
      }
    } else if (next != 2 && next == -here) {
      const double d0 = double(along[i]) - along_base, d1 = double(along[i + 1]) - along_base;
      const double t = (double(level) - d0) / (d1 - d0);
      out.push_back({float(double(across[i]) + t * (double(across[i + 1]) - double(across[i])) - across_base),
                     float(double(i) + t)});
    }
  }
  return out;
}

namespace {

// How often a section crosses one level, and where it crosses first.
struct Crossed {
  size_t count = 0;
  float offset = 0;
};

Crossed crossed(const std::vector<Crossing>& all, size_t level) {
  Crossed c;
  for (const Crossing& x : all)
    if (x.level == level && c.count++ == 0) c.offset = x.offset_m;
  return c;
}

// What lies beyond a run's last section towards one end, as its closure
// takes it: the lowest and highest points of the next section, or of the
// end's profile (its foot and its head, on the centreline).
struct Beyond {
  double foot_x = 0, head_x = 0;
  float foot = 0, head = 0;  // heights above the base
  float head_half_breadth = 0;
  const hull::End* profile = nullptr;
};

// The closure beyond the section `in`, whose only crossing of the level is
// at `offset`, towards `beyond`; none where the line does not close there.
std::optional<Closure> closure(Family family, size_t level, float level_m, const SectionLines& in, float offset,
                               const Beyond& beyond, bool towards_high) {
  Closure c;
  c.family = family;
  c.level = level;
  c.level_m = level_m;
  c.section = in.section;
  c.towards_high = towards_high;
  const double L = double(level_m);
  const Point2 top = *in.sheer, bottom = *in.keel;
  // The point at `t` of the way from the section's highest point to the
  // head beyond: on the sheer and the deck edge.
  auto on_sheer = [&](double t) {
    c.x = in.x + t * (beyond.head_x - in.x);
    c.meets = Meets::kSheer;
  };
  if (family == Family::kWaterlines) {
    if (double(beyond.head) < L) {
      if (!(double(top.height) >= L)) return std::nullopt;
      const double t = (double(top.height) - L) / (double(top.height) - double(beyond.head));
      on_sheer(t);
      c.offset_m = float(double(top.half_breadth) + t * (double(beyond.head_half_breadth) - double(top.half_breadth)));
    } else if (beyond.profile && double(beyond.foot) <= L) {
      const std::optional<double> x = hull::profile_x_at(*beyond.profile, level_m);
      if (!x) return std::nullopt;
      c.x = *x;
      c.meets = Meets::kProfile;
    } else if (double(beyond.foot) > L && double(bottom.height) < L) {
      const hull::Station wet{in.x, double(bottom.height), 2 * double(offset), true};
      const hull::Station dry{beyond.foot_x, double(beyond.foot), 0, false};
      const bool transom = hull::ends_at_transom(wet, dry, L);
      c.x = transom ? in.x : hull::closing_x(wet, dry, L);
      c.meets = transom ? Meets::kTransom : Meets::kProfile;
    } else {
      return std::nullopt;
    }
  } else {
    if (!(double(top.half_breadth) >= L && double(beyond.head_half_breadth) < L)) return std::nullopt;
    const double t = (double(top.half_breadth) - L) / (double(top.half_breadth) - double(beyond.head_half_breadth));
    on_sheer(t);
    c.offset_m = float(double(top.height) + t * (double(beyond.head) - double(top.height)));
  }
  // Never back over the section, nor past the section or profile beyond.
  const double out = towards_high ? c.x - in.x : in.x - c.x;
  if (out < 0 || (out == 0 && c.meets != Meets::kTransom)) return std::nullopt;
  return c;
}

// Whether the section is one of the centreline sections of an end's profile.
bool in_profile(const Lines& lines, size_t section) {
  for (const hull::End* end : {&lines.outline.low, &lines.outline.high}) {
    const std::vector<size_t>& p = end->profile_sections;
    if (end->shape == hull::EndShape::kProfile && std::find(p.begin(), p.end(), section) != p.end()) return true;
  }
  return false;
}

// The closures of every level of one family, by level and along the length.
void add_closures(const hull::Offsets& off, Lines& lines, Family family) {
  const bool waterlines = family == Family::kWaterlines;
  const std::vector<float>& levels = waterlines ? lines.levels.waterlines : lines.levels.buttocks;
  const std::vector<size_t>& along = lines.by_station;
  for (size_t k = 0; k < levels.size(); ++k) {
    std::vector<Crossed> at;
    for (size_t i : along) {
      const SectionLines& sl = lines.sections[i];
      at.push_back(crossed(waterlines ? sl.waterlines : sl.buttocks, k));
    }
    for (size_t p = 0; p < along.size(); ++p) {
      if (at[p].count != 1) continue;
      const SectionLines& in = lines.sections[along[p]];
      if (hull::on_centreline(off.sections[in.section])) continue;
      for (bool towards_high : {false, true}) {
        if (towards_high ? p + 1 == along.size() : p == 0) continue;
        const size_t q = towards_high ? p + 1 : p - 1;
        const SectionLines& out = lines.sections[along[q]];
        if (at[q].count > 0 || !out.keel || out.x == in.x) continue;
        Beyond beyond{out.x, out.x, out.keel->height, out.sheer->height, out.sheer->half_breadth, nullptr};
        const hull::End& end = towards_high ? lines.outline.high : lines.outline.low;
        const std::vector<size_t>& profile = end.profile_sections;
        if (in_profile(lines, out.section)) {
          // The line reaches the profile where one of its sections crosses
          // the level; its run goes on there (runs_along).
          bool reaches = false;
          for (size_t i : profile) reaches = reaches || crossed(waterlines ? lines.sections[i].waterlines : lines.sections[i].buttocks, k).count > 0;
          if (reaches) continue;
          beyond = {end.profile.front().x, end.profile.back().x, end.profile.front().height,
                    end.profile.back().height, 0, &end};
        }
        if (std::optional<Closure> c = closure(family, k, levels[k], in, at[p].offset, beyond, towards_high)) {
          c->station = float(c->x / double(off.LPP) * 10);
          lines.closures.push_back(*c);
        }
      }
    }
  }
}

}  // namespace

Lines lines_of(const hull::Offsets& off, const Levels& levels) {
  Lines lines;
  lines.levels = levels;
  for (size_t i = 0; i < off.sections.size(); ++i) {
    const hull::Section& sec = off.sections[i];
    SectionLines sl;
    sl.section = i;
    sl.station = sec.CSD;
    sl.x = hull::station_x(sec.CSD, off.LPP);
    for (size_t j = 0; j < sec.Y3D.size(); ++j) {
      const Point2 p{sec.Z3D[j], float(double(sec.Y3D[j]) - levels.base)};
      if (!sl.keel || p.height < sl.keel->height) sl.keel = p;
      if (!sl.sheer || p.height >= sl.sheer->height) sl.sheer = p;
    }
    for (size_t k = 0; k < levels.waterlines.size(); ++k)
      for (const Meet& m : meets(sec.Y3D, sec.Z3D, levels.base, 0, levels.waterlines[k]))
        sl.waterlines.push_back({k, levels.waterlines[k], m.offset, m.girth});
    for (size_t k = 0; k < levels.buttocks.size(); ++k)
      for (const Meet& m : meets(sec.Z3D, sec.Y3D, 0, levels.base, levels.buttocks[k]))
        sl.buttocks.push_back({k, levels.buttocks[k], m.offset, m.girth});
    lines.sections.push_back(std::move(sl));
  }
  lines.by_station.resize(lines.sections.size());
  for (size_t i = 0; i < lines.by_station.size(); ++i) lines.by_station[i] = i;
  std::stable_sort(lines.by_station.begin(), lines.by_station.end(),
                   [&](size_t a, size_t b) { return lines.sections[a].station < lines.sections[b].station; });
  lines.outline = hull::outline_of(off);
  add_closures(off, lines, Family::kWaterlines);
  add_closures(off, lines, Family::kButtocks);
  return lines;
}

std::vector<std::vector<Station>> runs_along(const Lines& lines, Family family, size_t level) {
  std::vector<std::vector<Station>> runs;
  // The closure, if any, beyond `section` that way.
  auto closing = [&](size_t section, bool towards_high) -> std::optional<Station> {
    for (const Closure& c : lines.closures)
      if (c.family == family && c.level == level && c.section == section && c.towards_high == towards_high)
        return Station{c.x, c.offset_m, c.meets};
    return std::nullopt;
  };
  for (size_t branch = 0;; ++branch) {
    bool any = false;
    std::vector<Station> run;
    size_t last = 0;
    auto finish = [&] {
      if (branch == 0)
        if (std::optional<Station> s = closing(last, true)) run.push_back(*s);
      runs.push_back(std::move(run));
      run.clear();
    };
    for (size_t i : lines.by_station) {
      const SectionLines& sl = lines.sections[i];
      const std::vector<Crossing>& all = family == Family::kWaterlines ? sl.waterlines : sl.buttocks;
      size_t seen = 0;
      const Crossing* found = nullptr;
      for (const Crossing& c : all)
        if (c.level == level && seen++ == branch) found = &c;
      if (found) {
        if (run.empty() && branch == 0)
          if (std::optional<Station> s = closing(sl.section, false)) run.push_back(*s);
        run.push_back({sl.x, found->offset_m});
        last = sl.section;
        any = true;
      } else if (!run.empty() && !in_profile(lines, sl.section)) {
        // A profile measured as several sections (a raked stem, a band of
        // heights each) is one line: one that a level misses breaks no run.
        finish();
      }
    }
    if (!run.empty()) finish();
    if (!any) return runs;
  }
}

std::vector<size_t> uncrossed_sections(const Lines& lines) {
  std::vector<size_t> out;
  for (const SectionLines& sl : lines.sections)
    if (sl.waterlines.empty() && sl.buttocks.empty()) out.push_back(sl.section);
  return out;
}

}  // namespace hullplot
