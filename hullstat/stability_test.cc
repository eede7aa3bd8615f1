#include "hullstat/stability.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "runtime/fault.h"
#include "runtime/maths/maths.h"
#include "runtime/number_text.h"

namespace hullstat {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

// A hull of sections given by their (height, half-breadth) points, each at
// its station, 10 m between the perpendiculars.
struct Shape {
  float station;
  std::vector<std::pair<double, double>> points;  // (y, z), girth order
};

hull::Offsets offsets(const std::vector<Shape>& shapes, float depth) {
  hull::Offsets off;
  off.SFN = "hull.OFF";
  off.LALL = off.LPP = 10;
  off.DPTH = off.DRAFT = depth;
  for (const Shape& s : shapes) {
    hull::Section sec{s.station, "Q", {}, {}};
    for (auto [y, z] : s.points) {
      sec.Y3D.push_back(float(y));
      sec.Z3D.push_back(float(z));
    }
    off.sections.push_back(sec);
  }
  return off;
}

std::vector<Shape> prism(const std::vector<std::pair<double, double>>& points) {
  std::vector<Shape> shapes;
  for (float station : {0.0f, 2.5f, 5.0f, 7.5f, 10.0f}) shapes.push_back({station, points});
  return shapes;
}

// The table's ten draughts T/10 … T.
std::vector<Particulars> rows(const Hull& hull, double draught) {
  std::vector<Particulars> out;
  for (int k = 1; k <= 10; ++k) out.push_back(particulars(hull, draught * k / 10));
  return out;
}

// A box barge B wide and D deep, wall-sided from the bilge to the deck:
// KN = sin φ (KB + BM (1 + tan² φ / 2)) while the deck edge stays dry and
// the bilge wet, at every table draught and every degree.
TEST(CrossCurves, ABoxBargeWallSidedUntilTheDeckEdgeOrTheBilgeLeavesTheWater) {
  const struct { double B, D, T; } boxes[] = {{2, 2, 1}, {10, 5, 2}, {4, 1, 0.8}};
  for (const auto& b : boxes) {
    SCOPED_TRACE("B " + std::to_string(b.B) + " D " + std::to_string(b.D));
    const Hull hull = hull_of(offsets(prism({{0, 0}, {0, b.B / 2}, {b.D, b.B / 2}}), float(b.D)), "box.OFF");
    int checked = 0;
    for (const Particulars& p : rows(hull, b.T)) {
      const double T = p.draught, KB = T / 2, BM = b.B * b.B / (12 * T);
      const double wall = std::min(std::atan(2 * (b.D - T) / b.B), std::atan(2 * T / b.B));
      for (const CrossPoint& c : cross_curves(hull, {p}, heel_angles(1))) {
        const double phi = c.heel * kDeg;
        if (phi > wall) break;
        const double want = std::sin(phi) * (KB + BM * (1 + std::tan(phi) * std::tan(phi) / 2));
        EXPECT_NEAR(c.kn, want, 1e-5 * std::max(want, 1e-3)) << "T " << T << " heel " << c.heel;
        ++checked;
      }
    }
    EXPECT_GT(checked, 50);
  }
}

// KN is measured from the keel point on the baseline: a box with a fin of
// no breadth below it, from a baseline at the box's bottom, has the box's
// cross curves.
TEST(CrossCurves, FromTheBaselineAFinOfNoBreadthLeavesTheBoxsCurves) {
  const Hull box = hull_of(offsets(prism({{0, 0}, {0, 1}, {1, 1}}), 1), "box.OFF");
  const Hull finned = hull_of(offsets(prism({{-0.5, 0}, {0, 0}, {0, 1}, {1, 1}}), 1.5f), "fin.OFF", 0.5f);
  const std::vector<CrossPoint> want = cross_curves(box, rows(box, 0.5), heel_angles(10));
  const std::vector<CrossPoint> got = cross_curves(finned, rows(finned, 0.5), heel_angles(10));
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k].kn, want[k].kn, 1e-6) << "heel " << got[k].heel;
}

// Circular sections closed at their tops, on one axis H above the keel:
// the buoyancy lies straight below the axis at every heel, KN = H sin φ,
// small sections wholly under water or out of it as well. (The table stops
// at the axis: above it the waterline narrows and the block coefficient of
// the table would pass 1.)
TEST(CrossCurves, CircularSectionsAboutOneAxis) {
  const double H = 1.5;
  auto circle = [](float station, double radius, double axis) {
    Shape s{station, {}};
    for (int k = -180; k <= 180; ++k)
      s.points.push_back({axis + radius * std::sin(k * kDeg / 2), radius * std::cos(k * kDeg / 2)});
    return s;
  };
  const struct {
    const char* name;
    std::vector<double> radius;  // at stations 0, 1, … 10
    double draught;
  } hulls[] = {
      {"a cylinder", std::vector<double>(11, H), H},
      {"a body of revolution", {0.4, 0.75, 1.0, 1.2, 1.4, 1.5, 1.45, 1.3, 1.05, 0.7, 0.3}, H},
  };
  for (const auto& h : hulls) {
    SCOPED_TRACE(h.name);
    std::vector<Shape> shapes;
    for (size_t i = 0; i < h.radius.size(); ++i) shapes.push_back(circle(float(i), h.radius[i], H));
    const Hull hull = hull_of(offsets(shapes, float(2 * H)), "round.OFF");
    for (const CrossPoint& c : cross_curves(hull, rows(hull, h.draught), heel_angles(10))) {
      const double want = H * std::sin(c.heel * kDeg);
      EXPECT_NEAR(c.kn, want, 0.005 * want) << "volume " << c.volume << " heel " << c.heel;
    }
  }
}

