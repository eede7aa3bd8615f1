#include "hullplot/lines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "hull/offsets_fixture.h"
#include "hullplot/example_hull_fixture.h"
#include "runtime/fault.h"
#include "tests/testkit/reference_plans.h"
#include "tests/testkit/road.h"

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

// A box section at `station`: its bottom `bottom` up, flat from the
// centreline out to `half`, its side straight up to `top`, in girth order
// from the keel.
hull::Section box(float station, float bottom, float top, float half) {
  return {station, "Q", {bottom, bottom, top}, {0, half, half}};
}

// Where a line closes beyond the last section it crosses, on small hulls
// 4 m long (a station 0.4 m): on the keel rising gently, square across at a
// transom, on the sheer coming down, on the deck edge coming in, on an end's
// profile and past its foot and head.
TEST(Closures, WhereTheLinesMeetTheKeelTheProfileTheTransomAndTheSheer) {
  const hull::Section centreline_low{10, "Q", {0.2f, 0.5f}, {0, 0}}, centreline_high{9.5f, "Q", {0.6f, 0.8f}, {0, 0}};
  struct Case {
    const char* what;
    std::vector<hull::Section> sections;
    Family family;
    float level;
    double x;
    float offset;
    Meets meets;
    bool towards_high;
  } cases[] = {
      // The bottom rises 0.2 over 0.8 m beyond station 4: WL 0.1 closes
      // halfway, on the centreline.
      {"on the keel", {box(4, 0, 1, 1), box(6, 0.2f, 1, 1)}, Family::kWaterlines, 0.1f, 2, 0, Meets::kProfile, true},
      {"on the keel, towards station 0", {box(6, 0, 1, 1), box(4, 0.2f, 1, 1)}, Family::kWaterlines, 0.1f, 2, 0,
       Meets::kProfile, false},
      // 0.9 up over 0.2 m: steeper than it runs, and the waterline would
      // close 0.02 m beyond a half-breadth of 1.
      {"at a transom", {box(4, 0, 1, 1), box(4.5f, 0.9f, 1, 1)}, Family::kWaterlines, 0.1f, 1.6, 0, Meets::kTransom,
       true},
      // The sheer comes down from 1 to 0.5 over 0.8 m: WL 0.7 meets it 0.6
      // of the way, where the deck edge has come in from 1 to 0.76.
      {"on the sheer", {box(4, 0, 1, 1), box(6, 0, 0.5f, 0.6f)}, Family::kWaterlines, 0.7f, 1.6 + 0.6 * 0.8, 0.76f,
       Meets::kSheer, true},
      // BL 0.8 crosses station 4 on its bottom; the deck edge comes in from
      // 1 to 0.6, to 0.8 halfway, where the sheer is 0.75 high.
      {"a buttock on the sheer", {box(4, 0, 1, 1), box(6, 0, 0.5f, 0.6f)}, Family::kButtocks, 0.8f, 2, 0.75f,
       Meets::kSheer, true},
      // Towards a profile measured as two bands, 0.2 to 0.5 at station 10
      // and 0.6 to 0.8 at 9.5: WL 0.55 meets it between the two, halfway
      // from (4, 0.5) to (3.8, 0.6); WL 0.1, below its foot, on the line
      // from the box's bottom to the foot; WL 0.9, above its head, on the
      // sheer from (2.4, 1) to the head at (3.8, 0.8), half-breadth 1 to 0.
      {"on the profile", {box(6, 0, 1, 1), centreline_low, centreline_high}, Family::kWaterlines, 0.55f, 3.9, 0,
       Meets::kProfile, true},
      {"past the profile's foot", {box(6, 0, 1, 1), centreline_low, centreline_high}, Family::kWaterlines, 0.1f,
       2.4 + 1.6 * 0.5, 0, Meets::kProfile, true},
      {"past the profile's head", {box(6, 0, 1, 1), centreline_low, centreline_high}, Family::kWaterlines, 0.9f,
       2.4 + 1.4 * 0.5, 0.5f, Meets::kSheer, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const hull::Offsets off = example_hull("hull", c.sections);
    Levels lv = levels_of(off, {.waterline_spacing_mm = 1000, .buttock_spacing_mm = 1000}, "");
    lv.waterlines = {c.level};
    lv.buttocks = {c.level};
    const Lines lines = lines_of(off, lv);
    std::vector<Closure> of_family;
    for (const Closure& k : lines.closures)
      if (k.family == c.family) of_family.push_back(k);
    ASSERT_EQ(of_family.size(), 1u);
    const Closure& got = of_family[0];
    EXPECT_NEAR(got.x, c.x, 1e-6);
    EXPECT_NEAR(got.station, c.x / 0.4, 1e-5);
    EXPECT_NEAR(got.offset_m, c.offset, 1e-6);
    EXPECT_EQ(got.meets, c.meets);
    EXPECT_EQ(got.towards_high, c.towards_high);
    EXPECT_EQ(got.level_m, c.level);
    // The run of the line ends with it.
    const std::vector<std::vector<Station>> runs = runs_along(lines, c.family, 0);
    ASSERT_FALSE(runs.empty());
    const Station& end = c.towards_high ? runs.front().back() : runs.front().front();
    ASSERT_TRUE(end.closes);
    EXPECT_EQ(*end.closes, c.meets);
    EXPECT_EQ(end.x, got.x);
    EXPECT_EQ(end.offset, got.offset_m);
  }
}

// Nothing closes at the end sections, nor where the section beyond has the
// crossing, nor past a section crossed twice, nor past a section at the same
// station; a profile of two bands that a waterline crosses in one is one
// line, the band it misses breaking nothing.
TEST(Closures, NoneWhereTheLineHasNowhereToClose) {
  struct Case {
    const char* what;
    std::vector<hull::Section> sections;
    float level;
  } cases[] = {
      {"a box end to end", {box(0, 0, 1, 1), box(10, 0, 1, 1)}, 0.5f},
      {"a waterline touching the keel", {box(4, 0, 1, 1), box(6, 0.2f, 1, 1)}, 0},
      {"a section crossed twice", {{4, "Q", {0, 0.5f, 0.4f}, {0, 1, 0.5f}}, box(6, 0.8f, 1, 1)}, 0.45f},
      {"a section beyond at the same station", {box(4, 0, 1, 1), box(4, 0.2f, 1, 1)}, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const hull::Offsets off = example_hull("hull", c.sections);
    Levels lv = levels_of(off, {.waterline_spacing_mm = 1000, .buttock_spacing_mm = 1000}, "");
    lv.waterlines = {c.level};
    lv.buttocks = {};
    EXPECT_TRUE(lines_of(off, lv).closures.empty());
  }
  const hull::Offsets off = example_hull(
      "hull", {box(6, 0, 1, 1), {10, "Q", {0.2f, 0.5f}, {0, 0}}, {9.5f, "Q", {0.6f, 0.8f}, {0, 0}}});
  Levels lv = levels_of(off, {.waterline_spacing_mm = 1000, .buttock_spacing_mm = 1000}, "");
  lv.waterlines = {0.3f};
  lv.buttocks = {};
  const Lines lines = lines_of(off, lv);
  EXPECT_TRUE(lines.closures.empty());
  const std::vector<std::vector<Station>> runs = runs_along(lines, Family::kWaterlines, 0);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].size(), 2u);
  EXPECT_NEAR(runs[0][1].x, 4, 1e-6);
  EXPECT_EQ(runs[0][1].offset, 0);
}

