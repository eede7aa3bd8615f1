#include "hull/outline.h"

#include <gtest/gtest.h>

namespace hull {
namespace {

// The transom rule between a wet section and a dry one beside it, either
// way along the length, at the waterline 0.5 m up.
TEST(TransomRule, ASteepRiseWhereTheWaterlineWouldCloseBluntly) {
  struct Case {
    const char* what;
    Station wet, dry;
    bool transom;
    double closing;
  } cases[] = {
      // The bottom rises 0.9 over 0.5: the waterline would close 0.28 m
      // beyond, within its half-breadth of 1.
      {"an overhang beyond a broad section", {2.5, 0, 2, true}, {2, 0.9, 0, false}, true, 2.5 - 0.5 * 0.5 / 0.9},
      {"the same towards the other end", {7.5, 0, 2, true}, {8, 0.9, 0, false}, true, 7.5 + 0.5 * 0.5 / 0.9},
      // A rise of 0.9 over 1 is a counter rising gently: closed.
      {"a gentle rise", {2.5, 0, 2, true}, {1.5, 0.9, 0, false}, false, 2.5 - 0.5 / 0.9},
      // Steep, but the section is narrow: the waterline closes finely, on
      // the stem.
      {"a steep rise at a fine section", {2.5, 0, 0.2, true}, {2, 0.9, 0, false}, false, 2.5 - 0.5 * 0.5 / 0.9},
      {"a rise just as steep as its run", {2.5, 0, 2, true}, {2, 0.5, 0, false}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ends_at_transom(c.wet, c.dry, 0.5), c.transom);
    EXPECT_NEAR(closing_x(c.wet, c.dry, 0.5), c.closing, 1e-12);
  }
}

TEST(OnCentreline, ASectionWhoseHalfBreadthsAreAHundredthOfItsHeightOrLess) {
  struct Case {
    const char* what;
    Section sec;
    bool on;
  } cases[] = {
      {"a stem on the centreline", {0, "Q", {0, 1, 2.6f}, {0, 0, 0}}, true},
      {"a stem measured with a millimetre of noise", {0, "Q", {0, 1, 2.6f}, {0.001f, -0.001f, 0.00001f}}, true},
      {"a hundredth of its height exactly", {0, "Q", {0, 1}, {0.01f, 0}}, true},
      {"a fine section", {0, "Q", {0, 1}, {0, 0.02f}}, false},
      {"a point on the centreline", {0, "Q", {0.5f}, {0}}, true},
      {"a point off it", {0, "Q", {0.5f}, {0.1f}}, false},
      {"no point", {0, "Q", {}, {}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(on_centreline(c.sec), c.on);
  }
}

// A box section at `station`, its bottom `bottom` up, its top at 1, its
// half-breadth `half`, in girth order from the deck down.
Section box(float station, float bottom, float half) { return {station, "Q", {1, bottom, bottom}, {half, half, 0}}; }

Offsets hull_of(std::vector<Section> sections) {
  Offsets off;
  off.SFN = "hull.OFF";
  off.LPP = 10;
  off.sections = std::move(sections);
  return off;
}

// A barge whose stern at station 0 stands 0.3 up with breadth, a transom,
// and whose bow at station 10 is a raked stem on the centreline measured as
// two sections (the forefoot and the stem head); a section without points
// between them is no part of the outline.
TEST(Outline, ATransomAtOneEndAndAProfileOfTwoSectionsAtTheOther) {
  const Offsets off = hull_of({{10, "Q", {0.5f, 1}, {0, 0}},
                               box(5, 0.1f, 1),
                               {7, "Q", {}, {}},
                               {9.5f, "Q", {0.5f, 0.1f}, {0, 0}},
                               box(0, 0.4f, 0.8f),
                               box(8, 0.1f, 0.5f)});
  const Outline o = outline_of(off);
  EXPECT_FLOAT_EQ(float(o.base), 0.1f);
  EXPECT_FLOAT_EQ(o.depth, 0.9f);
  // The keel and sheer lines: the sections with breadth, along the length.
  ASSERT_EQ(o.keel.size(), 3u);
  ASSERT_EQ(o.sheer.size(), 3u);
  const size_t along[] = {4, 1, 5};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(o.keel[k].section, along[k]);
    EXPECT_EQ(o.sheer[k].section, along[k]);
  }
  EXPECT_DOUBLE_EQ(o.keel[0].x, 0);
  EXPECT_FLOAT_EQ(o.keel[0].height, float(0.4 - double(0.1f)));
  EXPECT_FLOAT_EQ(o.keel[0].half_breadth, 0.8f);  // the first of the two lowest points in girth order
  EXPECT_FLOAT_EQ(o.sheer[2].height, float(1 - double(0.1f)));
  EXPECT_FLOAT_EQ(o.sheer[2].half_breadth, 0.5f);

  EXPECT_EQ(o.low.shape, EndShape::kTransom);
  EXPECT_EQ(o.low.section, 4u);
  ASSERT_EQ(o.low.transom.size(), 3u);
  // From its lowest point up: the file's girth order reversed.
  EXPECT_FLOAT_EQ(o.low.transom.front().half_breadth, 0);
  EXPECT_FLOAT_EQ(o.low.transom.back().height, float(1 - double(0.1f)));
  EXPECT_FLOAT_EQ(o.low.transom.back().half_breadth, 0.8f);
  ASSERT_EQ(o.low.profile.size(), 2u);
  EXPECT_FLOAT_EQ(o.low.profile[0].height, float(0.4 - double(0.1f)));
  EXPECT_FLOAT_EQ(o.low.profile[1].height, float(1 - double(0.1f)));

  EXPECT_EQ(o.high.shape, EndShape::kProfile);
  EXPECT_EQ(o.high.section, 0u);
  EXPECT_EQ(o.high.profile_sections, (std::vector<size_t>{0, 3}));
  ASSERT_EQ(o.high.profile.size(), 4u);
  const double xs[] = {9.5, 9.5, 10, 10};
  const float heights[] = {0, 0.4f, 0.4f, 0.9f};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(o.high.profile[k].x, xs[k]) << k;
    EXPECT_NEAR(o.high.profile[k].height, heights[k], 1e-6) << k;
  }
  // Up the profile: the forefoot at 9.5, the head at 10; at 0.4 both
  // sections stand, and the fore one is taken.
  EXPECT_DOUBLE_EQ(*profile_x_at(o.high, 0.2f), 9.5);
  EXPECT_DOUBLE_EQ(*profile_x_at(o.high, o.high.profile[2].height), 10);
  EXPECT_NEAR(*profile_x_at(o.high, 0.65f), 10, 1e-12);
  EXPECT_FALSE(profile_x_at(o.high, 0.95f));
  EXPECT_FALSE(profile_x_at(o.low, 0.5f));
}

// A hull whose end sections have breadth down to the base at both ends:
// both unmeasured, and the keel and sheer lines end at them.
TEST(Outline, EndsWithBreadthDownToTheBaseAreNotMeasured) {
  const Offsets off = hull_of({box(1, 0, 0.2f), box(5, 0, 1), box(9, 0.04f, 0.2f)});
  const Outline o = outline_of(off);
  EXPECT_EQ(o.low.shape, EndShape::kOpen);
  EXPECT_EQ(o.high.shape, EndShape::kOpen);  // 0.04 up is within a twentieth of the depth
  EXPECT_TRUE(o.low.transom.empty());
  EXPECT_DOUBLE_EQ(o.high.x, 9);
  ASSERT_EQ(o.high.profile.size(), 2u);
  EXPECT_FLOAT_EQ(o.high.profile[0].height, 0.04f);
  EXPECT_FLOAT_EQ(o.high.profile[1].height, 1);
  EXPECT_EQ(o.keel.size(), 3u);
}

TEST(Outline, NoSectionWithPoints) {
  const Outline o = outline_of(hull_of({{5, "Q", {}, {}}}));
  EXPECT_EQ(o.low.shape, EndShape::kNone);
  EXPECT_EQ(o.high.shape, EndShape::kNone);
  EXPECT_TRUE(o.keel.empty());
  EXPECT_EQ(o.depth, 0);
}

}  // namespace
}  // namespace hull
