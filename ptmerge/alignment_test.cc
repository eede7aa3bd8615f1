#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "ptmerge/stages.h"
#include "ptmerge/test_views.h"

namespace ptmerge {
namespace {

using ::testing::ThrowsMessage;
using testing::Point;
using testing::Points;
using testing::turned;
using testing::Aligner;

// A small hull-like set in millimetres: four targets first, then the hull.
const Points kTargets = {{1000, 200, 50}, {2500, 900, -600}, {3200, -300, 700}, {1800, 1100, 400}};
Points with_hull(Points targets) {
  for (int i = 0; i < 6; ++i) targets.push_back({300.0f + 600 * i, -150.0f * i, 40.0f * i - 100});
  return targets;
}

TEST(Alignment, EqualViewsShowZeroAnglesAndNothingMoves) {
  Points a = with_hull(kTargets);
  Aligner al(a, a);
  al.all();
  EXPECT_EQ(al.rt.screen().text(), "0\n0\n0\n0\n0\n");
  EXPECT_EQ(al.max_gap_to_a(), 0.0f);
}

TEST(Alignment, TurnAboutXThroughTargetZeroIsMeasuredThreeTimesAndUndone) {
  Points a = with_hull(kTargets);
  Points b = turned(a, 0, 0.2, a[0], {-120.5f, 37, 900});
  Aligner al(a, b);
  al.stages({FIND_SHIFT, SHIFT_VIEW_B, ANGLE_ABOUT_X});
  std::vector<float> x_before(al.s.X3D_B.begin(), al.s.X3D_B.end());
  al.stages({ROTATE_ABOUT_X});
  for (size_t i = 0; i < x_before.size(); ++i)
    ASSERT_EQ(std::bit_cast<uint32_t>(al.s.X3D_B[i]), std::bit_cast<uint32_t>(x_before[i])) << i;
  EXPECT_LT(al.max_gap_to_a(), 2e-3f);
  al.stages({ANGLE_ABOUT_Z, ROTATE_ABOUT_Z, ANGLE_ABOUT_Y, ROTATE_ABOUT_Y});
  std::vector<float> v = al.shown();
  ASSERT_EQ(v.size(), 5u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], 0.2f, 1e-6f) << i;
  EXPECT_NEAR(v[3], 0.0f, 1e-6f);
  EXPECT_NEAR(v[4], 0.0f, 1e-6f);
  EXPECT_LT(al.max_gap_to_a(), 2e-3f);
}

// A turn about Z or Y alone is measured by its own stage only when the
// targets are placed for it; the other stages then see no turn.
TEST(Alignment, TurnAboutZOrYAloneIsMeasuredByItsStageAndUndone) {
  struct Case {
    int axis;
    size_t shown_at;  // index of its angle among the five shown
    Points targets;
  };
  const Case cases[] = {
      {2, 3, {{1000, 200, 50}, {2500, 900, 50}, {3200, -300, 50}, {1800, 1100, 400}}},    // 1, 2 at target 0's Z
      {1, 4, {{1000, 200, 50}, {2500, 200, -600}, {3200, 200, 700}, {1800, 200, 400}}},   // 1 to 3 at its Y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    Points a = with_hull(c.targets);
    Aligner al(a, turned(a, c.axis, 0.2, a[0], {55, -31.25f, 12}));
    al.all();
    std::vector<float> v = al.shown();
    ASSERT_EQ(v.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(v[i], i == c.shown_at ? 0.2f : 0.0f, 1e-6f) << i;
    EXPECT_LT(al.max_gap_to_a(), 2e-3f);
  }
}

TEST(Alignment, TargetsInGeneralPositionLetTheXStageTakePartOfATurnAboutZ) {
  Points a = with_hull(kTargets);
  Aligner al(a, turned(a, 2, 0.2, a[0]));
  al.all();
  std::vector<float> v = al.shown();
  EXPECT_GT(std::fabs(v[2]), 0.01f);
  EXPECT_GT(al.max_gap_to_a(), 1.0f);  // the measured turns do not recover it
}

// Each rotation stage turns view B's points from index 1 on by -SITA about
// its axis through view A's target 0; point 0 stays where the shift put it.
TEST(Alignment, RotationStagesTurnBackByTheAngleAndLeavePointZero) {
  struct Case {
    rt::Stage<State> stage;
    int axis;
  };
  const Case cases[] = {{ROTATE_ABOUT_X, 0}, {ROTATE_ABOUT_Z, 2}, {ROTATE_ABOUT_Y, 1}};
  const Point a0 = {100, 200, 300}, p = {5000, -700, 1200};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    Aligner al({a0}, {p, p});
    al.s.SITA = 0.5f;
    c.stage(al.s, al.rt);
    Point want = turned({p}, c.axis, -0.5, a0)[0];
    EXPECT_NEAR(al.s.X3D_B[1], want.x, 1e-3f);
    EXPECT_NEAR(al.s.Y3D_B[1], want.y, 1e-3f);
    EXPECT_NEAR(al.s.Z3D_B[1], want.z, 1e-3f);
    EXPECT_EQ(al.s.X3D_B[0], p.x);
    EXPECT_EQ(al.s.Y3D_B[0], p.y);
    EXPECT_EQ(al.s.Z3D_B[0], p.z);
    // The X and Z turns leave view B's reference points as view B now stands.
    Point ref = {al.s.BX[1], al.s.BY[1], al.s.BZ[1]};
    Point now = c.axis == 1 ? p : Point{al.s.X3D_B[1], al.s.Y3D_B[1], al.s.Z3D_B[1]};
    EXPECT_EQ(ref.x, now.x);
    EXPECT_EQ(ref.y, now.y);
    EXPECT_EQ(ref.z, now.z);
  }
}

// Projections at right angles give a quarter turn, also when rounding puts
// the sine just beyond 1, without a division by zero or a root of a
// negative number.
TEST(Alignment, ProjectionsAtRightAnglesGiveAQuarterTurn) {
  struct Case {
    Point a1, b1;
    float angle;
  };
  const float half_pi = float(std::acos(-1.0) / 2);
  const Case cases[] = {
      {{5, 100, 0}, {5, 0, 100}, half_pi},     // sine exactly 1
      {{5, 1, 10}, {5, -10, 1}, half_pi},      // sine rounds to 1.00000012
      {{5, 1, 10}, {5, 10, -1}, -half_pi},     // and to -1.00000012
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.b1.y) + ", " + ::testing::PrintToString(c.b1.z));
    Point o = {0, 0, 0};
    Aligner al({o, c.a1, c.a1, {1, 1, 1}}, {o, c.b1, c.b1, {1, 1, 1}});
    al.stages({FIND_SHIFT, SHIFT_VIEW_B, ANGLE_ABOUT_X, ROTATE_ABOUT_X});
    EXPECT_EQ(al.shown(), (std::vector<float>{c.angle, c.angle, c.angle}));
    EXPECT_EQ(al.s.TEMP, c.angle > 0 ? 1.0f : -1.0f);
    EXPECT_TRUE(std::isfinite(al.s.Y3D_B[1]));
  }
}