// The sample Wigley hull, converted as the operator converts it: its end
// sections have breadth down to the keel, and nothing beyond them was
// measured. Its buttocks no longer stop short of the sheer: each closes at
// both ends on the sheer, about 250 mm up (BL 100's last crossings are near
// 214 mm), between the two sections' sheer heights.
TEST(Closures, TheSamplesButtocksCloseOnTheSheer) {
  std::ifstream in(EXAMPLES "/wigley.csv", std::ios::binary);
  std::ostringstream points;
  points << in.rdbuf();
  const hull::Offsets off = hull::offsets_of("wigley.OFF", road::converted(points.str(), "2"));
  const Lines lines = lines_of(off, levels_of(off, {}, "wigley.OFF"));
  EXPECT_EQ(lines.outline.low.shape, hull::EndShape::kOpen);
  EXPECT_EQ(lines.outline.high.shape, hull::EndShape::kOpen);
  for (size_t k = 0; k < lines.levels.buttocks.size(); ++k) {
    SCOPED_TRACE(lines.levels.buttocks[k]);
    size_t closed = 0;
    for (const Closure& c : lines.closures) {
      if (c.family != Family::kButtocks || c.level != k) continue;
      ++closed;
      EXPECT_EQ(c.meets, Meets::kSheer);
      EXPECT_NEAR(c.offset_m, 0.25, 0.002);
    }
    EXPECT_EQ(closed, 2u);
    const std::vector<std::vector<Station>> runs = runs_along(lines, Family::kButtocks, k);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].front().closes && runs[0].back().closes);
  }
  // The waterlines run from end to end: nothing closes them.
  for (const Closure& c : lines.closures) EXPECT_EQ(c.family, Family::kButtocks);
}

