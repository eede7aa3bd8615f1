#include "hullplot/dxf.h"

#include <gtest/gtest.h>

#include <cmath>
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

// "inf.0" is no DXF real: a reader refuses the whole file.
TEST(Dxf, ARealBeyondTheFloatRangeIsAFault) {
  for (double v : {4e38, -4e38, std::nan("")}) EXPECT_THROW(real(v), rt::Fault) << v;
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
  d.polyline3("SECTIONS_3D", {{1, 8, 3}});
  d.bezier_curve("GRID", {{0, 0}, {1, 1}, {2, 1}, {3, 0}});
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
  EXPECT_EQ(extmax, "100.0 8.0 60.0");
  const auto entities = std::find(types.begin(), types.end(), "ENTITIES");
  ASSERT_NE(entities, types.end());
  EXPECT_EQ(std::vector<std::string>(entities + 1, entities + 9),
            (std::vector<std::string>{"LINE", "LWPOLYLINE", "POINT", "SPLINE", "POINT", "SPLINE", "TEXT", "ENDSEC"}));
  EXPECT_EQ(types.back(), "EOF");
  // The seed is above every handle given.
  const auto seed = std::find(lines.begin(), lines.end(), "$HANDSEED");
  ASSERT_NE(seed, lines.end());
  for (const std::string& h : handles) EXPECT_LT(std::stoul(h, nullptr, 16), std::stoul(*(seed + 2), nullptr, 16)) << h;
}

// The file's tags, code and value, in order.
std::vector<std::pair<int, std::string>> tags_of(const std::string& file) {
  const std::vector<std::string> lines = rt::lines_of(file);
  std::vector<std::pair<int, std::string>> out;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) out.push_back({std::stoi(lines[i]), lines[i + 1]});
  return out;
}

// The tags of each entity of `type` in the ENTITIES section, from its
// handle on.
std::vector<std::vector<std::pair<int, std::string>>> entities_of(const std::string& file, std::string_view type) {
  std::vector<std::vector<std::pair<int, std::string>>> out;
  bool in_entities = false, collecting = false;
  for (const auto& [code, value] : tags_of(file)) {
    if (code == 2 && value == "ENTITIES") in_entities = true;
    if (!in_entities) continue;
    if (code == 0) {
      if (value == "ENDSEC") break;
      collecting = value == type;
      if (collecting) out.emplace_back();
    } else if (collecting) {
      out.back().push_back({code, value});
    }
  }
  return out;
}

std::vector<std::string> values(const std::vector<std::pair<int, std::string>>& tags, int code) {
  std::vector<std::string> out;
  for (const auto& [c, v] : tags)
    if (c == code) out.push_back(v);
  return out;
}

// A curve of Bézier pieces is one SPLINE that is exactly those pieces: of
// degree 3, clamped, each joint a knot of multiplicity 3, its control points
// the pieces' points; a polyline in space one of degree 1 through its
// vertices. A point count that makes no whole pieces gives nothing.
TEST(Dxf, SplinesAreTheirPiecesExactly) {
  Drawing d({{"C", 1}});
  d.bezier_curve("C", {{0, 0}, {1, 2}, {2, 2}, {3, 0}, {4, -1}, {5, -1}, {6.5, 0}});
  d.bezier_curve("C", {{0, 0}, {1, 2}, {2, 2}, {3, 0}, {4, -1}});
  d.bezier_curve("C", {{0, 0}, {1, 2}, {2, 2}});
  d.polyline3("C", {{10, 0, 0}, {10, 0.5, 1}, {10, 2, 3}});
  const auto splines = entities_of(d.file(), "SPLINE");
  ASSERT_EQ(splines.size(), 2u);
  struct Want {
    std::string degree, flags;
    std::vector<std::string> knots, xs, ys, zs;
  } want[] = {
      {"3", "8", {"0.0", "0.0", "0.0", "0.0", "1.0", "1.0", "1.0", "2.0", "2.0", "2.0", "2.0"},
       {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0", "6.5"}, {"0.0", "2.0", "2.0", "0.0", "-1.0", "-1.0", "0.0"},
       {"0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0"}},
      {"1", "0", {"0.0", "0.0", "1.0", "2.0", "2.0"}, {"10.0", "10.0", "10.0"}, {"0.0", "0.5", "2.0"}, {"0.0", "1.0", "3.0"}},
  };
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto& tags = splines[i];
    EXPECT_EQ(values(tags, 71), std::vector<std::string>{want[i].degree});
    EXPECT_EQ(values(tags, 70), std::vector<std::string>{want[i].flags});
    EXPECT_EQ(values(tags, 72), std::vector<std::string>{std::to_string(want[i].knots.size())});
    EXPECT_EQ(values(tags, 73), std::vector<std::string>{std::to_string(want[i].xs.size())});
    EXPECT_EQ(values(tags, 74), std::vector<std::string>{"0"});
    EXPECT_EQ(values(tags, 40), want[i].knots);
    EXPECT_EQ(values(tags, 10), want[i].xs);
    EXPECT_EQ(values(tags, 20), want[i].ys);
    EXPECT_EQ(values(tags, 30), want[i].zs);
  }
}

// Every text is in the one style, whose font file Windows CAD programs
// find and whose name is a stroke font of LibreCAD's with kana and kanji.
TEST(Dxf, TextsAreInAStyleOfAJapaneseFaceForEitherKindOfProgram) {
  Drawing d({{"TEXT", 7}});
  d.text("TEXT", {0, 0}, 2, "側面線図");
  d.text("TEXT", {0, 5}, 2, "WL 0.1", Align::kRight);
  const std::string file = d.file();
  for (const auto& text : entities_of(file, "TEXT")) EXPECT_EQ(values(text, 7), std::vector<std::string>{kTextStyle});
  const auto tags = tags_of(file);
  std::vector<std::string> styles, fonts;
  for (size_t i = 0; i + 1 < tags.size(); ++i) {
    if (tags[i] == std::pair<int, std::string>{0, "STYLE"}) {
      for (size_t j = i + 1; j < tags.size() && tags[j].first != 0; ++j) {
        if (tags[j].first == 2) styles.push_back(tags[j].second);
        if (tags[j].first == 3) fonts.push_back(tags[j].second);
      }
    }
    if (tags[i] == std::pair<int, std::string>{9, "$TEXTSTYLE"}) {
      EXPECT_EQ(tags[i + 1].second, kTextStyle);
    }
  }
  EXPECT_EQ(styles, (std::vector<std::string>{"Standard", "unicode"}));
  EXPECT_EQ(fonts, (std::vector<std::string>{"msgothic.ttc", "msgothic.ttc"}));
}

}  // namespace
}  // namespace dxf
