#include "hullplot/dxf.h"

#include <gtest/gtest.h>

#include <set>

#include "runtime/testkit/testing.h"

namespace dxf {
namespace {

TEST(Dxf, RealsAreTheFloatsShortestDecimalsWithAPoint) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0, "0.0"},        {-0.0, "0.0"},       {1, "1.0"},           {-2.5, "-2.5"},
      {0.1, "0.1"},      {125.5, "125.5"},    {1e-7, "0.0000001"},  {3600.8856, "3600.8855"},
      {1e8, "100000000.0"},  // no exponent form, which some readers refuse
  };
  for (const Case& c : cases) EXPECT_EQ(real(c.v), c.text) << c.v;
}

// A one-line text holds no line end: a hull's name with a line feed or a
// byte of no UTF-8 would break the file into wrong tags.
TEST(Dxf, TextsKeepToOneLineOfUtf8) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"船体線図 1:1", "船体線図 1:1"},
      {"C:\\data\\hull.OFF", "C:\\data\\hull.OFF"},
      {"a\nb\rc\td", "a\uFFFDb\uFFFDc\uFFFDd"},
      {"\x82\xa0", "\uFFFD\uFFFD"},  // Shift-JIS
      {"50%", "50%"},
      {"50%%d", "50\uFF05%d"},
      {"100%%", "100\uFF05%"},  // at the very end too
      {"%", "%"},
  };
  for (const Case& c : cases) EXPECT_EQ(text_value(c.in), c.out) << c.in;
}

// The drawing as tags: every handle once, every entity owned, the header's
// extents around what was drawn.
TEST(Dxf, EveryObjectHasItsOwnHandleAndTheExtentsHoldTheDrawing) {
  Drawing d({{"GRID", 8}, {"SECTIONS_3D", 6}});
  d.line("GRID", {-10, 0}, {100, 5});
  d.polyline("GRID", {{0, 0}, {1, 2}, {3, 4}});
  d.polyline("GRID", {{7, 7}});
  d.polyline("GRID", {});
  d.polyline3("SECTIONS_3D", {{1, 2, 3}, {4, 5, 60}});
  d.text("GRID", {5, 5}, 2, "WL 0.1", Align::kCentre);
  const std::vector<std::string> lines = rt::lines_of(d.file());
  ASSERT_EQ(lines.size() % 2, 0u);
  std::set<std::string> handles;
  std::vector<std::string> types;
  std::string extmin, extmax;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    if ((lines[i] == "5" || lines[i] == "105") && lines[i - 1] != "$HANDSEED") {
      EXPECT_TRUE(handles.insert(lines[i + 1]).second) << lines[i + 1];
    }
    if (lines[i] == "0" || lines[i + 1] == "ENTITIES") types.push_back(lines[i + 1]);
    if (lines[i + 1] == "$EXTMIN") extmin = lines[i + 3] + " " + lines[i + 5] + " " + lines[i + 7];
    if (lines[i + 1] == "$EXTMAX") extmax = lines[i + 3] + " " + lines[i + 5] + " " + lines[i + 7];
  }
  EXPECT_EQ(extmin, "-10.0 0.0 0.0");
  EXPECT_EQ(extmax, "100.0 7.0 60.0");
  const auto entities = std::find(types.begin(), types.end(), "ENTITIES");
  ASSERT_NE(entities, types.end());
  EXPECT_EQ(std::vector<std::string>(entities + 1, entities + 10),
            (std::vector<std::string>{"LINE", "LWPOLYLINE", "POINT", "POLYLINE", "VERTEX", "VERTEX", "SEQEND", "TEXT",
                                      "ENDSEC"}));
  EXPECT_EQ(types.back(), "EOF");
  // The seed is above every handle given.
  const auto seed = std::find(lines.begin(), lines.end(), "$HANDSEED");
  ASSERT_NE(seed, lines.end());
  for (const std::string& h : handles) EXPECT_LT(std::stoul(h, nullptr, 16), std::stoul(*(seed + 2), nullptr, 16)) << h;
}

}  // namespace
}  // namespace dxf
