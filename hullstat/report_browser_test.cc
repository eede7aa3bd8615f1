// The stability report as a real browser draws and prints it: a whole run
// in memory writes the page and the table of levers; headless Chromium
// draws the page, and the levers of the table must show in blue where the
// curve's own scale puts them; the criteria's texts are there, inside the
// page's margins; printed, the page is one A4 sheet. Skipped only when
// Chromium is not installed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "hull/testkit/browser_shot.h"
#include "hullstat/driver.h"
#include "hullstat/options.h"
#include "runtime/testkit/testing.h"

namespace hullstat {
namespace {

const std::string kBoxSection = "3,\"Q\"\n0 0\n0 1\n1 1\n";
const std::string kBox = "\"box.OFF\"\n10,10,2,1,1\n3\n10\n" + kBoxSection + "5\n" + kBoxSection + "0\n" + kBoxSection;

struct Session : rt::InMemoryRun {
  Session() : InMemoryRun("hullstat", {}) {}
  int operator()(const std::vector<std::string_view>& args) { return run(rt, parse_options(args)); }
};

// A millimetre of the page in pixels, the page drawn at 96 pixels an inch.
constexpr double kPixelsPerMm = 96 / 25.4;

TEST(StabilityReportInBrowser, TheLeversAndTheCriteriaShowWhereTheFilesSay) {
  std::optional<std::filesystem::path> chromium = browser_shot::find_chromium();
  if (!chromium) GTEST_SKIP() << "chromium is not installed";
  Session r;
  r.disk.files["box.OFF"] = kBox;
  ASSERT_EQ(r({"box.OFF", "--draught", "0.5", "--kg", "0.6", "--lcg", "5", "--flood-angle", "35"}), 0) << r.term.err;
  const std::string svg = r.disk.files["box-stability.svg"];
  ASSERT_NE(svg.find("width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\""), std::string::npos) << svg.substr(0, 400);

  browser_shot::Browser browser(*chromium);
  const std::optional<browser_shot::Image> shot =
      browser.screenshot(svg, int(std::ceil(210 * kPixelsPerMm)), int(std::ceil(297 * kPixelsPerMm)));
  ASSERT_TRUE(shot) << browser.error();
  const browser_shot::Image& img = *shot;

  // The curve's box on the page, and its scale of levers from its labels.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m,
                                std::regex("<svg class=\"plot\" x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" "
                                           "height=\"[0-9.]+\" viewBox=\"0 0 ([0-9.]+) [0-9.]+\">")));
  const double box_x = std::stod(m[1]), box_y = std::stod(m[2]), box_scale = std::stod(m[3]) / std::stod(m[4]);
  std::regex tick("<text x=\"74\" y=\"([0-9.]+)\" text-anchor=\"end\">(-?[0-9.]+)</text>");
  std::vector<std::pair<double, double>> ticks;  // (value, place)
  for (auto t = std::sregex_iterator(svg.begin(), svg.end(), tick); t != std::sregex_iterator(); ++t)
    ticks.emplace_back(std::stod((*t)[2]), std::stod((*t)[1]) - 4);
  ASSERT_GE(ticks.size(), 3u);
  const auto [v0, p0] = ticks.front();
  const auto [v1, p1] = ticks.back();

  // Each row of the table of levers, on the page.
  std::istringstream csv(r.disk.files["box-gz.csv"]);
  std::string row;
  std::getline(csv, row);
  EXPECT_EQ(row, "heel_deg,gz_m,trim_m");
  int rows = 0;
  for (; std::getline(csv, row); ++rows) {
    double heel = 0, gz = 0;
    ASSERT_EQ(std::sscanf(row.c_str(), "%lf,%lf", &heel, &gz), 2) << row;
    const double x = box_x + box_scale * (80 + 600 * heel / 90), y = box_y + box_scale * (p0 + (gz - v0) / (v1 - v0) * (p1 - p0));
    EXPECT_GT(img.blue_near(x * kPixelsPerMm, y * kPixelsPerMm, 3), 60) << row;
  }
  EXPECT_EQ(rows, 10);
  // Nothing blue in the criteria's table below the curve.
  const double below = box_y + box_scale * 420;
  for (double x = 20; x < 190; x += 10) EXPECT_EQ(img.blue_near(x * kPixelsPerMm, (below + 20) * kPixelsPerMm, 4), 0) << x;

  // The texts as the browser lays them out: each inside the margins, the
  // criteria and their verdicts there.
  const std::optional<std::vector<std::string>> texts = browser.measure(svg, R"(
    const out = [];
    for (const t of document.querySelectorAll('text')) {
      if (t.closest('svg.plot')) continue;
      const b = t.getBBox(), g = t.closest('g');
      out.push([b.x.toFixed(2), (b.x + b.width).toFixed(2), g ? g.getAttribute('class') : '', t.textContent].join('|'));
    }
    return out;)");
  ASSERT_TRUE(texts) << browser.error();
  std::string criteria;
  for (const std::string& line : *texts) {
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '|');) f.push_back(field);
    ASSERT_GE(f.size(), 4u) << line;
    EXPECT_GE(std::stod(f[0]), 14.5) << line;
    EXPECT_LE(std::stod(f[1]), 195.5) << line;
    if (f[2] == "criteria") criteria += f[3] + "\n";
  }
  for (const char* shown : {"GZ 曲線下の面積 0～30度", "GZ 曲線下の面積 0～浸水角", "GZ 曲線下の面積 30～浸水角", "30度以上での最大の GZ",
                            "最大の GZ の横傾斜角", "初期の GM", "合格"})
    EXPECT_NE(criteria.find(shown), std::string::npos) << shown << "\n" << criteria;

  if (!HasFailure()) browser.clean_up();
}

// Printed from the browser, the page is one A4 sheet.
TEST(StabilityReportInBrowser, ItPrintsOnOneA4Page) {
  std::optional<std::filesystem::path> chromium = browser_shot::find_chromium();
  if (!chromium) GTEST_SKIP() << "chromium is not installed";
  Session r;
  r.disk.files["box.OFF"] = kBox;
  ASSERT_EQ(r({"box.OFF", "--draught", "0.5", "--kg", "0.6", "--flood-point", "2,1,1"}), 0) << r.term.err;
  browser_shot::Browser browser(*chromium);
  const std::optional<std::filesystem::path> pdf = browser.print(r.disk.files["box-stability.svg"]);
  ASSERT_TRUE(pdf) << browser.error();
  std::string info;
  if (FILE* p = popen(("pdfinfo '" + pdf->string() + "'").c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) info += buffer;
    pclose(p);
  }
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  if (!HasFailure()) browser.clean_up();
}

}  // namespace
}  // namespace hullstat
