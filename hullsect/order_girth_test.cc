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
               {3, 1, 1}, {3, 0, 2},             // equal angles, the higher first
           },
           {1, 3, 2});
  ORDER_GIRTH(h.s, h.rt);
  // Points of equal angle go from the bottom up.
  EXPECT_EQ(h.points(), (std::vector<Point>{{5, 2, 3}, {4, 0, 0}, {4, 1, 1}, {4, 2, 1}, {3, 0, 2}, {3, 1, 1}}));
  EXPECT_LT(h.s.SHTA[2], h.s.SHTA[3]);
  EXPECT_LT(h.s.SHTA[3], h.s.SHTA[4]);
  EXPECT_EQ(h.s.SHTA[5], h.s.SHTA[6]);
  EXPECT_EQ(h.row(12), "ソート中       :       3        0");
}

// Where the angles all differ, the heights play no part: a section with
// tumblehome (its top point lower than the one below it along the girth)
// keeps the order of the angles.
TEST(OrderGirth, DifferentAnglesKeepTheirOrderWhateverTheHeights) {
  Harness h;
  sections(h, {{1, 2, 0.2f}, {1, 1.9f, 0.5f}, {1, 0, 0}, {1, 1, 0.6f}}, {4});
  ORDER_GIRTH(h.s, h.rt);
  EXPECT_FALSE(h.s.PROFILE[1]);
  EXPECT_EQ(h.points(), (std::vector<Point>{{1, 0, 0}, {1, 1, 0.6f}, {1, 1.9f, 0.5f}, {1, 2, 0.2f}}));
}

// A stem or stern measured on the centreline: every girth angle is 0, or 0
// to the float, and the reference point's own one PI/2, so the angles say
// nothing; the run goes from the bottom up instead, with its heights as
// measured. Half-breadths up to 1/50 of the height range (here 0.05), or
// up to 1 mm for a short run, count as the centreline.
TEST(OrderGirth, AProfileRunGoesInRisingHeight) {
  struct Case {
    const char* what;
    std::vector<Point> points;  // one section, in list order
    bool profile;
    std::vector<float> heights;  // after the stage
  };
  const Case cases[] = {
      {"on the centreline, the top first as the sort by X left it",
       {{1, 2.5f, 0}, {1, 2.2f, 0}, {1, 0, 0}, {1, 1.1f, 0}},
       true,
       {0, 1.1f, 2.2f, 2.5f}},
      {"a hundredth of a millimetre off it, as a stem taken from a grid",
       {{1, 2.2f, 1e-5f}, {1, 1.1f, 0}, {1, 0, 1e-5f}, {1, 2.5f, 1e-5f}},
       true,
       {0, 1.1f, 2.2f, 2.5f}},
      {"within 1/50 of its height range", {{1, 2.5f, 0.049f}, {1, 0, 0.049f}, {1, 1.1f, 0.01f}}, true, {0, 1.1f, 2.5f}},
      {"a short run within 1 mm", {{1, 2.49f, 0.0009f}, {1, 2.5f, 0}}, true, {2.49f, 2.5f}},
      // Sections with breadth: in girth order, whatever their heights.
      {"a little wider than 1/50", {{1, 2.5f, 0.051f}, {1, 0, 0.051f}, {1, 1.1f, 0.01f}}, false, {1.1f, 0, 2.5f}},
      {"a short run wider than 1 mm", {{1, 2.49f, 0.0011f}, {1, 2.5f, 0}}, false, {2.5f, 2.49f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    // A second section of breadth sets the reference point's height.
    std::vector<Point> points = c.points;
    points.push_back({0, 2.6f, 1});
    sections(h, points, {int(c.points.size()), 1});
    ORDER_GIRTH(h.s, h.rt);
    EXPECT_EQ(h.s.PROFILE[1], c.profile);
    std::vector<float> heights;
    for (int i = 1; i <= int(c.points.size()); ++i) heights.push_back(h.s.Y3D[i]);
    EXPECT_EQ(heights, c.heights);
  }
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