// An independent reckoning of a heeled convex section: the corners under
// the waterline and the waterline's two crossings, in order of their angle
// about their mean, split into a fan of triangles.
struct Piece {
  double area = 0, z = 0, y = 0;  // the area and its centroid
};

Piece heeled_piece(const std::vector<std::pair<double, double>>& outline, double phi, double level) {
  auto below = [&](std::pair<double, double> p) { return -p.first * std::sin(phi) + p.second * std::cos(phi); };
  std::vector<std::pair<double, double>> corners;  // (z, y)
  for (size_t k = 0; k < outline.size(); ++k) {
    const auto a = outline[k], b = outline[(k + 1) % outline.size()];
    const double ha = below(a) - level, hb = below(b) - level;
    if (ha <= 0) corners.push_back(a);
    if ((ha < 0 && hb > 0) || (ha > 0 && hb < 0)) {
      const double t = ha / (ha - hb);
      corners.push_back({a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)});
    }
  }
  Piece piece;
  if (corners.size() < 3) return piece;
  double mz = 0, my = 0;
  for (auto [z, y] : corners) mz += z / corners.size(), my += y / corners.size();
  std::sort(corners.begin(), corners.end(), [&](auto a, auto b) {
    return std::atan2(a.second - my, a.first - mz) < std::atan2(b.second - my, b.first - mz);
  });
  for (size_t k = 1; k + 1 < corners.size(); ++k) {
    const auto a = corners[0], b = corners[k], c = corners[k + 1];
    const double area = ((b.first - a.first) * (c.second - a.second) - (c.first - a.first) * (b.second - a.second)) / 2;
    piece.area += area;
    piece.z += area * (a.first + b.first + c.first) / 3;
    piece.y += area * (a.second + b.second + c.second) / 3;
  }
  piece.z /= piece.area;
  piece.y /= piece.area;
  return piece;
}

// The volume and its moment along the waterline (z cos φ + y sin φ) of a
// hull of convex sections (both sides, deck across) at `x` along the
// length, under the heeled waterline at `level`. Along the length the wet
// sections, and towards a dry one an end of nothing where the line through
// the two sections' lowest points meets the waterline (none of these hulls
// has a transom), by the weights of the upright integrals.
std::pair<double, double> hand_immersion(const std::vector<std::vector<std::pair<double, double>>>& outlines,
                                         const std::vector<double>& x, double heel_deg, double level) {
  const double phi = heel_deg * kDeg;
  auto height = [&](std::pair<double, double> p) { return -p.first * std::sin(phi) + p.second * std::cos(phi); };
  std::vector<double> area, lever, lowest;
  std::vector<size_t> wet;
  for (size_t i = 0; i < outlines.size(); ++i) {
    const Piece p = heeled_piece(outlines[i], phi, level);
    area.push_back(p.area);
    lever.push_back(p.area > 0 ? p.area * (p.z * std::cos(phi) + p.y * std::sin(phi)) : 0);
    double low = INFINITY;
    for (auto q : outlines[i]) low = std::min(low, height(q));
    lowest.push_back(low);
    if (low < level) wet.push_back(i);
  }
  if (wet.empty()) return {0, 0};
  const size_t f = wet.front(), l = wet.back();
  auto end = [&](size_t w, size_t d) { return x[w] + (x[d] - x[w]) * (level - lowest[w]) / (lowest[d] - lowest[w]); };
  std::vector<double> place, a, m;
  if (f > 0) place.push_back(end(f, f - 1)), a.push_back(0), m.push_back(0);
  for (size_t i = f; i <= l; ++i) place.push_back(x[i]), a.push_back(area[i]), m.push_back(lever[i]);
  if (l + 1 < x.size()) place.push_back(end(l, l + 1)), a.push_back(0), m.push_back(0);
  const std::vector<double> w = length_weights(place);
  double v = 0, moment = 0;
  for (size_t k = 0; k < w.size(); ++k) v += w[k] * a[k], moment += w[k] * m[k];
  return {v, moment};
}

