#include "hull/irregularities.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/number_text.h"

namespace hull {

namespace {

using Point = std::array<double, 2>;  // (half-breadth, height), m

// Twice the usual spacing is a gap; 1/20 of a section's size, and 5 times
// the noise, is far from the curve.
constexpr double kGapFactor = 2;
constexpr double kFarShare = 1.0 / 20;
constexpr double kNoiseFactor = 5;
// The curve between the point's two nearest neighbours is measured as a
// polyline of this many pieces: far finer than any distance judged.
constexpr int kPieces = 64;

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void find_gaps(const Offsets& off, Irregularities& found) {
  std::vector<float> stations;
  for (const Section& sec : off.sections) stations.push_back(sec.CSD);
  std::sort(stations.begin(), stations.end());
  stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
  std::vector<double> spacings;
  for (size_t k = 1; k < stations.size(); ++k) spacings.push_back(double(stations[k]) - stations[k - 1]);
  // The upper median: of two spacings the larger, so that two give no gap
  // (either could be one).
  const double usual = median(spacings);
  for (size_t k = 1; k < stations.size(); ++k)
    if (spacings[k - 1] > kGapFactor * usual) found.gaps.push_back({stations[k - 1], stations[k], usual});
}

// The polynomial through (t[k], v[k]) at `at` (Lagrange's form).
double through(const std::vector<double>& t, const std::vector<double>& v, double at) {
  double sum = 0;
  for (size_t a = 0; a < t.size(); ++a) {
    double w = 1;
    for (size_t b = 0; b < t.size(); ++b)
      if (a != b) w *= (at - t[b]) / (t[a] - t[b]);
    sum += w * v[a];
  }
  return sum;
}

// A square root alone, which IEEE arithmetic rounds alike everywhere (the
// library's hypot may differ in the last bit).
double length_of(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

double distance_to_piece(const Point& p, const Point& a, const Point& b) {
  const double dx = b[0] - a[0], dy = b[1] - a[1], length = dx * dx + dy * dy;
  const double u = length == 0 ? 0 : std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length, 0.0, 1.0);
  return length_of(p[0] - a[0] - u * dx, p[1] - a[1] - u * dy);
}

// How far point i lies from the curve through its neighbours; negative when
// it has too few, or neighbours that coincide.
double off_its_curve(const std::vector<Point>& points, size_t i) {
  std::vector<Point> near;
  size_t before = 0;  // where point i - 1 is in `near`
  for (size_t j = i < 2 ? 0 : i - 2; j <= i + 2 && j < points.size(); ++j) {
    if (j == i) continue;
    if (j + 1 == i) before = near.size();
    near.push_back(points[j]);
  }
  if (near.size() < 3) return -1;
  std::vector<double> t = {0}, z, y;
  for (size_t k = 1; k < near.size(); ++k) {
    const double step = length_of(near[k][0] - near[k - 1][0], near[k][1] - near[k - 1][1]);
    if (step == 0) return -1;
    t.push_back(t.back() + step);
  }
  for (const Point& q : near) z.push_back(q[0]), y.push_back(q[1]);
  const double t0 = t[before], t1 = t[before + 1];
  double best = INFINITY;
  Point last = near[before];
  for (int m = 1; m <= kPieces; ++m) {
    const double at = t0 + (t1 - t0) * m / kPieces;
    const Point next = {through(t, z, at), through(t, y, at)};
    best = std::min(best, distance_to_piece(points[i], last, next));
    last = next;
  }
  return best;
}

void find_off_curve(const Offsets& off, Irregularities& found) {
  std::vector<std::vector<double>> distances(off.sections.size());
  std::vector<double> all;
  for (size_t s = 0; s < off.sections.size(); ++s) {
    const Section& sec = off.sections[s];
    std::vector<Point> points;
    for (size_t k = 0; k < sec.Y3D.size(); ++k) points.push_back({sec.Z3D[k], sec.Y3D[k]});
    distances[s].assign(points.size(), -1);
    if (points.size() < 4) continue;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
      distances[s][i] = off_its_curve(points, i);
      if (distances[s][i] >= 0) all.push_back(distances[s][i]);
    }
  }
  const double noise = median(all);
  for (size_t s = 0; s < off.sections.size(); ++s) {
    const Section& sec = off.sections[s];
    if (sec.Y3D.size() < 4) continue;
    const auto [low, high] = std::minmax_element(sec.Y3D.begin(), sec.Y3D.end());
    const auto [inner, outer] = std::minmax_element(sec.Z3D.begin(), sec.Z3D.end());
    const double size = std::max(double(*high) - *low, double(*outer) - *inner);
    const double limit = std::max(kFarShare * size, kNoiseFactor * noise);
    const std::vector<double>& d = distances[s];
    for (size_t i = 1; i + 1 < d.size(); ++i)
      if (d[i] > limit && d[i] >= d[i - 1] && d[i] >= d[i + 1]) found.off_curve.push_back({s, i, d[i], limit});
  }
}

// A station value to two decimals, as the drawings label it.
std::string station_text(double CSD) { return rt::number_text(float(std::round(CSD * 100) / 100)); }

// Millimetres to a tenth.
std::string mm_text(double metres) { return rt::number_text(float(std::round(metres * 10000) / 10)) + " mm"; }

}  // namespace

Irregularities irregularities(const Offsets& off) {
  Irregularities found;
  find_gaps(off, found);
  find_off_curve(off, found);
  return found;
}

std::vector<std::string> irregularity_notes(const Offsets& off, const Irregularities& found) {
  std::vector<std::string> notes;
  for (const StationGap& gap : found.gaps)
    notes.push_back("断面位置 " + station_text(gap.from) + " と " + station_text(gap.to) + " の間が " +
                    station_text(double(gap.to) - gap.from) + " (" +
                    mm_text((double(gap.to) - gap.from) / 10 * off.LPP) + ") あいています (ふつうの間隔 " +
                    station_text(gap.usual) + " の2倍を超えます): 測っていない断面はありませんか");
  for (const OffCurve& point : found.off_curve)
    notes.push_back("断面 " + std::to_string(point.section + 1) + " (断面位置 " +
                    rt::number_text(off.sections[point.section].CSD) + ") の " + std::to_string(point.point + 1) +
                    " 番目の点は、前後の点を通る曲線から " + mm_text(point.distance) + " 離れています (この断面では " +
                    mm_text(point.limit) + " を超えると離れすぎ): 測り違いではありませんか");
  return notes;
}

}  // namespace hull
