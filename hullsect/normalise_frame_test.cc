/*
 * Runs NORMALISE_FRAME on short lists and compares points, ranges and the TEST4.dat text with
 * expected values, down to one point and none.
 */
#include <gtest/gtest.h>

#include "hullsect/stages.h"
#include "hullsect/test_support.h"

namespace hullsect {
namespace {

TEST(NormaliseFrame, ReversesXShiftsToTheOriginAndWritesTest4) {
  Harness h;
  h.points({{1, 2, 3}, {4, -1, 5}});
  NORMALISE_FRAME(h.s, h.rt);
  EXPECT_EQ(h.points(), (std::vector<Point>{{3, 3, 0}, {0, 0, 2}}));
  EXPECT_EQ(h.s.X_RANGE, 3);
  EXPECT_EQ(h.s.Y_RANGE, 3);
  EXPECT_EQ(h.s.Z_RANGE, 2);
  // Extremes are taken after X is negated but before the shift: X 1 and 4 become -1 and -4, so the
  // maximum is -1, the minimum -4 and the range 3.
  EXPECT_EQ(h.disk.files["TEST4.dat"], "3,3,2\n-1,2,5\n-4,-1,3\n2\n3,3,0\n0,0,2\n");
  EXPECT_EQ(h.rt.screen().text(), "");
}

TEST(NormaliseFrame, ExtremesLandExactlyOnZeroAndTheRange) {
  // Values whose differences round: the point that held a maximum still
  // holds exactly the range, and X falls from X_RANGE to 0 along the list.
  Harness h;
  h.points({{-0.3f, 0.1f, 0.7f}, {0.1f, 1e-8f, 0.2f}, {0.7f, 0.3000001f, 0.3f}, {1.1f, 0.2f, 0.1f}});
  NORMALISE_FRAME(h.s, h.rt);
  EXPECT_EQ(h.s.X3D[1], h.s.X_RANGE);
  EXPECT_EQ(h.s.X3D[4], 0);
  EXPECT_EQ(h.s.Y3D[3], h.s.Y_RANGE);
  EXPECT_EQ(h.s.Y3D[2], 0);
  EXPECT_EQ(h.s.Z3D[1], h.s.Z_RANGE);
  EXPECT_EQ(h.s.Z3D[4], 0);
  // Negated, the end points are 0.3 and -1.1, so the range is their sum, rounded to float once.
  EXPECT_EQ(h.s.X_RANGE, float(double(0.3f) + double(1.1f)));
  for (int i = 1; i <= 4; ++i) {
    EXPECT_GE(h.s.Y3D[i], 0);
    EXPECT_LE(h.s.Y3D[i], h.s.Y_RANGE);
  }
}

TEST(NormaliseFrame, OnePointAndSharedValuesGiveRangesOfZero) {
  Harness one;
  one.points({{2, -3, 4}});
  NORMALISE_FRAME(one.s, one.rt);
  EXPECT_EQ(one.points(), (std::vector<Point>{{0, 0, 0}}));
  EXPECT_EQ(one.disk.files["TEST4.dat"], "0,0,0\n-2,-3,4\n-2,-3,4\n1\n0,0,0\n");

  Harness flat;
  flat.points({{1, 5, 2}, {2, 5, 3}});
  NORMALISE_FRAME(flat.s, flat.rt);
  EXPECT_EQ(flat.s.Y_RANGE, 0);
  EXPECT_EQ(flat.s.Y3D[1], 0);
  EXPECT_EQ(flat.s.Y3D[2], 0);
}

TEST(NormaliseFrame, EmptyListWritesZerosForPointOne) {
  Harness h;
  NORMALISE_FRAME(h.s, h.rt);
  // The count is 0, yet one point record follows: counted_loop runs its body once even from 1 to
  // 0, so point 1, still zero, is written.
  EXPECT_EQ(h.disk.files["TEST4.dat"], "0,0,0\n0,0,0\n0,0,0\n0\n0,0,0\n");
  EXPECT_EQ(h.s.X_RANGE, 0);
}

}  // namespace
}  // namespace hullsect
