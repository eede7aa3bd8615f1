#include <gtest/gtest.h>

#include <algorithm>

#include "hullsect/stages.h"
#include "hullsect/test_support.h"

namespace hullsect {
namespace {

// Points in sections of the given sizes, one after the other.
void sections(Harness& h, const std::vector<Point>& points, const std::vector<int>& sizes) {
  h.points(points);
  float y_max = 0;
  for (const Point& p : points) y_max = std::max(y_max, p[1]);
  h.s.Y_RANGE = y_max;
  h.s.NUM_SS = static_cast<int>(sizes.size());
  int first = 1;
  for (int j = 1; j <= h.s.NUM_SS; ++j) {
    h.s.SN[j] = first;
    h.s.G_NUM[j] = sizes[j - 1];
    first += sizes[j - 1];
  }
}

TEST(OrderGirth, AnglesFromTheHighestPointOnTheCentreline) {
  Harness h;
  sections(h,
           {
               {1, 2, 0},  // the reference point itself: the top of the girth
               {1, 0, 0},  // straight below it: 0
               {1, 2, 1},  // level with it: PI/2
               {1, 1, 1},  // 1 below and 1 beside: PI/4
               {1, 0, 1},  // cosine 0.8944272
           },
           {5});
  ORDER_GIRTH(h.s, h.rt);
  EXPECT_EQ(h.s.Y0, 2);
  EXPECT_EQ(h.s.Z0, 0);
  // Girth order; the two points at PI/2 keep their order.
  EXPECT_EQ(h.points(), (std::vector<Point>{{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 2, 0}, {1, 2, 1}}));
  // The arc-tangent form with PI/2 from the float PI: acos would give
  // 0x1.921fb6p-1 and 0x1.dac672p-2 for the second and third.
  const std::vector<float> angles = {0, 0x1.dac674p-2f, 0x1.921fb8p-1f, 1.57079637f, 1.57079637f};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(h.s.SHTA[i], angles[i - 1]) << i;
  EXPECT_EQ(h.row(12), "ソート中       :       1        0");
}

TEST(OrderGirth, SortsEachSectionOnItsOwnAndShowsEveryPass) {
  Harness h;
  sections(h,
           {
               {5, 2, 3},                        // a section of one point
               {4, 2, 1}, {4, 1, 1}, {4, 0, 0},  // falling angles
               {3, 1, 1}, {3, 0, 2},             // equal angles
           },
           {1, 3, 2});
  ORDER_GIRTH(h.s, h.rt);
  EXPECT_EQ(h.points(), (std::vector<Point>{{5, 2, 3}, {4, 0, 0}, {4, 1, 1}, {4, 2, 1}, {3, 1, 1}, {3, 0, 2}}));
  EXPECT_LT(h.s.SHTA[2], h.s.SHTA[3]);
  EXPECT_LT(h.s.SHTA[3], h.s.SHTA[4]);
  EXPECT_EQ(h.s.SHTA[5], h.s.SHTA[6]);
  EXPECT_EQ(h.row(12), "ソート中       :       3        0");
}

TEST(OrderGirth, EmptyListPutsTheZeroPointAtTheTop) {
  Harness h;
  h.s.NUM_SS = 1;
  h.s.SN[1] = 1;
  h.s.G_NUM[1] = 1;
  ORDER_GIRTH(h.s, h.rt);
  EXPECT_EQ(h.s.SHTA[1], 1.57079637f);
  EXPECT_EQ(h.row(12), "ソート中       :       1        0");
}

}  // namespace
}  // namespace hullsect
