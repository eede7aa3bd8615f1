#include "hullstat/hydrostatics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/fault.h"
#include "runtime/number_text.h"
#include "runtime/records.h"

namespace hullstat {
namespace {

constexpr double kTight = 1e-12;

struct Shape {
  const char* name;
  std::vector<float> Y, Z;
  double keel, draught;
  struct {
    double area, moment, breadth, inertia, girth;
    bool wet;
  } want;
};

TEST(CutSection, AreaMomentBreadthInertiaAndGirthOfSimpleShapes) {
  const double r2 = std::sqrt(2.0);
  const Shape shapes[] = {
      // Half-breadth 1, flat bottom, vertical side, cut half-way up.
      {"box", {0, 0, 2}, {0, 1, 1}, 0, 1, {2, 1, 2, 2.0 / 3, 4, true}},
      // The same box from its bottom corner: closed along the bottom to the
      // centreline, and the bottom is wetted.
      {"box from its corner", {0, 2}, {1, 1}, 0, 1, {2, 1, 2, 2.0 / 3, 4, true}},
      // Heights above a keel that is not at 0.
      {"box above its keel", {0.5f, 0.5f, 2.5f}, {0, 1, 1}, 0.5, 1, {2, 1, 2, 2.0 / 3, 4, true}},
      // A V: area 2 × ½ 0.5², moment 2 ∫ y² dy, girth along the slope.
      {"V", {0, 1}, {0, 1}, 0, 0.5, {0.25, 1.0 / 12, 1, 1.0 / 12, r2, true}},
      {"V given from its top", {1, 0}, {1, 0}, 0, 0.5, {0.25, 1.0 / 12, 1, 1.0 / 12, r2, true}},
      // At the top point the top is the waterline, not wetted.
      {"V to its top", {0, 1}, {0, 1}, 0, 1, {1, 2.0 / 3, 2, 2.0 / 3, 2 * r2, true}},
      // Below the waterline as a whole: closed at its top, which is wetted;
      // no waterline breadth there.
      {"V under water", {0, 1}, {0, 1}, 0, 2, {1, 2.0 / 3, 0, 0, 2 * r2 + 2, true}},
      // Above the waterline: nothing immersed.
      {"V above the waterline", {0.5f, 1}, {0, 1}, 0, 0.25, {0, 0, 0, 0, 0, false}},
      // A section of no breadth (a stem) on the centreline: wetted on both
      // sides, up to the waterline.
      {"no breadth", {0, 1}, {0, 0}, 0, 0.5, {0, 0, 0, 0, 1, true}},
      // A bottom at the waterline only touches it.
      {"box on the waterline", {1, 1, 2}, {0, 1, 1}, 0, 1, {0, 0, 0, 0, 0, false}},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    const SectionCut cut = cut_section(side_outline(s.Y, s.Z, s.keel), s.draught);
    EXPECT_NEAR(cut.area, s.want.area, kTight);
    EXPECT_NEAR(cut.moment, s.want.moment, kTight);
    EXPECT_NEAR(cut.breadth, s.want.breadth, kTight);
    EXPECT_NEAR(cut.inertia, s.want.inertia, kTight);
    EXPECT_NEAR(cut.girth, s.want.girth, kTight);
    EXPECT_EQ(cut.wet, s.want.wet);
  }
}

// A section that comes in again above its bilge (a bulb) meets the
// waterline three times beside the centreline: its waterline is the two
// stretches inside it, from 0 to 1.5 and from 1.75 to 1.875.
TEST(CutSection, AWaterlineThatCrossesTheGirthSeveralTimesTakesTheStretchesInside) {
  const SectionCut cut = cut_section(side_outline({0, 2, 1, 3}, {0, 2, 1.5f, 3}, 0), 1.5);
  EXPECT_NEAR(cut.breadth, 2 * (1.5 + 0.125), kTight);
  EXPECT_NEAR(cut.inertia, 2 * (std::pow(1.5, 3) + std::pow(1.875, 3) - std::pow(1.75, 3)) / 3, kTight);
}

// Whatever the shape, the area grows with the draught at the rate of the
// waterline breadth, and its moment about the keel at draught × breadth.
TEST(CutSection, AreaAndMomentGrowAtTheRatesTheWaterlineGives) {
  const struct {
    const char* name;
    std::vector<float> Y, Z;
  } sections[] = {
      {"bulb", {0, 2, 1, 3}, {0, 2, 1.5f, 3}},
      {"round bilge", {0, 0.05f, 0.2f, 0.5f, 1, 1.6f}, {0, 0.6f, 0.85f, 0.97f, 1, 1.1f}},
      {"flat bottom off the centreline, flare", {0.1f, 0.3f, 0.8f, 1.4f}, {0.4f, 0.9f, 1.1f, 1.6f}},
  };
  const double h = 1e-6;
  for (const auto& s : sections) {
    for (double draught : {0.15, 0.45, 0.9, 1.3}) {
      SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(draught));
      const SectionCut below = cut_section(side_outline(s.Y, s.Z, 0), draught - h), above = cut_section(side_outline(s.Y, s.Z, 0), draught + h);
      const SectionCut at = cut_section(side_outline(s.Y, s.Z, 0), draught);
      EXPECT_NEAR((above.area - below.area) / (2 * h), at.breadth, 1e-6);
      EXPECT_NEAR((above.moment - below.moment) / (2 * h), draught * at.breadth, 1e-6);
    }
  }
}

TEST(LengthWeights, SimpsonOnPairsTrapezoidsWhereThePairIsTooUneven) {
  const struct {
    const char* name;
    std::vector<double> x, want;
  } cases[] = {
      {"two sections", {0, 3}, {1.5, 1.5}},
      {"equal spacing", {0, 1, 2, 3, 4}, {1.0 / 3, 4.0 / 3, 2.0 / 3, 4.0 / 3, 1.0 / 3}},
      {"a last interval left over", {0, 1, 2, 3}, {1.0 / 3, 4.0 / 3, 1.0 / 3 + 0.5, 0.5}},
      // h1 = 2 h0: the parabola would give the first section no weight.
      {"a pair too uneven", {0, 1, 3}, {0.5, 1.5, 1}},
      {"two sections at one place", {0, 0, 2}, {0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> w = length_weights(c.x);
    ASSERT_EQ(w.size(), c.want.size());
    for (size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], c.want[i], kTight) << "section " << i;
  }
}

// The sections where a measurer puts them: Simpson's rule for unequal
// spacing integrates a parabola exactly, and every weight stays positive.
TEST(LengthWeights, UnequalSpacingIntegratesAParabolaExactly) {
  const std::vector<double> x = {0.2, 0.9, 2.1, 3.0, 4.4, 5.1, 6.0};
  const std::vector<double> w = length_weights(x);
  auto f = [](double v) { return 3 - 2 * v + 0.7 * v * v; };
  auto F = [](double v) { return 3 * v - v * v + 0.7 * v * v * v / 3; };
  double sum = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    EXPECT_GT(w[i], 0);
    sum += w[i] * f(x[i]);
  }
  EXPECT_NEAR(sum, F(6.0) - F(0.2), 1e-12);
}

hull::Section box_section(float station, float keel, float half_breadth, float depth) {
  return {station, "Q", {keel, keel, keel + depth}, {0, half_breadth, half_breadth}};
}

// A box barge 10 m long, 2 m broad, its keel at height 0.3 in the file: the
// closed forms are those of a rectangular block.
hull::Offsets box_barge() {
  hull::Offsets off;
  off.SFN = "box.OFF";
  off.LALL = off.LPP = 10;
  off.BRTH = 2;
  off.DPTH = off.DRAFT = 1;
  // Fore to aft, as a file with the bow on the right holds them.
  for (float station : {10.0f, 7.0f, 5.0f, 2.5f, 0.0f}) off.sections.push_back(box_section(station, 0.3f, 1, 1));
  return off;
}

TEST(Particulars, ABoxBargeHasTheParticularsOfABlock) {
  const Hull hull = hull_of(box_barge(), "box.OFF");
  EXPECT_DOUBLE_EQ(hull.keel, double(0.3f));
  for (double T : {0.05, 0.5, 0.9}) {
    SCOPED_TRACE(T);
    const Particulars p = particulars(hull, T);
    const double L = 10, B = 2;
    EXPECT_NEAR(p.volume, L * B * T, 1e-9);
    EXPECT_NEAR(p.displacement, 1.025 * L * B * T, 1e-9);
    EXPECT_NEAR(p.displacement_fw, L * B * T, 1e-9);
    EXPECT_NEAR(p.waterplane_area, L * B, 1e-9);
    EXPECT_NEAR(p.lcb, L / 2, 1e-9);
    EXPECT_NEAR(p.lcf, L / 2, 1e-9);
    EXPECT_NEAR(p.kb, T / 2, 1e-9);
    EXPECT_NEAR(p.bmt, B * B / (12 * T), 1e-9);
    EXPECT_NEAR(p.bml, L * L / (12 * T), 1e-9);
    EXPECT_NEAR(p.kmt, T / 2 + B * B / (12 * T), 1e-9);
    EXPECT_NEAR(p.lwl, L, 1e-9);
    EXPECT_NEAR(p.bwl, B, 1e-9);
    for (double c : {p.cb, p.cm, p.cp, p.cwp}) EXPECT_NEAR(c, 1, 1e-9);
    // Bottom and sides; the ends are no sections.
    EXPECT_NEAR(p.wetted_surface, (B + 2 * T) * L, 1e-9);
    // A centimetre more draught adds L B / 100 m3; the moment to trim the
    // box 1 cm over its length is Δ · BMl / 100 L.
    EXPECT_NEAR(p.tpc, 1.025 * L * B / 100, 1e-9);
    EXPECT_NEAR(p.mct1cm, 1.025 * L * B * T * (L * L / (12 * T)) / (100 * L), 1e-9);
    EXPECT_NEAR(p.kml, T / 2 + L * L / (12 * T), 1e-9);
    EXPECT_NEAR(p.lcb_from_mid, 0, 1e-9);
    EXPECT_NEAR(p.lcf_from_mid, 0, 1e-9);
    // In fresh water, or any other.
    const Particulars fresh = particulars(hull, T, {.density = 1.0, .kg = {}});
    EXPECT_NEAR(fresh.displacement, L * B * T, 1e-9);
    EXPECT_NEAR(fresh.tpc, L * B / 100, 1e-9);
    EXPECT_NEAR(fresh.mct1cm, L * B * T * (L * L / (12 * T)) / (100 * L), 1e-9);
    EXPECT_NEAR(fresh.displacement_fw, L * B * T, 1e-9);
  }
}

// MCT 1 cm is Δ · BMl / (100 Lpp), Lpp between stations 0 and 10, even
// where the waterline is shorter: a box 5 m long between stations 2.5 and
// 7.5 of a 10 m Lpp trims a centimetre over the perpendiculars, not over
// its own length.
TEST(Particulars, MctIsTakenOverTheLengthBetweenPerpendiculars) {
  hull::Offsets off = box_barge();
  off.sections.clear();
  for (float station : {7.5f, 5.0f, 2.5f}) off.sections.push_back(box_section(station, 0.3f, 1, 1));
  const Particulars p = particulars(hull_of(off, "box.OFF"), 0.5);
  const double l = 5, B = 2, T = 0.5, Lpp = 10;
  ASSERT_NEAR(p.lwl, l, 1e-9);
  ASSERT_NEAR(p.bml, l * l / (12 * T), 1e-9);
  EXPECT_NEAR(p.mct1cm, 1.025 * l * B * T * p.bml / (100 * Lpp), 1e-9);
}

// LCB and LCF from amidships are each its own centre less Lpp / 2: a hull of
// V sections aft and box sections forward has one waterline breadth all
// along (LCF amidships) but its buoyancy forward.
TEST(Particulars, LcbAndLcfFromAmidshipsAreEachTheirOwnCentre) {
  hull::Offsets off = box_barge();
  off.sections = {box_section(10, 0, 1, 1.5f), box_section(5, 0, 1, 1.5f), {0, "Q", {0, 1.5f}, {0, 1.5f}}};
  const Particulars p = particulars(hull_of(off, "box.OFF"), 1);
  EXPECT_NEAR(p.lcf, 5, 1e-9);
  EXPECT_GT(p.lcb, 5.4);
  EXPECT_EQ(p.lcb_from_mid, double(float(p.lcb)) - 5);
  EXPECT_EQ(p.lcf_from_mid, double(float(p.lcf)) - 5);
}

// The wetted surface follows the hull's slope along the length between
// points at the same share of each section's girth: V sections whose half-
// breadth c(x) y widens along the length (c from 0.2 to 1.4 over 4 m,
// 1 m deep) have the surface 2 ∫∫ √(1 + c² + c'² y²) dy dx, here reckoned
// on a fine grid. Points spread unevenly, and more on some sections than on
// others, change nothing: the share is of the girth, not of the points.
TEST(Particulars, TheWettedSurfaceFollowsTheSlopeAtTheSameShareOfTheGirth) {
  const double L = 4, T = 1, c0 = 0.2, slope = 0.3;
  auto c_at = [&](double x) { return c0 + slope * x; };
  double exact = 0;
  const int nx = 400, ny = 400;
  for (int i = 0; i <= nx; ++i) {
    const double x = L * i / nx, wx = (i == 0 || i == nx) ? 1 : (i % 2 ? 4 : 2);
    double across = 0;
    for (int j = 0; j <= ny; ++j) {
      const double y = T * j / ny, wy = (j == 0 || j == ny) ? 1 : (j % 2 ? 4 : 2);
      across += wy * std::sqrt(1 + c_at(x) * c_at(x) + slope * slope * y * y);
    }
    exact += wx * across * T / (3 * ny);
  }
  exact *= 2 * L / (3 * nx);
  for (bool uneven : {false, true}) {
    SCOPED_TRACE(uneven ? "points spread unevenly" : "points evenly");
    hull::Offsets off = box_barge();
    off.LALL = off.LPP = float(L);
    off.DPTH = off.DRAFT = float(T);
    off.sections.clear();
    for (int s = 0; s <= 10; ++s) {
      const double x = L * s / 10;
      hull::Section sec{float(s), "Q", {}, {}};
      const int points = uneven && s % 2 ? 97 : 65;
      for (int k = 0; k < points; ++k) {
        double u = double(k) / (points - 1);
        if (uneven) u = u * u;
        sec.Y3D.push_back(float(T * u));
        sec.Z3D.push_back(float(c_at(x) * T * u));
      }
      off.sections.push_back(sec);
    }
    const Particulars p = particulars(hull_of(off, "v.OFF"), T);
    EXPECT_NEAR(p.wetted_surface, exact, 2e-5 * exact);
  }
}

// The sections stand where their station values put them, in whatever
// order the file gives them: a barge tapering in plan from 2 m at station 0
// to 1 m at station 10 has its centres of buoyancy and flotation at the
// centroid of that trapezoid, aft of the middle.
TEST(Particulars, PositionsAreMeasuredFromStationZeroWhateverTheFilesOrder) {
  hull::Offsets off = box_barge();
  off.sections = {box_section(10, 0, 0.5f, 1), box_section(0, 0, 1, 1), box_section(5, 0, 0.75f, 1)};
  const double T = 0.5;
  const Particulars p = particulars(hull_of(off, "taper.OFF"), T);
  const double area = 10 * (2 + 1) / 2.0, centroid = 10 * (2 + 2 * 1) / (3.0 * (2 + 1));
  // About station 0, of the breadth 2 − x/10: 2000/3 − 10000/40.
  const double inertia = 2000.0 / 3 - 250 - area * centroid * centroid;
  EXPECT_NEAR(p.waterplane_area, area, 1e-9);
  EXPECT_NEAR(p.volume, area * T, 1e-9);
  EXPECT_NEAR(p.lcf, centroid, 1e-9);
  EXPECT_NEAR(p.lcb, centroid, 1e-9);
  EXPECT_NEAR(p.lcb_from_mid, centroid - 5, 1e-6);
  EXPECT_NEAR(p.lcf_from_mid, centroid - 5, 1e-6);
  EXPECT_NEAR(p.bml, inertia / (area * T), 1e-9);
  EXPECT_NEAR(p.bwl, 2, 1e-9);
  EXPECT_NEAR(p.cm, 1, 1e-9);
  EXPECT_NEAR(p.cb, area * T / (10 * 2 * T), 1e-9);
}

// Where the end sections sit higher than the rest, the waterline ends
// between them and their neighbours, where the line through the two lowest
// points meets it; once they are in the water, at them.
TEST(Particulars, TheWaterlineEndsWhereTheKeelRisesThroughItBetweenSections) {
  hull::Offsets off = box_barge();  // stations 10, 7, 5, 2.5, 0
  off.sections.front() = box_section(10, 0.7f, 1, 0.6f);
  off.sections.back() = box_section(0, 0.7f, 1, 0.6f);
  const Hull hull = hull_of(off, "raised.OFF");
  EXPECT_NEAR(particulars(hull, 0.1).lwl, (7 + 3 * 0.25) - (2.5 - 2.5 * 0.25), 1e-6);
  EXPECT_NEAR(particulars(hull, 0.6).lwl, 10, 1e-9);
}

// A wet section with a stern overhang aft of it, 0.5 m aft and 0.9 m up
// (a rise steeper than its run): a transom, where the waterline and the
// integrals end. A counter stern rising gently (the test above) is
// interpolated.
TEST(Particulars, AWetTransomEndsTheWaterlineAtItself) {
  hull::Offsets off = box_barge();
  off.sections = {box_section(10, 0, 1, 1), box_section(7.5f, 0, 1, 1), box_section(5, 0, 1, 1),
                  box_section(2.5f, 0, 1, 1), {2, "Q", {0.9f, 0.9f, 1}, {0, 1, 1}}};
  const Particulars p = particulars(hull_of(off, "transom.OFF"), 0.5);
  EXPECT_NEAR(p.lwl, 7.5, 1e-9);
  EXPECT_NEAR(p.volume, 7.5 * 2 * 0.5, 1e-9);
  EXPECT_NEAR(p.waterplane_area, 7.5 * 2, 1e-9);
  EXPECT_NEAR(p.lcb, 2.5 + 7.5 / 2, 1e-9);
  for (double c : {p.cb, p.cm, p.cp, p.cwp}) EXPECT_NEAR(c, 1, 1e-9);
}

// A box barge whose middle section has a fin below its bottom (a V 0.5 m
// deep, 0.2 m broad where it meets the hull): the keel is the fin's, and up
// to the bottom of the box only the fin is wet. The waterline then runs
// between the points where the fin's edge meets it on the way to the
// sections beside it, and so do the integrals: every coefficient stays
// within (0, 1]. At 0.1 m the fin is a V of breadth 0.04 m in a waterline
// 1 m long, integrated by Simpson's rule over its three points.
TEST(Particulars, AFinBelowTheRestGivesCoefficientsOnItsOwnWaterline) {
  hull::Offsets off = box_barge();
  off.sections = {box_section(10, 0.5f, 1, 1), box_section(7.5f, 0.5f, 1, 1),
                  {5, "M", {0, 0.5f, 0.5f, 1.5f}, {0, 0.1f, 1, 1}}, box_section(2.5f, 0.5f, 1, 1),
                  box_section(0, 0.5f, 1, 1)};
  const Hull hull = hull_of(off, "fin.OFF");
  const Particulars low = particulars(hull, 0.1);
  EXPECT_NEAR(low.lwl, 1, 1e-6);
  EXPECT_NEAR(low.bwl, 0.04, 1e-6);
  EXPECT_NEAR(low.waterplane_area, 2.0 / 3 * 0.04, 1e-6);
  EXPECT_NEAR(low.volume, 2.0 / 3 * 0.002, 1e-6);
  EXPECT_NEAR(low.cb, 1.0 / 3, 1e-6);
  EXPECT_NEAR(low.cm, 0.5, 1e-6);
  EXPECT_NEAR(low.cwp, 2.0 / 3, 1e-6);
  for (double T : {0.01, 0.25, 0.45, 0.5, 0.55, 0.8, 1.2, 1.5}) {
    SCOPED_TRACE(T);
    const Particulars p = particulars(hull, T);
    for (double c : {p.cb, p.cm, p.cp, p.cwp}) {
      EXPECT_GT(c, 0);
      EXPECT_LE(float(c), 1);
    }
    EXPECT_LE(p.waterplane_area, p.lwl * p.bwl * (1 + 1e-12));
  }
}

// Cb and Cm are taken on the largest breadth under the waterline: a prism of
// sections wider below the waterline than at it (a diamond widest 1 m above
// its keel, a circle of radius 5 m at 9 m) has Cb = Cm = the immersed area
// over that breadth and the draught, within (0, 1], where the waterline
// breadth gave Cb 3.69 and 1.07 and a refusal.
TEST(Particulars, CoefficientsOfTumblehomeAreTakenOnTheLargestImmersedBreadth) {
  std::vector<float> circle_y, circle_z;
  for (int k = 0; k <= 180; ++k) {
    const double a = k * 3.14159265358979323846 / 180;
    circle_y.push_back(float(5 - 5 * std::cos(a)));
    circle_z.push_back(float(5 * std::sin(a)));
  }
  // The immersed part of the circle's polygon at 9 m, both sides, by the
  // shoelace formula over its corners under the waterline.
  double circle_area = 0;
  for (int k = 0; k < 180; ++k) {
    const double y0 = circle_y[size_t(k)], z0 = circle_z[size_t(k)];
    double y1 = circle_y[size_t(k + 1)], z1 = circle_z[size_t(k + 1)];
    if (y0 >= 9) break;
    if (y1 > 9) {
      z1 = z0 + (9 - y0) / (y1 - y0) * (z1 - z0);
      y1 = 9;
    }
    circle_area += z0 * y1 - z1 * y0;
    if (y1 == 9) circle_area += z1 * 9;  // along the waterline to the centreline
  }
  // One side: (0,0) (2,1) (0.29,1.9) (0,1.9), twice 2.0305.
  const struct {
    const char* name;
    std::vector<float> Y, Z;
    double draught, area, breadth;
  } shapes[] = {
      {"diamond", {0, 1, 2}, {0, 2, 0.1f}, 1.9, 4.061, 4},
      {"circle", circle_y, circle_z, 9, circle_area, 10},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    hull::Offsets off = box_barge();
    off.DPTH = 10;
    for (hull::Section& s : off.sections) s = {s.CSD, "Q", shape.Y, shape.Z};
    const Particulars p = particulars(hull_of(off, "round.OFF"), shape.draught);
    const double coefficient = shape.area / (shape.breadth * shape.draught);
    EXPECT_LT(coefficient, 1);
    EXPECT_NEAR(p.cm, coefficient, 1e-6);
    EXPECT_NEAR(p.cb, coefficient, 1e-6);
    EXPECT_NEAR(p.cp, 1, 1e-9);
    EXPECT_NEAR(p.cwp, 1, 1e-9);
  }
}

// A keel fin of no breadth 0.7 m below the box's bottom (the sections run
// from its tip down the centreline): measured from the lowest point every
// figure shifts with it; from a baseline 0.7 m up, at the bottom, they are
// the box's again. A baseline below the lowest point or at the lowest top
// of the sections is a fault.
TEST(Particulars, ABaselineAboveTheLowestPointIsWhatHeightsAreMeasuredFrom) {
  hull::Offsets fin = box_barge();  // the bottom at 0.3
  for (hull::Section& s : fin.sections) s = {s.CSD, "Q", {-0.4f, 0.3f, 0.3f, 1.3f}, {0, 0, 1, 1}};
  const Hull box = hull_of(box_barge(), "box.OFF"), finned = hull_of(fin, "fin.OFF", 0.7f);
  EXPECT_NEAR(finned.base, double(0.7f), 1e-12);
  EXPECT_NEAR(finned.bottom[0], -double(0.7f), 1e-7);
  for (double T : {0.05, 0.5, 0.9}) {
    SCOPED_TRACE(T);
    const Particulars want = particulars(box, T), got = particulars(finned, T);
    for (double Particulars::*value : {&Particulars::volume, &Particulars::kb, &Particulars::kmt, &Particulars::bml,
                                       &Particulars::lwl, &Particulars::cb, &Particulars::cm, &Particulars::cwp})
      EXPECT_NEAR(got.*value, want.*value, 1e-6 * (1 + want.*value));  // 0.7f is not 0.3f + 0.4f
  }
  // From the fin's tip, the same waterline is 0.7 m higher and Cb far from 1.
  const Particulars low = particulars(hull_of(fin, "fin.OFF"), 0.5 + double(0.7f));
  EXPECT_NEAR(low.volume, 10 * 2 * 0.5, 1e-6);
  EXPECT_NEAR(low.kb, 0.7 + 0.25, 1e-6);
  EXPECT_NEAR(low.cb, 0.5 / 1.2, 1e-6);
  const std::string reach = rt::number_text(float(double(1.3f) + double(0.4f)));
  for (float base : {-0.1f, 1.7f, 2.0f})
    EXPECT_THAT([&] { hull_of(fin, "fin.OFF", base); },
                ::testing::ThrowsMessage<rt::Fault>(::testing::AllOf(
                    ::testing::StartsWith("基線の高さ " + rt::number_text(base) + " m は使えません"),
                    ::testing::HasSubstr("すべての断面が届く " + reach + " m 未満の高さを指定してください"))));
}

// A keel fin 0.2 m broad and 0.4 m deep under the box, from a baseline at
// the box's bottom: the fin displaces at every draught, so Cb = Cm =
// 1 + 0.04 / T, far above 1 at shallow draughts, and that is the hull, not
// a fault of the file. A fin of no breadth hangs no volume below the
// baseline, and there the coefficients stay within (0, 1].
TEST(Particulars, AFinBelowTheBaselineGivesCoefficientsAboveOne) {
  hull::Offsets fin = box_barge();  // the bottom at 0.3
  for (hull::Section& s : fin.sections) s = {s.CSD, "Q", {-0.1f, -0.1f, 0.3f, 0.3f, 1.3f}, {0, 0.1f, 0.1f, 1, 1}};
  const Hull hull = hull_of(fin, "fin.OFF", 0.4f);
  EXPECT_TRUE(hull.below_base);
  const double fin_area = 0.2 * (double(0.3f) - double(-0.1f));
  for (double T : {0.02, 0.05, 0.2, 0.5, 0.9}) {
    SCOPED_TRACE(T);
    const Particulars p = particulars(hull, T);
    const double coefficient = (2 * T + fin_area) / (2 * T);
    EXPECT_NEAR(p.volume, 10 * (2 * T + fin_area), 1e-6);
    EXPECT_NEAR(p.kb, (T * T - fin_area * 0.2) / (2 * T + fin_area), 1e-6);
    EXPECT_NEAR(p.cb, coefficient, 1e-6);
    EXPECT_NEAR(p.cm, coefficient, 1e-6);
    EXPECT_NEAR(p.cp, 1, 1e-9);
    EXPECT_NEAR(p.cwp, 1, 1e-9);
  }
  hull::Offsets blade = box_barge();
  for (hull::Section& s : blade.sections) s = {s.CSD, "Q", {-0.1f, 0.3f, 0.3f, 1.3f}, {0, 0, 1, 1}};
  EXPECT_FALSE(hull_of(blade, "fin.OFF", 0.4f).below_base);
  EXPECT_FALSE(hull_of(fin, "fin.OFF").below_base);
}

// A box at a trim t by the stern, the draught T at amidships: the volume is
// the even keel's, and the centre of buoyancy moves aft by t L / 12 T (the
// areas grow linearly aft); each section against its own draught is full.
TEST(Particulars, ABoxAtATrimHasTheClosedFormsOfAWedgedBlock) {
  const Hull hull = hull_of(box_barge(), "box.OFF");
  const double L = 10, B = 2;
  const struct {
    double T, t;
  } cases[] = {{0.5, 0.2}, {0.5, -0.3}, {0.3, 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    const Particulars p = particulars(hull, c.T, {.density = 1.025, .kg = {}, .trim = c.t});
    EXPECT_EQ(p.trim, c.t);
    EXPECT_NEAR(p.volume, L * B * c.T, 1e-6);
    EXPECT_NEAR(p.lcb - L / 2, -c.t * L / (12 * c.T), 1e-6);
    EXPECT_NEAR(p.lcf, L / 2, 1e-9);
    EXPECT_NEAR(p.waterplane_area, L * B, 1e-9);
    EXPECT_NEAR(p.lwl, L, 1e-9);
    for (double coefficient : {p.cb, p.cm, p.cp, p.cwp}) EXPECT_NEAR(coefficient, 1, 1e-9);
  }
  // Trimmed so far that the bow rises out of the water: the waterline ends
  // where the bottom rises through it, 0.25 of the length short of the bow.
  const Particulars bow_out = particulars(hull, 0.25, {.density = 1.025, .kg = {}, .trim = 1});
  EXPECT_NEAR(bow_out.lwl, 7.5, 1e-9);
  EXPECT_NEAR(bow_out.volume, B * 0.75 * 7.5 / 2, 1e-6);
  EXPECT_NEAR(bow_out.cb, 1, 1e-9);
}

// MCT 1 cm is Δ GMl / 100 Lpp: with KG known GMl = KMl − KG, without it
// GMl is taken as BMl.
TEST(Particulars, MctOneCentimetreTakesGmlWhenKgIsKnown) {
  const Hull hull = hull_of(box_barge(), "box.OFF");
  const double L = 10, B = 2, T = 0.5, kg = 0.8;
  const Particulars bare = particulars(hull, T), loaded = particulars(hull, T, {.density = 1.025, .kg = kg});
  EXPECT_NEAR(bare.mct1cm, 1.025 * L * B * T * (L * L / (12 * T)) / (100 * L), 1e-9);
  EXPECT_NEAR(loaded.mct1cm, 1.025 * L * B * T * (T / 2 + L * L / (12 * T) - kg) / (100 * L), 1e-9);
}

// The draught asked for against the file: its depth, the lowest top of its
// sections and the step of its heights (2^-23 m at a largest height of 1 m).
TEST(TakeDraught, TakesADraughtWithinTheHullAndSaysWhyNot) {
  hull::Offsets off = box_barge();  // the keel at 0.3, the tops at 1.3
  off.sections[1].Y3D.back() = 1.1f;    // station 7 ends 0.8 above the keel
  const Hull hull = hull_of(off, "box.OFF");
  const double step = std::ldexp(1.0, -23);
  EXPECT_DOUBLE_EQ(hull.resolution, step);
  EXPECT_NEAR(hull.reach, 0.8, 1e-7);
  const struct {
    float depth, asked;
    double at;
    const char* refusal;
  } cases[] = {
      {1, 0.5f, 0.5f, ""},
      {1, 0.8f, hull.reach, ""},
      // The reach as shown, and one step above it.
      {1, float(hull.reach + step), hull.reach, ""},
      {1, 0.80001f, 0, "喫水 0.80001 m は断面 2 (断面位置 7) の上端より上です: すべての断面が届く喫水は 0.8 m までです"},
      // Above the depth too: the section is what limits the draught.
      {1, 1.2f, 0, "喫水 1.2 m は断面 2 (断面位置 7) の上端より上です: すべての断面が届く喫水は 0.8 m までです"},
      {0.5f, std::nextafter(0.5f, 1.0f), 0.5f, ""},
      {0.5f, 0.5001f, 0, "喫水 0.5001 m は計算できません: 0 より大きく、深さ 0.5 m 以下の喫水を指定してください"},
      {1, 0, 0, "喫水 0 m は計算できません: 0 より大きく、深さ 1 m 以下の喫水を指定してください"},
      {1, -0.2f, 0, "喫水 -0.2 m は計算できません: 0 より大きく、深さ 1 m 以下の喫水を指定してください"},
      {1, 1e-9f, 0,
       "喫水 1e-09 m は、高さの刻みが 1.1920929e-07 m のこのファイルには小さすぎます: 1.1920929e-06 m "
       "以上の喫水を指定してください"},
      {1, float(10 * step), 10 * step, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    const Draught d = take_draught(hull, c.depth, c.asked);
    EXPECT_EQ(d.refusal, c.refusal);
    if (d.refusal.empty()) {
      EXPECT_DOUBLE_EQ(d.at, c.at);
    }
  }
}

TEST(Particulars, NoHullBelowTheWaterlineIsAFault) {
  // Every section on the centreline: no breadth anywhere.
  hull::Offsets flat = box_barge();
  for (hull::Section& s : flat.sections) s.Z3D.assign(s.Z3D.size(), 0.0f);
  // Every section below the waterline, closed at its top: no waterplane.
  hull::Offsets under = box_barge();
  for (hull::Section& s : under.sections) s = box_section(s.CSD, 0, 1, 0.05f);
  for (const auto& named : {std::pair{"flat", flat}, std::pair{"under water", under}}) {
    SCOPED_TRACE(named.first);
    EXPECT_THAT([&] { particulars(hull_of(named.second, "x.OFF"), 0.1); },
                ::testing::ThrowsMessage<rt::Fault>("x.OFF: 喫水 0.1 m の水面下に、排水量を計算できるだけの断面がありません"));
  }
}

}  // namespace
}  // namespace hullstat