// DTMB 5415's transom stern at station 9.97, 0.225 m up: the waterlines
// under it close on the keel rising to it, each between the two sections
// whose lowest points stand either side of its level; those across it reach
// the transom itself and close nothing there; those above it meet the
// sheer, which is lowest amidships, on the way. The buttocks inside the
// transom's deck edge (0.279 m) reach it; BL 0.3 outside it closes on the
// sheer. The other end, cut off at the bow, was not measured.
TEST(Closures, DtmbWaterlinesCloseOnTheKeelUnderTheTransom) {
  const hull::Offsets off = hull::offsets_of("dtmb5415.OFF", reference_plans().at(1).offsets);
  const Lines lines = lines_of(off, levels_of(off, {}, "dtmb5415.OFF"));
  const hull::End& transom = lines.outline.high;
  ASSERT_EQ(transom.shape, hull::EndShape::kTransom);
  EXPECT_NEAR(transom.profile.front().height, 0.225, 0.001);
  EXPECT_EQ(lines.outline.low.shape, hull::EndShape::kOpen);
  const SectionLines& last = lines.sections[transom.section];
  for (size_t k = 0; k < lines.levels.waterlines.size(); ++k) {
    const float level = lines.levels.waterlines[k];
    SCOPED_TRACE(level);
    std::vector<Closure> aft;
    for (const Closure& c : lines.closures)
      if (c.family == Family::kWaterlines && c.level == k && c.towards_high) aft.push_back(c);
    const bool crosses_transom =
        std::any_of(last.waterlines.begin(), last.waterlines.end(), [&](const Crossing& c) { return c.level == k; });
    if (level == 0) continue;
    if (crosses_transom) {
      EXPECT_TRUE(aft.empty());
      continue;
    }
    ASSERT_EQ(aft.size(), 1u);
    if (level > transom.profile.back().height) {
      // Above the transom's top the sheer, lowest amidships, falls below it.
      EXPECT_EQ(aft[0].meets, Meets::kSheer);
      continue;
    }
    EXPECT_EQ(aft[0].meets, Meets::kProfile);
    EXPECT_EQ(aft[0].offset_m, 0);
    // Between the section of its last crossing and the next, whose lowest
    // points bracket it, where the keel line between them meets it.
    const SectionLines& in = lines.sections[aft[0].section];
    const size_t p = size_t(std::find(lines.by_station.begin(), lines.by_station.end(), in.section) -
                            lines.by_station.begin());
    const SectionLines& out = lines.sections[lines.by_station.at(p + 1)];
    EXPECT_LT(in.keel->height, level);
    EXPECT_GT(out.keel->height, level);
    EXPECT_NEAR(aft[0].x, in.x + (out.x - in.x) * (level - in.keel->height) / (out.keel->height - in.keel->height),
                1e-6);
  }
  for (size_t k = 0; k < lines.levels.buttocks.size(); ++k) {
    const float b = lines.levels.buttocks[k];
    SCOPED_TRACE(b);
    const bool reaches =
        std::any_of(last.buttocks.begin(), last.buttocks.end(), [&](const Crossing& c) { return c.level == k; });
    EXPECT_EQ(reaches, b < 0.279f);
    if (b == 0.3f) {
      const std::vector<std::vector<Station>> runs = runs_along(lines, Family::kButtocks, k);
      ASSERT_FALSE(runs.empty());
      ASSERT_TRUE(runs.back().back().closes);
      EXPECT_EQ(*runs.back().back().closes, Meets::kSheer);
      EXPECT_GT(runs.back().back().x, runs.back().end()[-2].x);
    }
  }
}

}  // namespace
}  // namespace hullplot