// Past the wall-sided range: a box with its deck edge under and its bilge
// out, and a hard-chine hull with sheer and a taper, against the hand
// reckoning at every table draught and every 5 degrees to 90.
TEST(CrossCurves, BeyondTheWallSidedRangeTheyAgreeWithAHandReckoning) {
  // (y, z) of the starboard side from the keel up.
  auto chine = [](double scale, double deck) {
    return std::vector<std::pair<double, double>>{{0, 0}, {0.12, 0.55 * scale}, {0.3, 0.9 * scale}, {deck, scale}};
  };
  const struct {
    const char* name;
    std::vector<Shape> shapes;
    double depth, draught;
  } hulls[] = {
      {"a box", prism({{0, 0}, {0, 1}, {1, 1}}), 1, 0.6},
      {"a hard-chine hull",
       {{0, chine(0.5, 1.1)}, {2, chine(0.85, 1.0)}, {5, chine(1, 0.95)}, {7, chine(0.9, 1.0)}, {10, chine(0.4, 1.2)}},
       1.2,
       0.7},
  };
  for (const auto& h : hulls) {
    SCOPED_TRACE(h.name);
    const Hull hull = hull_of(offsets(h.shapes, float(h.depth)), "hull.OFF");
    std::vector<std::vector<std::pair<double, double>>> outlines;
    for (const Shape& s : h.shapes) {
      // Starboard up, the deck across, port down: (z, y).
      std::vector<std::pair<double, double>> outline;
      for (auto [y, z] : s.points) outline.push_back({double(float(z)), double(float(y))});
      for (size_t k = s.points.size(); k-- > 0;)
        outline.push_back({-double(float(s.points[k].second)), double(float(s.points[k].first))});
      outlines.push_back(outline);
    }
    // At the waterline found the hand reckoning displaces the volume and
    // gives the same KN.
    for (const Particulars& p : rows(hull, h.draught))
      for (float heel : heel_angles(5)) {
        SCOPED_TRACE("volume " + std::to_string(p.volume) + " heel " + std::to_string(heel));
        const double level = waterline_level(hull, p.volume, p.draught, heel);
        const auto [v, moment] = hand_immersion(outlines, hull.x, heel, level);
        // Or, where the volume jumps past the one asked for, at the jump.
        const double below = hand_immersion(outlines, hull.x, heel, level - 1e-9).first;
        const double above = hand_immersion(outlines, hull.x, heel, level + 1e-9).first;
        EXPECT_TRUE(std::fabs(v - p.volume) <= 1e-9 * p.volume || (below - p.volume) * (above - p.volume) < 0)
            << v << " for " << p.volume << ", " << below << " to " << above << " across the level";
        if (heel > 0) {
          EXPECT_NEAR(kn(hull, p.volume, p.draught, heel), moment / v, 2e-6);
        }
      }
  }
}

// At a small heel KN is KMt sin φ: the heeled hull integrated along the
// length as the upright one is, ends of the waterline between sections
// included (a keel that rises towards both ends leaves the end sections dry
// at the lower draughts).
TEST(CrossCurves, AtASmallHeelKnIsKmtSinPhi) {
  std::vector<Shape> shapes;
  for (int i = 0; i <= 10; ++i) {
    const double u = (i - 5) / 5.0, keel = 0.3 * u * u * u * u, w = 1 - 0.5 * u * u;
    shapes.push_back({float(i), {{keel, 0}, {keel + 0.2, 0.8 * w}, {1.2, w}}});
  }
  const Hull hull = hull_of(offsets(shapes, 1.2f), "hull.OFF");
  for (const Particulars& p : rows(hull, 0.8)) {
    const double phi = 0.5;
    EXPECT_NEAR(kn(hull, p.volume, p.draught, phi) / std::sin(phi * kDeg), p.kmt, 2e-3 * p.kmt)
        << "draught " << p.draught;
  }
}

// The same waterline level and the outline walked once: the volume grows
// with the level at the rate of the heeled waterplane, however many times
// the waterline crosses the outline (a section whose sides come in again).
TEST(CrossCurves, TheWaterplaneIsHowFastTheVolumeGrows) {
  const std::vector<Shape> shapes =
      prism({{0, 0}, {0.1, 0.6}, {0.3, 0.9}, {0.5, 0.5}, {0.7, 0.4}, {0.9, 0.8}, {1.0, 0.2}});
  const Hull heeled = hull_of(offsets(shapes, 1), "hull.OFF");
  for (double heel : {0.0, 20.0, 55.0, 90.0})
    for (double level : {-0.3, 0.2, 0.45, 0.62, 0.8}) {
      SCOPED_TRACE("heel " + std::to_string(heel) + " level " + std::to_string(level));
      const double s = std::sin(heel * kDeg), c = std::cos(heel * kDeg), h = 1e-6;
      const Immersion below = immerse(heeled, s, c, level - h), above = immerse(heeled, s, c, level + h);
      EXPECT_NEAR((above.volume - below.volume) / (2 * h), immerse(heeled, s, c, level).waterplane, 1e-5);
    }
}

