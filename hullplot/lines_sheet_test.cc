#include "hullplot/lines_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "hull/offsets_fixture.h"
#include "hullplot/lines_drawing.h"
#include "tests/testkit/reference_plans.h"

namespace hullplot {
namespace {

// The largest standard scale that fits: by the sheet's frame across, by its
// height, by the title block in its corner, and on every sheet.
TEST(LinesSheet, TakesTheLargestStandardScaleThatFits) {
  EXPECT_EQ(next_scale(1), 2);
  EXPECT_EQ(next_scale(2), 5);
  EXPECT_EQ(next_scale(5), 10);
  EXPECT_EQ(next_scale(10), 20);
  EXPECT_EQ(next_scale(20), 25);
  EXPECT_EQ(next_scale(25), 50);
  EXPECT_EQ(next_scale(100), 200);
  EXPECT_EQ(next_scale(200), 250);
  EXPECT_EQ(next_scale(2500), 5000);
  struct Dims {
    double length, depth, half_breadth, label_mm;
  };
  auto extent_of = [](const Dims& d) {
    Extent e;
    e.length = d.length;
    e.depth = d.depth;
    e.half_breadth = d.half_breadth;
    e.label_mm = d.label_mm;
    return e;
  };
  struct Case {
    const char* what;
    Dims extent;
    const char* sheet;
    double scale;
    bool below;  // the body plan under the plan
  } cases[] = {
      {"nothing to draw", {0, 0, 0, 5}, "A3", 1, false},
      {"a model 0.25 m long", {0.25, 0.05, 0.04, 5}, "A3", 1, false},
      {"0.4 m: 1:1 would need 400 mm across", {0.4, 0.05, 0.04, 5}, "A3", 2, false},
      // At 1:10 the profile and the body plan beside it need 418 mm across.
      {"the sample hull", {3.6, 0.25, 0.2, 5}, "A3", 10, true},
      {"the same on A1", {3.6, 0.25, 0.2, 5}, "A1", 5, true},
      {"the same on A0", {3.6, 0.25, 0.2, 5}, "A0", 5, false},
      // 1:10 fits the frame, but the plan's end would lie on the title block.
      {"deep and short", {2.2, 1.6, 0.6, 5}, "A3", 20, false},
      {"deep and short, on A2", {2.2, 1.6, 0.6, 5}, "A2", 10, false},
      // Height decides: 1:20 fits across but not down.
      {"a tall narrow form", {1, 4.5, 0.5, 5}, "A3", 25, false},
      {"a ship 100 m long", {100, 9, 8, 6}, "A3", 500, false},
      {"the ship on A0", {100, 9, 8, 6}, "A0", 100, true},
      {"a ship 300 m long", {300, 30, 25, 6}, "A3", 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Layout l = layout_for(extent_of(c.extent), *sheet_named(c.sheet));
    EXPECT_TRUE(l.fits);
    EXPECT_EQ(l.scale, c.scale);
    EXPECT_EQ(l.k, 1000 / c.scale);
    EXPECT_EQ(l.body_below, c.below);
  }
  // Far beyond any hull, the series goes on and still fits.
  const Layout huge = layout_for(extent_of({1e30, 1e29, 1e29, 5}), kDefaultSheet);
  EXPECT_TRUE(huge.fits);
  EXPECT_GT(huge.scale, 1e30);
}

// One attribute of the element that carries `id`.
double attribute(const std::string& svg, const std::string& id, const std::string& name) {
  const size_t at = svg.find("id=\"" + id + "\"");
  std::smatch m;
  const std::string rest = svg.substr(at, svg.find('>', at) - at);
  if (at == std::string::npos || !std::regex_search(rest, m, std::regex(" " + name + "=\"([-0-9.]+)\""))) return NAN;
  return std::stod(m[1]);
}

// The sample, DTMB 5415 (5.07 m) and Series 60 as the operator converts
// them, on each sheet from A3 to A1: the largest standard scale at which
// the views fit, the body plan under the plan where only that lets it.
TEST(LinesSheet, PublishedHullsTakeTheLargestScaleOnEachSheet) {
  struct Case {
    ReferenceCloud cloud;
    double scale[3];  // A3, A2, A1
    bool below[3];
  } cases[] = {
      {sample_cloud(), {10, 10, 5}, {true, false, true}},
      {reference_clouds()[0], {10, 10, 5}, {true, false, true}},  // stations 7 to 19, 3.71 m
      {whole_series60_cloud(), {20, 20, 10}, {true, false, false}},
      {reference_clouds()[1], {20, 10, 10}, {false, true, false}},
  };
  for (const Case& c : cases) {
    const hull::Offsets off = hull::offsets_of("hull.OFF", converted_offsets(c.cloud));
    const Lines lines = lines_of(off, levels_of(off, {}, "hull.OFF"));
    for (int i = 0; i < 3; ++i) {
      const char* name = kSheets[i].name.data();
      SCOPED_TRACE(c.cloud.hull + " on " + name);
      const std::string svg = lines_drawing_svg(off, lines, kSheets[i], "hull.OFF", "2026-12-26");
      EXPECT_NE(svg.find(">尺度 1:" + std::to_string(int(c.scale[i])) + "<"), std::string::npos);
      // Under the plan the body plan's foot lies below the plan's
      // centreline; beside the profile it stands on the profile's baseline.
      const double body_foot = attribute(svg, "body-centreline", "y2") - 1;
      if (c.below[i]) {
        EXPECT_GT(body_foot, attribute(svg, "plan-centreline", "y1"));
      } else {
        EXPECT_EQ(body_foot, attribute(svg, "profile-baseline", "y1"));
      }
    }
  }
}

}  // namespace
}  // namespace hullplot
