/*
 * Measures how fair a hull is by counting how often its waterlines and buttocks change the
 * direction of their bend. Each line is sampled once per section, by interpolating where the
 * section crosses the line's level, and may have gaps where a section does not reach it. The
 * resulting points, in station order, go to the counter of sign changes.
 */
#include "hullfair/fairness.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "hull/outline.h"
#include "runtime/number_text.h"

namespace hullfair {

namespace {

// Where a section's points first cross `level` in one coordinate, the other
// coordinate there.
std::optional<double> crossing(const std::vector<float>& along, const std::vector<float>& other, double level) {
  for (size_t j = 0; j + 1 < along.size(); ++j) {
    const double a = along[j], b = along[j + 1];
    // A product of zero lets a point exactly on the level count. Flat segments are passed over, as
    // they would divide by zero below.
    if ((a - level) * (b - level) > 0 || a == b) continue;
    // For level 0.05 between 0.04 and 0.06, f is 0.5, halfway along the other coordinate too.
    const double f = (level - a) / (b - a);
    return other[j] + f * (double(other[j + 1]) - other[j]);
  }
  return std::nullopt;
}

}  // namespace

int sign_changes(const std::vector<std::pair<double, std::optional<double>>>& line) {
  int changes = 0, last = 0;
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    const auto& [x0, v0] = line[i - 1];
    const auto& [x1, v1] = line[i];
    const auto& [x2, v2] = line[i + 1];
    if (!v0 || !v1 || !v2 || !(x1 > x0 && x2 > x1)) {
      // A gap at the middle point forgets the last bend, so bends on either side of it are not
      // compared.
      if (!v1) last = 0;
      continue;
    }
    const double second = (*v2 - *v1) / (x2 - x1) - (*v1 - *v0) / (x1 - x0);
    // The change of slope that an offset of about 1e-6 makes at the closer spacing; at 0.2 apart,
    // 5e-6. Smaller bends count as straight.
    const double scale = 1e-6 / std::min(x1 - x0, x2 - x1);
    const int sign = second > scale ? 1 : second < -scale ? -1 : 0;
    // Straight stretches keep `last`, so hollow, straight, round is still one change.
    if (sign == 0) continue;
    if (last != 0 && sign != last) ++changes;
    last = sign;
  }
  return changes;
}

std::vector<FairnessLine> fairness_lines(const hull::Offsets& off, const std::vector<FairnessLine>& like) {
  std::vector<const hull::Section*> along;
  for (const hull::Section& sec : off.sections)
    if (!sec.Y3D.empty() && !hull::on_centreline(sec)) along.push_back(&sec);
  std::stable_sort(along.begin(), along.end(), [](const hull::Section* a, const hull::Section* b) { return a->CSD < b->CSD; });
  double base = INFINITY, top = -INFINITY, breadth = 0;
  for (const hull::Section* sec : along)
    for (size_t j = 0; j < sec->Y3D.size(); ++j) {
      base = std::min(base, double(sec->Y3D[j]));
      top = std::max(top, double(sec->Y3D[j]));
      breadth = std::max(breadth, double(sec->Z3D[j]));
    }
  std::vector<FairnessLine> out;
  // A bend needs three points.
  if (along.size() < 3) return out;
  auto line_of = [&](bool waterline, double level, std::string name) {
    FairnessLine line{std::move(name), waterline, level, {}};
    for (const hull::Section* sec : along)
      line.points.emplace_back(hull::station_x(sec->CSD, off.LPP),
                               waterline ? crossing(sec->Y3D, sec->Z3D, level) : crossing(sec->Z3D, sec->Y3D, level));
    out.push_back(std::move(line));
  };
  // Reusing the levels and names of `like` keeps two hulls comparable line by line, even if their
  // extents differ.
  if (!like.empty()) {
    for (const FairnessLine& l : like) line_of(l.waterline, l.level, l.name);
    return out;
  }
  for (int k = 1; k <= 9; ++k) {
    // Tenths of the depth without the ends: from 0 to 0.2, levels 0.02 to 0.18. Names give the
    // height above the base, not the level itself.
    const double level = base + (top - base) * k / 10;
    line_of(true, level, "WL " + rt::number_text(float(std::round((level - base) * 1000))) + " mm");
  }
  for (int k = 1; k <= 3; ++k) {
    const double offset = breadth * k / 4;
    line_of(false, offset, "BL " + rt::number_text(float(std::round(offset * 1000))) + " mm");
  }
  return out;
}

std::vector<LineFairness> fairness(const hull::Offsets& off) {
  std::vector<LineFairness> out;
  for (const FairnessLine& line : fairness_lines(off)) out.push_back({line.name, sign_changes(line.points)});
  return out;
}

}  // namespace hullfair
