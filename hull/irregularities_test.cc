#include "hull/irregularities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace hull {
namespace {

// A round-bilged section of 21 points, keel to deck: a quarter circle of
// 1 m radius from the keel (0, 0) to the side at (1, 1), then straight up
// to the deck at 2 m.
Section round_bilge(float CSD) {
  Section sec{CSD, "Q", {}, {}};
  for (int k = 0; k <= 14; ++k) {
    const double a = k / 14.0 * std::acos(0.0);  // test-only: the shape needs no exact bits
    sec.Y3D.push_back(float(1 - std::cos(a)));
    sec.Z3D.push_back(float(std::sin(a)));
  }
  for (int k = 1; k <= 6; ++k) {
    sec.Y3D.push_back(float(1 + k / 6.0));
    sec.Z3D.push_back(1);
  }
  return sec;
}

Offsets hull_at(const std::vector<float>& stations) {
  Offsets off{"h.OFF", 10, 10, 2, 2, 2, {}};
  for (float st : stations) off.sections.push_back(round_bilge(st));
  return off;
}

TEST(Irregularities, AStationGapOfMoreThanTwiceTheUsualSpacing) {
  struct Case {
    std::vector<float> stations;  // in file order
    std::vector<std::pair<float, float>> gaps;
  };
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5}, {}},
      // One station missing: 3 to 5 is twice the spacing, not more.
      {{0, 1, 2, 3, 5, 6}, {}},
      {{6.5f, 5.5f, 3, 2, 1, 0}, {{3, 5.5f}}},  // bow on the right: the file's stations fall
      // Closer stations at the ends, as lines plans take them, are no gap.
      {{0, 0.5f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9.5f, 10}, {}},
      // Two sections at one station count once.
      {{0, 1, 1, 2, 3, 6}, {{3, 6}}},
      // Three stations give two spacings and no usual one.
      {{0, 1, 5}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.stations));
    const Irregularities found = irregularities(hull_at(c.stations));
    std::vector<std::pair<float, float>> gaps;
    for (const StationGap& gap : found.gaps) gaps.push_back({gap.from, gap.to});
    EXPECT_EQ(gaps, c.gaps);
    EXPECT_TRUE(found.off_curve.empty());
  }
}

// The round bilge with one point moved out along its normal. Its size is
// 2 m (the height), so 100 mm is far.
TEST(Irregularities, APointFarFromTheCurveThroughItsNeighbours) {
  struct Case {
    const char* what;
    size_t point;
    double out;  // m along the outward normal
    bool named;
  };
  const Case cases[] = {
      {"250 mm off on the bilge", 7, 0.25, true},
      {"250 mm off on the straight side", 17, 0.25, true},
      {"the second point, judged by the parabola through three", 1, 0.25, true},
      {"60 mm off: not far for a section 2 m high", 7, 0.06, false},
      {"the keel point, with neighbours on one side only", 0, 0.25, false},
      // Its neighbours' curves pass through it, and still close to them.
      {"600 mm off", 9, 0.6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Offsets off = hull_at({0, 1, 2, 3, 4});
    Section& sec = off.sections[2];
    const size_t i = c.point;
    const double dz = sec.Z3D[i + 1] - double(sec.Z3D[i - (i > 0)]), dy = sec.Y3D[i + 1] - double(sec.Y3D[i - (i > 0)]);
    const double length = std::sqrt(dz * dz + dy * dy);
    sec.Z3D[i] = float(sec.Z3D[i] + c.out * dy / length);
    sec.Y3D[i] = float(sec.Y3D[i] - c.out * dz / length);
    const Irregularities found = irregularities(off);
    EXPECT_TRUE(found.gaps.empty());
    if (!c.named) {
      EXPECT_TRUE(found.off_curve.empty());
      continue;
    }
    // Only the point itself.
    ASSERT_EQ(found.off_curve.size(), 1u);
    EXPECT_EQ(found.off_curve[0].section, 2u);
    EXPECT_EQ(found.off_curve[0].point, i);
    EXPECT_NEAR(found.off_curve[0].distance, c.out, 0.05 * c.out);
    EXPECT_NEAR(found.off_curve[0].limit, 0.1, 0.02);  // 1/20 of the height, 2 m or a little more
  }
}

// Measuring noise of a few millimetres on every point: nothing is far,
// and a point out of line is still found above it.
TEST(Irregularities, NoiseIsNoIrregularity) {
  Offsets off = hull_at({0, 1, 2, 3, 4});
  unsigned state = 12345;
  auto noise = [&] {
    state = state * 1103515245u + 12345u;
    return (double((state >> 8) % 1000) / 1000 - 0.5) * 0.006;  // ±3 mm
  };
  for (Section& sec : off.sections)
    for (size_t k = 0; k < sec.Y3D.size(); ++k) {
      sec.Y3D[k] = float(sec.Y3D[k] + noise());
      sec.Z3D[k] = float(sec.Z3D[k] + noise());
    }
  EXPECT_TRUE(irregularities(off).off_curve.empty());
  off.sections[4].Z3D[10] = float(off.sections[4].Z3D[10] + 0.25);
  const Irregularities found = irregularities(off);
  ASSERT_EQ(found.off_curve.size(), 1u);
  EXPECT_EQ(found.off_curve[0].section, 4u);
  EXPECT_EQ(found.off_curve[0].point, 10u);
}

TEST(Irregularities, TheNotesNameStationsSectionsAndPoints) {
  Offsets off = hull_at({0, 1, 2, 3, 5.5f, 6.5f});
  off.LPP = 4;
  off.sections[1].Z3D[7] = float(off.sections[1].Z3D[7] + 0.25);
  EXPECT_EQ(irregularity_notes(off, irregularities(off)),
            (std::vector<std::string>{
                "断面位置 3 と 5.5 の間が 2.5 (1000 mm) あいています (ふつうの間隔 1 の2倍を超えます): "
                "測っていない断面はありませんか",
                "断面 2 (断面位置 1) の 8 番目の点は、前後の点を通る曲線から 194.2 mm 離れています "
                "(この断面では 100 mm を超えると離れすぎ): 測り違いではありませんか",
            }));
  EXPECT_TRUE(irregularity_notes(hull_at({0, 1, 2, 3}), irregularities(hull_at({0, 1, 2, 3}))).empty());
}

}  // namespace
}  // namespace hull