TEST(CrossCurves, TheHeelsGoIntoNinetyDegrees) {
  EXPECT_EQ(heel_angles(10), (std::vector<float>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
  EXPECT_EQ(heel_angles(22.5), std::vector<float>{});  // coarser than the default
  EXPECT_EQ(heel_angles(2.5).size(), 37u);
  EXPECT_EQ(heel_angles(0.5).size(), 181u);  // the finest
  const std::vector<float> fine = heel_angles(0.6);
  ASSERT_EQ(fine.size(), 151u);
  EXPECT_EQ(fine[3], 1.8f);  // the decimal, not three times the float 0.6
  EXPECT_EQ(fine.back(), 90);
  // Too fine a step would make work without end: 90 / 1e-30 is whole too.
  // The decimal itself: 3.0000001 does not go into 90.
  for (double step : {7.0, 0.0, -5.0, 11.0, 0.45, 0.125, 0.1, 0.09, 0.05, 0.01, 1e-30, 3.0000001, 0.30000001, double(NAN),
                      double(INFINITY)})
    EXPECT_EQ(heel_angles(step), std::vector<float>{}) << step;
}

// A section has to end at its top, taken from its lower end, whichever way
// the file runs: the deck closes it from there.
TEST(CrossCurves, ASectionThatDoesNotEndAtItsTopIsAFault) {
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> points;
    bool closes;
  } cases[] = {
      {"from the keel up", {{0, 0}, {0.5, 1}, {1, 1}}, true},
      {"from the deck down", {{1, 1}, {0.5, 1}, {0, 0}}, true},
      {"a flat top", {{0, 0}, {1, 0.8}, {1, 1}}, true},
      {"a bulwark folded back down", {{0, 0}, {1, 1}, {0.9, 0.9}}, false},
      {"top in the middle, read downward", {{0.9, 0.9}, {1, 1}, {0, 0}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const hull::Offsets off = offsets({{0, {{0, 0}, {0, 1}, {1, 1}}}, {10, c.points}}, 1);
    if (c.closes) {
      EXPECT_NO_THROW(check_decks(off, "hull.OFF"));
    } else {
      try {
        check_decks(off, "hull.OFF");
        ADD_FAILURE() << "no fault";
      } catch (const rt::Fault& f) {
        EXPECT_EQ(
            std::string(f.what()).rfind("hull.OFF: 断面 2 (断面位置 10) は最も高い点 (高さ 1 m) で終わらず、高さ 0.9 m "
                                        "の端で開いています",
                                        0),
            0u)
            << f.what();
      }
    }
  }
}

// A criterion met exactly at its bound holds: GM of exactly 0.15 m passes,
// a GM just below it does not. A box 0.5 m wide (KMt 0.21 m), so that KG
// is fine enough in its floats to make GM the bound to the bit.
TEST(Stability, ACriterionMetExactlyAtItsBoundHolds) {
  const Hull hull = hull_of(offsets(prism({{0, 0}, {0, 0.25}, {0.5, 0.25}}), 0.5), "box.OFF");
  const Particulars p = particulars(hull, 0.25);
  const std::vector<CrossPoint> kn_points = cross_curves(hull, {p}, heel_angles(10));
  const float least = stability(hull, p, kn_points, 0.05f).criteria.at(5).least;
  // The KG whose GM = KMt − KG is the bound itself, to the bit.
  float kg = float(double(float(p.kmt)) - double(least));
  for (int step = 0; step < 16 && stability(hull, p, kn_points, kg).GM != least; ++step)
    kg = std::nextafter(kg, stability(hull, p, kn_points, kg).GM > least ? 100.0f : 0.0f);
  const Stability at = stability(hull, p, kn_points, kg);
  ASSERT_EQ(at.GM, least);
  EXPECT_TRUE(at.criteria[5].holds);
  float heavier = kg;
  for (int step = 0; step < 16 && stability(hull, p, kn_points, heavier).GM == least; ++step)
    heavier = std::nextafter(heavier, 100.0f);
  const Stability below = stability(hull, p, kn_points, heavier);
  ASSERT_LT(below.GM, least);
  EXPECT_FALSE(below.criteria[5].holds);
}

// A box 10 m wide and deep floating at 5 m stays wall-sided to 45°: the
// areas under GZ = sin φ (GM + BM tan² φ / 2) are
// GM (1 − cos θ) + BM (sec θ + cos θ − 2) / 2.
TEST(Stability, TheCriteriaOfAWallSidedBox) {
  const Hull hull = hull_of(offsets(prism({{0, 0}, {0, 5}, {10, 5}}), 10), "box.OFF");
  const Particulars p = particulars(hull, 5);
  const std::vector<CrossPoint> kn_points = cross_curves(hull, {p}, heel_angles(10));
  const double BM = 100.0 / 60, KM = 2.5 + BM;
  auto area = [&](double kg, double theta) {
    const double t = theta * kDeg;
    return (KM - kg) * (1 - std::cos(t)) + BM * (1 / std::cos(t) + std::cos(t) - 2) / 2;
  };
  const struct {
    float kg;
    std::vector<bool> holds;  // area to 30°, to 40°, 30° to 40°, GZ beyond 30°, its heel, GM
  } cases[] = {{3, {true, true, true, true, true, true}}, {4.1f, {false, false, true, true, true, false}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kg);
    const Stability st = stability(hull, p, kn_points, c.kg);
    EXPECT_NEAR(st.GM, KM - c.kg, 1e-5);
    ASSERT_EQ(st.heel.size(), 10u);
    for (size_t k = 0; k < st.heel.size(); ++k)
      EXPECT_NEAR(st.gz[k], kn_points[k].kn - c.kg * std::sin(st.heel[k] * kDeg), 1e-6);
    ASSERT_EQ(st.fine_gz.size(), 91u);
    for (int k = 0; k <= 45; ++k) {
      const double phi = k * kDeg;
      EXPECT_NEAR(st.fine_gz[size_t(k)], std::sin(phi) * (KM - c.kg + BM * std::tan(phi) * std::tan(phi) / 2), 1e-5);
    }
    ASSERT_EQ(st.criteria.size(), 6u);
    const double want[] = {area(c.kg, 30), area(c.kg, 40), area(c.kg, 40) - area(c.kg, 30)};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(st.criteria[size_t(k)].value, want[k], 1e-5 * want[k]) << k;
    EXPECT_EQ(st.criteria[3].value, *std::max_element(st.fine_gz.begin() + 30, st.fine_gz.end()));
    EXPECT_EQ(st.criteria[4].value, st.largest_gz_heel);
    EXPECT_EQ(st.criteria[5].value, st.GM);
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(st.criteria[k].holds, c.holds[k]) << st.criteria[k].label;
    // The largest lever lies within a degree of the largest at whole degrees.
    const auto top = std::max_element(st.fine_gz.begin(), st.fine_gz.end());
    EXPECT_EQ(st.largest_gz, *top);
    EXPECT_NEAR(st.largest_gz_heel, double(top - st.fine_gz.begin()), 0.55);
  }
}


// An opening on the side of a wall-sided box 10 m long, 10 m broad and
// 10 m deep, at (x, b, z): the waterline turns about its centreline point,
// level T cos φ in heeled heights, and tilts by a held trim t along the
// length, so the opening goes under where
// (z − T) cos φ − b sin φ + t (x − L/2) / L = 0: at tan φ = (z − T) / b on
// an even keel, earlier aft when trimmed by the stern. Free, about G
// amidships, the box stays on an even keel.
TEST(FloodingAngle, AnOpeningOnTheSideOfABoxAgainstTheClosedForm) {
  const Hull hull = hull_of(offsets(prism({{0, 0}, {0, 5}, {10, 5}}), 10), "box.OFF");
  const struct {
    double T, x, z, trim;
    bool free;
  } cases[] = {
      {5, 5, 10, 0, false},   // the deck edge amidships: 45°, as the bilge comes out
      {5, 2, 7, 0, false},    // low on the side: 21.8°
      {6, 9, 9, 0, false},    // 31.0°, wall-sided to 38.7°
      {6, 9, 9, 0, true},     // the same at free trim
      {5, 1, 9, 0, true},     // and near the end
      {5, 1, 9, 0.5, false},  // by the stern, aft: earlier
      {5, 9, 9, 0.5, false},  // forward: later
      {4, 8, 6, -0.4, false},  // by the head, forward: earlier
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("T " + std::to_string(c.T) + " x " + std::to_string(c.x) + " z " + std::to_string(c.z) + " trim " +
                 std::to_string(c.trim) + (c.free ? " free" : ""));
    const Particulars row = particulars(hull, c.T, {.density = kSeaWater, .kg = {}, .trim = c.trim});
    const Trimming trimming = c.free ? Trimming{.trim = 0, .free = Gravity{5, 5}} : Trimming{.trim = c.trim, .free = {}};
    const std::optional<double> at = immersion_angle(hull, row, {c.x, 5, c.z}, trimming);
    const double A = c.z - c.T, shift = c.trim * (c.x - 5) / 10;
    const double want = std::acos(-shift / std::hypot(A, 5.0)) - std::atan2(5.0, A);
    ASSERT_TRUE(at);
    EXPECT_NEAR(*at, want / kDeg, 1e-5);
  }
}

// The opening's height is taken from the baseline, as KG is: the box with a
// fin of no breadth below it, from a baseline at the box's bottom, floods
// at the box's angle, tan θ = (z − T) / b.
TEST(FloodingAngle, TheOpeningsHeightFromTheBaseline) {
  const Hull finned = hull_of(offsets(prism({{-0.5, 0}, {0, 0}, {0, 1}, {1, 1}}), 1.5f), "fin.OFF", 0.5f);
  const std::optional<double> at = immersion_angle(finned, particulars(finned, 0.5), {5, 1, 0.8});
  ASSERT_TRUE(at);
  EXPECT_NEAR(*at, std::atan(0.3) / kDeg, 1e-5);
}

TEST(FloodingAngle, AnOpeningUnderWaterUprightIsAFaultAndOneHighInboardStaysDry) {
  const Hull hull = hull_of(offsets(prism({{0, 0}, {0, 5}, {10, 5}}), 10), "box.OFF");
  const Particulars row = particulars(hull, 4);
  // The middle of the deck: even on its side the box floats with it 1 m up.
  EXPECT_FALSE(immersion_angle(hull, row, {5, 0, 10}));
  try {
    immersion_angle(hull, row, {5, 5, 3.9});
    FAIL() << "no fault";
  } catch (const rt::Fault& f) {
    EXPECT_NE(std::string(f.what()).find("浸水口 (断面位置 0 から 5 m、半幅 5 m、高さ 3.9 m) は直立で水面下にあります"),
              std::string::npos)
        << f.what();
  }
}

// The box with sheer, its low deck aft: heeled at free trim it trims by
// the stern, so an opening on its side above station 1 (an air pipe's
// head) goes under degrees before it would at even keel, and lies on the
// free waterline there.
TEST(FloodingAngle, FreeTrimPutsTheLowDeckUnderSooner) {
  std::vector<Shape> shapes;
  for (int k = 0; k <= 20; ++k) shapes.push_back({float(k) / 2, {{0, 0}, {0, 10}, {6.5 + 3.5 * k / 20, 10}}});
  hull::Offsets off = offsets(shapes, 10);
  off.LALL = off.LPP = 100;
  const Hull hull = hull_of(off, "sheer.OFF");
  const Particulars row = particulars(hull, 5);
  const Trimming free{.trim = 0, .free = Gravity{50, 7}};
  const Opening pipe{10, 10, 10};
  const std::optional<double> fixed = immersion_angle(hull, row, pipe), trimmed = immersion_angle(hull, row, pipe, free);
  ASSERT_TRUE(fixed && trimmed);
  std::printf("opening at station 1: %.4f degrees at even keel, %.4f at free trim\n", *fixed, *trimmed);
  EXPECT_LT(*trimmed, *fixed - 1);
  const Afloat f = afloat(hull, row.volume, row.draught, *trimmed, free);
  const double s = std::sin(*trimmed * kDeg), c = std::cos(*trimmed * kDeg);
  EXPECT_NEAR(-10 * s + pipe.height * c, f.level - f.trim / 100 * (10 - 50), 1e-4);
}

// The areas of the wall-sided box of the criteria's test stop at the
// flooding angle: between whole degrees, on an odd degree, past 40° (40
// holds) and before 30° (nothing from 30°, which fails).
TEST(FloodingAngle, TheAreasStopThere) {
  const Hull hull = hull_of(offsets(prism({{0, 0}, {0, 5}, {10, 5}}), 10), "box.OFF");
  const Particulars p = particulars(hull, 5);
  const std::vector<CrossPoint> kn_points = cross_curves(hull, {p}, heel_angles(10));
  const double BM = 100.0 / 60, KM = 2.5 + BM, kg = 3;
  auto area = [&](double theta) {
    const double t = theta * kDeg;
    return (KM - kg) * (1 - std::cos(t)) + BM * (1 / std::cos(t) + std::cos(t) - 2) / 2;
  };
  const struct {
    float flooding;
    double end;
    const char* to;
  } cases[] = {{35.5f, 35.5, "浸水角"}, {33, 33, "浸水角"}, {36.25f, 36.25, "浸水角"}, {41, 40, "40度"},
               {25, 25, "浸水角"}, {30.4f, 30.4, "浸水角"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flooding);
    const Stability st = stability(hull, p, kn_points, kg, {}, c.flooding);
    EXPECT_NEAR(st.criteria[0].value, area(30), 1e-5 * area(30));
    EXPECT_NEAR(st.criteria[1].value, area(c.end), 1e-6 * area(c.end));
    const double from_30 = c.end > 30 ? area(c.end) - area(30) : 0;
    EXPECT_NEAR(st.criteria[2].value, from_30, 2e-6 * area(30));
    EXPECT_EQ(st.criteria[1].label, std::string("GZ 曲線下の面積 0～") + c.to);
    EXPECT_EQ(st.criteria[2].label, std::string("GZ 曲線下の面積 30～") + c.to);
    EXPECT_EQ(st.criteria[2].holds, from_30 >= 0.03);
  }
}

// A hull the same fore and aft, G amidships: free trim is even keel at
// every displacement and heel, and upright the draughts are equal.
TEST(FreeTrim, AHullTheSameForeAndAftHeelsAtEvenKeel) {
  std::vector<Shape> shapes;
  for (int k = 0; k <= 10; ++k) {
    const double u = (k - 5) / 5.0, half = 1 - 0.5 * u * u, deck = 1.2 + 0.3 * u * u;
    shapes.push_back({float(k), {{0, 0}, {0, half}, {deck, half}}});
  }
  const Hull hull = hull_of(offsets(shapes, 1.5f), "hull.OFF");
  const std::vector<Particulars> table = rows(hull, 0.8);
  const Trimming free{.trim = 0, .free = Gravity{5, 0.6}};
  const std::vector<CrossPoint> even = cross_curves(hull, table, heel_angles(10));
  const std::vector<CrossPoint> trimmed = cross_curves(hull, table, heel_angles(10), free);
  ASSERT_EQ(trimmed.size(), even.size());
  for (size_t k = 0; k < even.size(); ++k) {
    EXPECT_NEAR(trimmed[k].kn, even[k].kn, 1e-6) << "volume " << even[k].volume << " heel " << even[k].heel;
    EXPECT_NEAR(trimmed[k].trim, 0, 1e-6);
  }
  const Stability st = stability(hull, table.back(), {even.end() - 10, even.end()}, 0.6f, free);
  EXPECT_NEAR(st.draught_aft, 0.8, 1e-6);
  EXPECT_NEAR(st.draught_fore, 0.8, 1e-6);
  EXPECT_NEAR(st.GM, table.back().kmt - 0.6, 1e-6);
}

// Five sections, the aft one cut up above the keel, the bow a line of no
// breadth from 0.5 m up: at the lightest rows heeled 20 degrees the
// midship section alone is wet near even keel, B stays on it whatever the
// trim, and the trim's rate comes out below nil. The search stepped
// nowhere and gave up there; the trim lies by the stern, where the section
// aft of amidships comes in.
TEST(FreeTrim, ACoarseHullWhoseBuoyancySticksAtOneSectionStillTrims) {
  const std::vector<Shape> shapes = {{0, {{0.6, 0}, {0.8, 0.6}, {1.2, 0.8}}},
                                     {2.5, {{0, 0}, {0.2, 0.6}, {1.2, 0.9}}},
                                     {5, {{0, 0}, {0, 1}, {1.2, 1}}},
                                     {7.5, {{0, 0}, {0.3, 0.7}, {1.2, 0.9}}},
                                     {10, {{0.5, 0}, {0.5, 0}, {1.2, 0}}}};
  const Hull hull = hull_of(offsets(shapes, 1.2f), "cutup.OFF");
  const std::vector<Particulars> table = rows(hull, 0.5);
  for (double lcg : {4.6, 5.0, 5.2}) {
    SCOPED_TRACE(lcg);
    const Trimming free{.trim = 0, .free = Gravity{lcg, 0.6}};
    std::vector<CrossPoint> points;
    ASSERT_NO_THROW(points = cross_curves(hull, table, heel_angles(10), free));
    // The lightest row at 20 degrees, trimming about its own LCB: B on the
    // vertical through G at the trim found.
    const CrossPoint& p = points[2];
    ASSERT_EQ(p.heel, 20);
    const double sine = rt::sin(20 * kDeg), cosine = rt::cos(20 * kDeg), slope = -double(p.trim) / 10;
    const Immersion at = immerse(hull, sine, cosine, waterline_level(hull, table[0].volume, table[0].draught, 20, slope), slope);
    const double miss = at.x_moment / at.volume - table[0].lcb + slope * (at.rise / at.volume - 0.6 * cosine);
    EXPECT_GT(p.trim, 0);
    EXPECT_NEAR(miss, 0, 1e-6);
  }
  // With the bow's line down to the keel, the lightest row heeled 20 or 30
  // degrees has B cross G's vertical by the head only where the rule along
  // the length makes the volume jump past the row's (0.17 to 0.25 m3 for
  // 0.238): no waterline there displaces it, and the fault names the trim.
  std::vector<Shape> keel_bow = shapes;
  keel_bow.back().points = {{0, 0}, {0, 0}, {1.2, 0}};
  const Hull sharp = hull_of(offsets(keel_bow, 1.2f), "cutup.OFF");
  const std::vector<Particulars> light = rows(sharp, 0.5);
  const Trimming free{.trim = 0, .free = Gravity{5, 0.6}};
  EXPECT_THAT([&] { cross_curves(sharp, light, heel_angles(10), free); },
              ::testing::ThrowsMessage<rt::Fault>(::testing::AllOf(
                  ::testing::HasSubstr("度、浮心が重心 (LCG " + rt::number_text(float(light[0].lcb)) +
                                       " m) の鉛直線上にくるトリム -0."),
                  ::testing::HasSubstr(" m で排水容積 " + rt::number_text(float(light[0].volume)) +
                                       " m3 になる水線がありません"))));
}

// The box with sheer of the independent check: 100 m by 20 m, the deck
// 6.5 m above the keel at station 0 rising straight to 10 m at station 10,
// at 5 m and KG 7 m, G amidships. Heeled, the low deck aft goes under
// first and the hull trims by the stern: GZ against the solid itself, cut
// into 2000 slices each clipped by the plane, with a trim found by the
// secant rule on the moment and a level by bisection on the volume.
struct Moments {
  double volume = 0, x = 0, z = 0, y = 0;
};

Moments clipped_box(double heel, double level, double slope) {
  const double s = std::sin(heel * kDeg), c = std::cos(heel * kDeg);
  Moments m;
  constexpr int kSlices = 2000;
  const double dx = 100.0 / kSlices;
  for (int i = 0; i < kSlices; ++i) {
    const double x = (i + 0.5) * dx, deck = 6.5 + 3.5 * x / 100, at = level + slope * (x - 50);
    const std::pair<double, double> corners[] = {{-10, 0}, {10, 0}, {10, deck}, {-10, deck}};
    std::vector<std::pair<double, double>> kept;
    for (size_t k = 0; k < 4; ++k) {
      const auto a = corners[(k + 3) % 4], b = corners[k];
      const double ha = -a.first * s + a.second * c - at, hb = -b.first * s + b.second * c - at;
      if ((ha <= 0) != (hb <= 0)) {
        const double t = ha / (ha - hb);
        kept.push_back({a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)});
      }
      if (hb <= 0) kept.push_back(b);
    }
    for (size_t k = 0; k < kept.size(); ++k) {
      const auto a = kept[(k + kept.size() - 1) % kept.size()], b = kept[k];
      const double cross = a.first * b.second - b.first * a.second;
      m.volume += cross / 2 * dx;
      m.x += cross / 2 * x * dx;
      m.z += (a.first + b.first) * cross / 6 * dx;
      m.y += (a.second + b.second) * cross / 6 * dx;
    }
  }
  return m;
}

// GZ and the trim by the stern (m over 100 m) at free trim.
std::pair<double, double> clipped_box_gz(double heel, double kg) {
  const double s = std::sin(heel * kDeg), c = std::cos(heel * kDeg), volume = 100 * 20 * 5;
  auto settle = [&](double slope) {
    double low = -20, high = 20;
    for (int k = 0; k < 60; ++k) (clipped_box(heel, (low + high) / 2, slope).volume < volume ? low : high) = (low + high) / 2;
    const Moments m = clipped_box(heel, (low + high) / 2, slope);
    const double zb = m.z / m.volume, yb = m.y / m.volume;
    return std::pair{m.x / m.volume - 50 + slope * ((-zb * s + yb * c) - kg * c), zb * c + yb * s - kg * s};
  };
  double t0 = 0, t1 = -1e-3;
  double r0 = settle(t0).first;
  std::pair<double, double> at1 = settle(t1);
  for (int k = 0; k < 30 && std::fabs(at1.first) > 1e-9; ++k) {
    const double t2 = t1 - at1.first * (t1 - t0) / (at1.first - r0);
    t0 = t1;
    r0 = at1.first;
    t1 = t2;
    at1 = settle(t1);
  }
  return {at1.second, -t1 * 100};
}

TEST(FreeTrim, ABoxWithSheerAgainstTheClippedSolid) {
  std::vector<Shape> shapes;
  for (int k = 0; k <= 20; ++k) {
    const double deck = 6.5 + 3.5 * k / 20;
    shapes.push_back({float(k) / 2, {{0, 0}, {0, 10}, {deck, 10}}});
  }
  hull::Offsets off = offsets(shapes, 10);
  off.LALL = off.LPP = 100;
  const Hull hull = hull_of(off, "sheer.OFF");
  const Particulars row = particulars(hull, 5);
  const Trimming free{.trim = 0, .free = Gravity{50, 7}};
  for (int heel = 10; heel <= 60; heel += 10) {
    SCOPED_TRACE(heel);
    const auto [want_gz, want_trim] = clipped_box_gz(heel, 7);
    const Afloat f = afloat(hull, row.volume, row.draught, heel, free);
    const double gz = f.kn - 7 * std::sin(heel * kDeg), fixed = kn(hull, row.volume, row.draught, heel) - 7 * std::sin(heel * kDeg);
    std::printf("heel %2d: GZ fixed %.4f free %.4f (solid %.4f), trim %.4f m (solid %.4f)\n", heel, fixed, gz, want_gz,
                f.trim, want_trim);
    EXPECT_NEAR(gz, want_gz, 0.005);
    EXPECT_NEAR(f.trim, want_trim, 0.05);
    if (heel >= 30) {
      EXPECT_LT(gz, fixed - 0.03) << "fixed trim overstates the lever";
    }
  }
}

// A lever that could not be worked out stops the tables, named by its heel;
// a file never holds "nan".
TEST(StabilityTables, ACellThatIsNotFiniteIsAFaultNamingItsHeel) {
  const float nan = std::nanf("");
  const std::vector<CrossPoint> kn = {{1, 1.025f, 0, 0, 0}, {1, 1.025f, 30, nan, 0}};
  EXPECT_THROW(
      {
        try {
          kn_table(kn);
        } catch (const rt::Fault& f) {
          EXPECT_STREQ(f.what(), "横傾斜 30度の KN が有限の数にならないため書き込めません (nan)");
          throw;
        }
      },
      rt::Fault);
  Stability st;
  st.heel = {0, 10};
  st.gz = {0, std::numeric_limits<float>::infinity()};
  st.trim = {0, 0};
  EXPECT_THROW(gz_table(st), rt::Fault);
}

}  // namespace
}  // namespace hullstat
