#include "hullplot/lines.h"

#include <gtest/gtest.h>

#include "hullplot/example_hull_fixture.h"
#include "runtime/fault.h"

namespace hullplot {
namespace {

struct Polyline {
  std::vector<float> along, across;
};

// Where a polyline meets the level 1 (the bases 0): crossings inside
// segments, at points, along runs on the level, and none.
TEST(Meets, EveryCrossingOnceInGirthOrder) {
  struct Case {
    const char* what;
    Polyline p;
    std::vector<Meet> want;
  } cases[] = {
      {"no point", {{}, {}}, {}},
      {"one point on the level", {{1}, {7}}, {{7, 0}}},
      {"one point off it", {{2}, {7}}, {}},
      {"up through a segment", {{0, 2}, {0, 4}}, {{2, 0.5f}}},
      {"down through a segment", {{2, 0}, {0, 4}}, {{2, 0.5f}}},
      {"through a point", {{0, 1, 2}, {3, 5, 9}}, {{5, 1}}},
      {"touching at a point from below", {{0, 1, 0}, {3, 5, 9}}, {{5, 1}}},
      {"touching at a point from above", {{2, 1, 2}, {3, 5, 9}}, {{5, 1}}},
      {"starting on the level", {{1, 2, 3}, {4, 5, 6}}, {{4, 0}}},
      {"ending on the level", {{3, 2, 1}, {4, 5, 6}}, {{6, 2}}},
      {"lying along it, then leaving", {{1, 1, 1, 2}, {0, 2, 3, 4}}, {{0, 0}, {3, 2}}},
      {"onto it and along it, passing through", {{0, 1, 1, 2}, {0, 2, 3, 4}}, {{2, 1}, {3, 2}}},
      {"onto it and along it, going back", {{2, 1, 1, 2}, {0, 2, 3, 4}}, {{2, 1}, {3, 2}}},
      {"lying along it from end to end", {{1, 1}, {5, 8}}, {{5, 0}, {8, 1}}},
      {"a point given twice on the level", {{0, 1, 1, 2}, {0, 2, 2, 4}}, {{2, 1}}},
      {"never reaching it", {{0, 0.5f, 0.9999999f}, {1, 2, 3}}, {}},
      {"crossed three times", {{0, 3, 0, 3}, {0, 3, 6, 9}}, {{1, 1.f / 3}, {5, 5.f / 3}, {7, 7.f / 3}}},
      {"crossed, touched and lain along", {{0, 2, 1, 2, 1, 1, 0}, {0, 2, 4, 6, 8, 10, 12}},
       {{1, 0.5f}, {4, 2}, {8, 4}, {10, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Meet> got = meets(c.p.along, c.p.across, 0, 0, 1);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_FLOAT_EQ(got[i].offset, c.want[i].offset) << i;
      EXPECT_FLOAT_EQ(got[i].girth, c.want[i].girth) << i;
    }
  }
}

// The level is measured from `along_base` and the offset from
// `across_base`, each difference taken exactly: a point whose height above
// the base is the level meets it, however the float sum would round.
TEST(Meets, LevelsAndOffsetsFromTheirBases) {
  const std::vector<float> Y = {0.1f, 0.4f, 0.7f}, Z = {0, 0.2f, 0.3f};
  const std::vector<Meet> m = meets(Y, Z, 0.1f, -0.5, 0.3f);
  ASSERT_EQ(m.size(), 1u);
  // 0.4f − 0.1f is not 0.3f exactly, so the crossing lies in a segment,
  // right beside the point.
  EXPECT_NEAR(m[0].offset, 0.7f, 1e-6);
  const std::vector<Meet> high = meets(Y, Z, 0.1f, 0, float(double(0.4f) - double(0.1f)));
  ASSERT_EQ(high.size(), 1u);
  EXPECT_EQ(high[0].girth, 1);
  EXPECT_EQ(high[0].offset, 0.2f);
}

TEST(Levels, RoundSpacingsNearTenWaterlinesAndThreeButtocks) {
  struct Case {
    double extent_mm;
    float waterline, buttock;
  } cases[] = {
      {250, 20, 50},   // 12 waterlines; buttocks 50, 100, 150
      {1000, 100, 200},
      {1500, 200, 200},  // 7 waterlines, not 15; buttocks 200 to 1400
      {2600, 200, 500},  // 13, not 5
      {34, 5, 10},       // 6, not 17
      {0.2, 0.02f, 0.05f},
      {0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extent_mm);
    EXPECT_EQ(waterline_spacing_mm(c.extent_mm), c.waterline);
    EXPECT_EQ(buttock_spacing_mm(c.extent_mm), c.buttock);
  }
}

TEST(Levels, EachLevelIsTheDecimalItIs) {
  for (int k : {0, 1, 3, 7, 29, 1000}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(level_at(k, 100), float(k) / 10) << "k / 10 is the float nearest k tenths";
  }
  EXPECT_EQ(level_at(9, 100), 0.9f);
  EXPECT_NE(0.9f, float(9 * double(0.1f)));  // nine times the float spacing
  EXPECT_EQ(level_at(3, 12.5f), 0.0375f);
  EXPECT_EQ(level_at(7, 20), 0.14f);
}

hull::Offsets box_hull(float depth, float half_breadth) {
  hull::Section s;
  s.CSD = 5;
  s.CSN = "M";
  s.Y3D = {0.5f, 0.5f, 0.5f + depth};  // the base is the lowest point, not zero
  s.Z3D = {0, half_breadth, half_breadth};
  return example_hull("box", {s});
}

TEST(Levels, FromTheBaseToTheDepthAndInsideTheHalfBreadth) {
  const Levels lv = levels_of(box_hull(0.25f, 0.2f), {}, "box.OFF");
  EXPECT_EQ(lv.base, 0.5);
  EXPECT_EQ(lv.depth, 0.25f);
  EXPECT_EQ(lv.waterline_spacing_mm, 20);
  EXPECT_EQ(lv.waterlines, (std::vector<float>{0, 0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.12f, 0.14f, 0.16f, 0.18f,
                                               0.2f, 0.22f, 0.24f}));
  // None at the half-breadth itself, which only the widest point reaches.
  EXPECT_EQ(lv.buttocks, (std::vector<float>{0.05f, 0.1f, 0.15f}));
  EXPECT_FALSE(lv.design_waterline);

  // A waterline at the depth itself, the top of the highest section.
  const Levels deep = levels_of(box_hull(0.5f, 0.2f), {.waterline_spacing_mm = 100, .buttock_spacing_mm = 40}, "");
  EXPECT_EQ(deep.waterlines, (std::vector<float>{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
  EXPECT_EQ(deep.buttocks, (std::vector<float>{0.04f, 0.08f, 0.12f, 0.16f}));
}

TEST(Levels, TheDesignWaterlineJoinsTheOthersOnce) {
  struct Case {
    float draught;
    size_t at;
    size_t count;
  } cases[] = {
      {0.13f, 7, 14},   // between 0.12 and 0.14
      {0.14f, 7, 13},   // one of them already
      {0.25f, 13, 14},  // at the depth
      {0.001f, 1, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draught);
    const Levels lv = levels_of(box_hull(0.25f, 0.2f), {.draught = c.draught}, "box.OFF");
    ASSERT_TRUE(lv.design_waterline);
    EXPECT_EQ(*lv.design_waterline, c.at);
    EXPECT_EQ(lv.waterlines.size(), c.count);
    EXPECT_EQ(lv.waterlines[c.at], c.draught);
    EXPECT_TRUE(std::is_sorted(lv.waterlines.begin(), lv.waterlines.end()));
  }
}

TEST(Levels, AChoiceThatGivesNoSoundLevelsIsAFault) {
  struct Case {
    LevelChoice choice;
    const char* message;
  } cases[] = {
      {{.draught = 0}, "計画喫水 0 m は引けません: 0 より大きく、深さ 0.25 m 以下の喫水を指定してください"},
      {{.draught = 0.2500001f}, "計画喫水 0.2500001 m は引けません"},
      {{.waterline_spacing_mm = 0}, "水線の間隔 0 mm では線が引けません"},
      {{.buttock_spacing_mm = -5}, "バトックの間隔 -5 mm では線が引けません"},
      {{.waterline_spacing_mm = 0.2f}, "box.OFF: 水線の間隔 0.2 mm では水線が 1000 本を超えます"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      levels_of(box_hull(0.25f, 0.2f), c.choice, "box.OFF");
      ADD_FAILURE() << "no fault";
    } catch (const rt::Fault& f) {
      EXPECT_EQ(std::string(f.what()).substr(0, std::string(c.message).size()), c.message);
    }
  }
  // 1000 of them are still drawn.
  EXPECT_EQ(levels_of(box_hull(0.25f, 0.2f), {.waterline_spacing_mm = 0.25f}, "").waterlines.size(), 1001u);
}

TEST(Lines, EachSectionsPlaceKeelSheerAndCrossings) {
  hull::Section aft, empty, fore;
  aft.CSD = 2.5f;
  aft.Y3D = {0, 0, 0.3f, 0.4f, 0.4f};  // flat bottom, a side and a flat top
  aft.Z3D = {0, 0.2f, 0.3f, 0.3f, 0.1f};
  empty.CSD = 0;
  fore.CSD = 10;
  fore.Y3D = {0.3f};
  fore.Z3D = {0.05f};
  const hull::Offsets off = example_hull("hull", {aft, empty, fore});
  const Lines lines = lines_of(off, levels_of(off, {.waterline_spacing_mm = 200, .buttock_spacing_mm = 100}, ""));
  ASSERT_EQ(lines.sections.size(), 3u);
  EXPECT_EQ(lines.by_station, (std::vector<size_t>{1, 0, 2}));

  const SectionLines& a = lines.sections[0];
  EXPECT_EQ(a.x, 1.0);  // 2.5 / 10 × 4 m
  ASSERT_TRUE(a.keel && a.sheer);
  EXPECT_EQ(a.keel->half_breadth, 0);   // the first of the lowest points
  EXPECT_EQ(a.sheer->half_breadth, 0.1f);  // the last of the highest
  EXPECT_EQ(a.sheer->height, 0.4f);
  // Waterlines 0 (along the bottom), 0.2 and 0.4 (along the top); buttocks 0.1 and 0.2.
  struct Want {
    size_t level;
    float offset;
  };
  auto expect = [](const std::vector<Crossing>& got, std::vector<Want> want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].level, want[i].level) << i;
      EXPECT_FLOAT_EQ(got[i].offset_m, want[i].offset) << i;
    }
  };
  expect(a.waterlines, {{0, 0}, {0, 0.2f}, {1, 0.2f + 0.1f * 2 / 3}, {2, 0.3f}, {2, 0.1f}});
  expect(a.buttocks, {{0, 0}, {0, 0.4f}, {1, 0}, {1, 0.4f}});

  EXPECT_FALSE(lines.sections[1].keel);
  EXPECT_TRUE(lines.sections[2].keel);
  EXPECT_EQ(lines.sections[2].keel->height, lines.sections[2].sheer->height);
  EXPECT_EQ(uncrossed_sections(lines), (std::vector<size_t>{1, 2}));
}

}  // namespace
}  // namespace hullplot
