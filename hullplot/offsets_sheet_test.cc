#include "hullplot/offsets_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "hullplot/example_hull_fixture.h"
#include "hullplot/lines_hull_fixture.h"

namespace hullplot {
namespace {

hull::Section section(float CSD, std::vector<float> Y, std::vector<float> Z) {
  hull::Section s;
  s.CSD = CSD;
  s.CSN = "Q";
  s.Y3D = std::move(Y);
  s.Z3D = std::move(Z);
  return s;
}

// A section crossed three times by one waterline, a transom of one point
// that no level meets and a station without points, given out of station
// order.
hull::Offsets awkward() {
  return example_hull("awkward", {section(8, {0, 0.3f, 0.2f, 0.5f}, {0, 0.1f, 0.22f, 0.15f}),
                                  section(0, {0.23f}, {0.07f}), section(5, {}, {})});
}

TEST(OffsetsSheet, ACellPerSectionAndLevelWithEveryCrossingOrADash) {
  const hull::Offsets off = awkward();
  const Lines lines = lines_of(off, levels_of(off, {.waterline_spacing_mm = 250, .buttock_spacing_mm = 100}, ""));
  const std::vector<std::vector<std::string>> want = {
      {"St.", "0", "5", "8"},  // aft to fore, whatever the file's order
      {"x", "0", "2000", "3200"},
      {"WL 500", "—", "—", "150"},
      {"WL 250", "—", "—", "83/160/208"},  // in girth order: up, back down, up again
      {"WL 0", "—", "—", "0"},
      {"キール高さ", "230", "—", "0"},
      {"BL 100", "—", "—", "300"},
      {"BL 200", "—", "—", "217/286"},  // out and back in
      {"舷端高さ", "230", "—", "500"},
      {"舷端半幅", "70", "—", "150"},
  };
  EXPECT_EQ(offsets_cells(lines), want);
}

// A keel measured twice a hair apart lies along the base: two crossings in
// the table, one length on the sheet.
TEST(OffsetsSheet, CrossingsThatRoundToOneMillimetreShowOnce) {
  const hull::Offsets off = example_hull("keel", {section(5, {0, 0, 0.5f}, {0, 0.0004f, 0.3f})});
  const Lines lines = lines_of(off, levels_of(off, {.waterline_spacing_mm = 500}, ""));
  ASSERT_EQ(lines.sections[0].waterlines.size(), 3u);
  EXPECT_EQ(offsets_cells(lines)[3], (std::vector<std::string>{"WL 0", "0"}));
}

TEST(OffsetsSheet, TheDesignWaterlineIsMarkedAndLengthsAreWholeMillimetres) {
  const hull::Offsets off = awkward();
  const Lines lines = lines_of(off, levels_of(off, {.waterline_spacing_mm = 250, .draught = 0.4f}, ""));
  const auto cells = offsets_cells(lines);
  EXPECT_EQ(cells[3][0], "DWL 400");
  EXPECT_EQ(mm_text(0.0125f), "13");  // 12.5 away from zero
  EXPECT_EQ(mm_text(1.2344f), "1234");
  EXPECT_EQ(mm_text(0), "0");
}

// A base one noisy point below the rest (the sample's keel): the waterline
// there meets that section only and is left out; the table starts at the
// first waterline that crosses sections, the keel's row under it.
TEST(OffsetsSheet, TheWaterlinesStartWhereTheyCrossAndTheKeelHasItsRow) {
  hull::Offsets off = lines_hull(11, 9);
  off.sections[4].Y3D[0] = -0.002f;
  const Lines lines = lines_of(off, levels_of(off, {.waterline_spacing_mm = 50}, ""));
  ASSERT_EQ(lines.levels.waterlines.front(), 0);
  EXPECT_EQ(first_waterline(lines), 1u);
  const auto cells = offsets_cells(lines);
  std::vector<std::string> labels;
  for (const auto& row : cells) labels.push_back(row[0]);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "WL 0"), 0);
  const auto keel = std::find(labels.begin(), labels.end(), "キール高さ");
  ASSERT_NE(keel, labels.end());
  EXPECT_EQ(*(keel - 1), "WL 50");
  EXPECT_EQ(cells[size_t(keel - labels.begin())][5], "0");
  EXPECT_EQ(cells[size_t(keel - labels.begin())][6], "2");
  // Where WL 0 crosses two sections it stays.
  off.sections[5].Y3D[0] = -0.002f;
  EXPECT_EQ(first_waterline(lines_of(off, levels_of(off, {.waterline_spacing_mm = 50}, ""))), 0u);
}

// The sheet's columns stand in station order, aft to fore, headed by the
// stations as the drawing numbers them, whatever order the file gives
// (the converter writes the bow's end first when the bow is on the left).
TEST(OffsetsSheet, ColumnsAreHeadedByTheStationsAftToFore) {
  hull::Offsets off = lines_hull(11, 9);
  std::reverse(off.sections.begin(), off.sections.end());
  const Lines lines = lines_of(off, levels_of(off, {}, ""));
  const std::string svg = offsets_sheet_svg(off, lines, kDefaultSheet, "hull.OFF");
  std::vector<std::string> heads;
  const std::regex head(R"re(<text x="[-0-9.]+" y="[-0-9.]+" text-anchor="middle" font-weight="bold">([^<]*)</text>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), head); it != std::sregex_iterator(); ++it)
    heads.push_back((*it)[1]);
  EXPECT_EQ(heads, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

struct Text {
  double x, y;
  std::string content;
};

std::vector<Text> texts(const std::string& svg) {
  std::vector<Text> out;
  const std::regex text(R"re(<text x="([-0-9.]+)" y="([-0-9.]+)"[^>]*>([^<]*)</text>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it)
    out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
  return out;
}

// On every sheet, with few sections or many: the sheet's size in
// millimetres, a column for each section, and every text inside the sheet.
TEST(OffsetsSheet, EverySectionHasItsColumnOnTheSheet) {
  std::vector<hull::Section> many;
  for (int i = 0; i < 100; ++i) many.push_back(section(float(i) / 10, {0, 0.4f, 0.8f}, {0, 0.5f, 0.6f}));
  struct Case {
    hull::Offsets off;
    Sheet sheet;
    const char* size;
  } cases[] = {
      {awkward(), kSheets[0], R"(width="420mm" height="297mm" viewBox="0 0 420 297")"},
      {example_hull("many", many), kSheets[0], R"(width="420mm" height="297mm")"},
      {example_hull("many", many), kSheets[3], R"(width="1189mm" height="841mm")"},
      {example_hull("none", {}), kSheets[2], R"(width="841mm" height="594mm")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const Lines lines = lines_of(c.off, levels_of(c.off, {}, ""));
    const std::string svg = offsets_sheet_svg(c.off, lines, c.sheet, "hull.OFF");
    EXPECT_NE(svg.find(c.size), std::string::npos);
    if (c.off.SFN == "awkward") {
      EXPECT_NE(svg.find("船体寸法表  awkward"), std::string::npos);
    }
    for (size_t i = 1; i <= c.off.sections.size(); ++i)
      EXPECT_NE(svg.find("<g id=\"section-" + std::to_string(i) + "\""), std::string::npos) << i;
    for (const Text& t : texts(svg)) {
      EXPECT_TRUE(t.x > 0 && t.x < c.sheet.width_mm && t.y > 0 && t.y < c.sheet.height_mm)
          << t.content << " at " << t.x << "," << t.y;
    }
  }
}

}  // namespace
}  // namespace hullplot
