#include "hull/outline.h"

#include <algorithm>
#include <cmath>

namespace hull {

double closing_x(const Station& wet, const Station& dry, double level) {
  return wet.x + (dry.x - wet.x) * (level - wet.bottom) / (dry.bottom - wet.bottom);
}

bool ends_at_transom(const Station& wet, const Station& dry, double level) {
  const double run = std::fabs(wet.x - dry.x);
  return dry.bottom - wet.bottom > run && wet.breadth / 2 > std::fabs(wet.x - closing_x(wet, dry, level));
}

bool on_centreline(const Section& sec) {
  if (sec.Y3D.empty()) return false;
  const auto [low, high] = std::minmax_element(sec.Y3D.begin(), sec.Y3D.end());
  double widest = 0;
  for (float z : sec.Z3D) widest = std::max(widest, std::fabs(double(z)));
  return widest <= kOnCentreline * (double(*high) - double(*low));
}

namespace {

// A section's lowest point (the first in girth order of equal heights) and
// highest (the last), above `base`.
struct Extremes {
  EdgePoint low, high;
};

Extremes extremes(const Section& sec, size_t section, double x, double base) {
  Extremes e;
  for (size_t j = 0; j < sec.Y3D.size(); ++j) {
    const EdgePoint p{section, x, float(double(sec.Y3D[j]) - base), sec.Z3D[j]};
    if (j == 0 || p.height < e.low.height) e.low = p;
    if (j == 0 || p.height >= e.high.height) e.high = p;
  }
  return e;
}

// The end of `along` (the sections with points, along the length) that
// `step` walks in from: +1 from the low end, -1 from the high end.
End end_of(const Offsets& off, const std::vector<size_t>& along, double base, float depth, int step) {
  End end;
  if (along.empty()) return end;
  const size_t count = along.size();
  auto at = [&](size_t k) { return along[step > 0 ? k : count - 1 - k]; };
  auto x_of = [&](size_t i) { return station_x(off.sections[i].CSD, off.LPP); };
  end.section = at(0);
  end.x = x_of(end.section);
  const Section& first = off.sections[end.section];
  if (on_centreline(first)) {
    end.shape = EndShape::kProfile;
    size_t run = 0;
    while (run < count && on_centreline(off.sections[at(run)])) ++run;
    // From the inside out, so that of points at one height the outermost
    // comes last.
    for (size_t k = run; k-- > 0;) {
      const size_t i = at(k);
      end.profile_sections.push_back(i);
      const Section& sec = off.sections[i];
      for (size_t j = 0; j < sec.Y3D.size(); ++j) end.profile.push_back({x_of(i), float(double(sec.Y3D[j]) - base)});
    }
    std::sort(end.profile_sections.begin(), end.profile_sections.end());
    std::stable_sort(end.profile.begin(), end.profile.end(),
                     [](const ProfilePoint& a, const ProfilePoint& b) { return a.height < b.height; });
    return end;
  }
  const Extremes e = extremes(first, end.section, end.x, base);
  end.profile = {{e.low.x, e.low.height}, {e.high.x, e.high.height}};
  if (double(e.low.height) > kTransomRise * double(depth)) {
    end.shape = EndShape::kTransom;
    const bool upward = first.Y3D.front() <= first.Y3D.back();
    for (size_t k = 0; k < first.Y3D.size(); ++k) {
      const size_t j = upward ? k : first.Y3D.size() - 1 - k;
      end.transom.push_back({end.section, end.x, float(double(first.Y3D[j]) - base), first.Z3D[j]});
    }
  } else {
    end.shape = EndShape::kOpen;
  }
  return end;
}

}  // namespace

Outline outline_of(const Offsets& off) {
  Outline o;
  bool any = false;
  float lowest = 0, highest = 0;
  std::vector<size_t> along;
  for (size_t i = 0; i < off.sections.size(); ++i) {
    const Section& sec = off.sections[i];
    if (sec.Y3D.empty()) continue;
    along.push_back(i);
    for (float y : sec.Y3D) {
      if (!any || y < lowest) lowest = y;
      if (!any || y > highest) highest = y;
      any = true;
    }
  }
  o.base = lowest;
  o.depth = float(double(highest) - double(lowest));
  std::stable_sort(along.begin(), along.end(),
                   [&](size_t a, size_t b) { return off.sections[a].CSD < off.sections[b].CSD; });
  for (size_t i : along) {
    const Section& sec = off.sections[i];
    if (on_centreline(sec)) continue;
    const Extremes e = extremes(sec, i, station_x(sec.CSD, off.LPP), o.base);
    o.keel.push_back(e.low);
    o.sheer.push_back(e.high);
  }
  o.low = end_of(off, along, o.base, o.depth, 1);
  o.high = end_of(off, along, o.base, o.depth, -1);
  return o;
}

std::optional<double> profile_x_at(const End& end, float height) {
  if (end.shape != EndShape::kProfile) return std::nullopt;
  const std::vector<ProfilePoint>& p = end.profile;
  for (size_t k = p.size(); k-- > 0;) {
    if (p[k].height == height) return p[k].x;
    if (k > 0 && p[k - 1].height < height && height < p[k].height) {
      const ProfilePoint &a = p[k - 1], &b = p[k];
      return a.x + (b.x - a.x) * (double(height) - double(a.height)) / (double(b.height) - double(a.height));
    }
  }
  return std::nullopt;
}

}  // namespace hull