// Where no angle can be measured the run ends with a fault naming the axis
// and the reference point, before anything is written.
TEST(Alignment, UnmeasurableTurnsAreFaults) {
  struct Case {
    const char* what;
    Points a, b;
    const char* fault;
  };
  Points flat = {{1000, 200, 50}, {2500, 900, 50}, {3200, 400, 50}, {1800, 1100, 400}};
  Points on_z_axis = flat;
  on_z_axis[3] = {1000, 200, 900};
  // Targets 1e17 times as far apart: the products of the coordinates pass
  // the float range, though every coordinate and length is within it.
  Points huge = kTargets;
  for (Point& p : huge) p = {p.x * 1e17f, p.y * 1e17f, p.z * 1e17f};
  Points huge_flat = flat;
  for (Point& p : huge_flat) p = {p.x * 1e17f, p.y * 1e17f, p.z * 1e17f};
  const Case cases[] = {
      {"turn of 2.5 about Z", flat, turned(flat, 2, 2.5, flat[0]),
       "Z軸まわりの回転角を求められません: 基準点3でビューAとビューBが4分の1回転より大きく違います "
       "(基準点とビューの順番を確かめてください)"},
      {"turn of -1.7 about X", kTargets, turned(kTargets, 0, -1.7, kTargets[0]),
       "X軸まわりの回転角を求められません: 基準点1でビューAとビューBが4分の1回転より大きく違います "
       "(基準点とビューの順番を確かめてください)"},
      {"target 3 above target 0", on_z_axis, on_z_axis,
       "Z軸まわりの回転角を求められません: ビューAの基準点3がビューAの基準点0を通るZ軸の上にあります"},
      {"view B's target 2 on the X axis", kTargets, {{7, 7, 7}, {8, 9, 9}, {9, 7, 7}, {8, 8, 8}},
       "X軸まわりの回転角を求められません: ビューBの基準点2がビューAの基準点0を通るX軸の上にあります"},
      // Once the sine of a quarter turn, for any turn at all.
      {"cross product beyond the float range", huge, turned(huge, 0, 0.1, huge[0]),
       "X軸まわりの回転角を求められません: 基準点1の座標が大きすぎて、途中の計算が単精度の数の範囲を超えます"},
      {"cross product beyond the float range about Z", huge_flat, turned(huge_flat, 2, 0.1, huge_flat[0]),
       "Z軸まわりの回転角を求められません: 基準点3の座標が大きすぎて、途中の計算が単精度の数の範囲を超えます"},
      // Once a length of infinity, and so a sine of 0.
      {"projection longer than the float range", {{0, 0, 0}, {1, 3e38f, 3e38f}, {1, 3e38f, 3e38f}, {1, 1, 1}},
       {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 1}},
       "X軸まわりの回転角を求められません: 基準点1の座標が大きすぎて、途中の計算が単精度の数の範囲を超えます"},
      {"view A without records", {}, kTargets,
       "ビューAの点が0点しかありません: 先頭の4点が基準点なので、4点以上が要ります"},
      {"view B of three records", kTargets, {kTargets[0], kTargets[1], kTargets[2]},
       "ビューBの点が3点しかありません: 先頭の4点が基準点なので、4点以上が要ります"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Aligner al(c.a, c.b);
    EXPECT_THAT([&] { al.all(); }, ThrowsMessage<rt::Fault>(c.fault));
  }
}

}  // namespace
}  // namespace ptmerge
