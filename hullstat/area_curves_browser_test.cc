// The sectional area curve and the Bonjean curves as a real browser draws
// them: headless Chromium renders each picture, and the pixels must show
// every row of its table where the picture's frame puts that row's values,
// in the curve's colour. Skipped only when Chromium is not installed.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "hull/testkit/browser_fixture.h"
#include "hullstat/area_curves.h"

namespace hullstat {
namespace {

// Five sections over 10 m, the aft one cut up, at a trim by the stern.
Hull cut_up_hull(hull::Offsets& off) {
  off.SFN = "cutup.OFF";
  off.LALL = off.LPP = 10;
  off.BRTH = 2;
  off.DPTH = off.DRAFT = 1.2f;
  off.sections = {{0, "Q", {0.6f, 0.8f, 1.2f}, {0, 0.6f, 0.8f}},
                  {2.5f, "Q", {0, 0.2f, 1.2f}, {0, 0.6f, 0.9f}},
                  {5, "Q", {0, 0, 1.2f}, {0, 1, 1}},
                  {7.5f, "Q", {0, 0.3f, 1.2f}, {0, 0.7f, 0.9f}},
                  {10, "Q", {0, 0, 1.2f}, {0, 0.3f, 0.5f}}};
  return hull_of(off, "cutup.OFF");
}

// The rows of a table's text, as numbers.
std::vector<std::vector<double>> numbers(const std::string& csv) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<double> row;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) row.push_back(std::stod(cell));
    rows.push_back(row);
  }
  return rows;
}

class AreaCurvesInBrowser : public browser_shot::BrowserTest {
 protected:
  browser_shot::Image shot(const std::string& svg) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(svg, m, std::regex("width=\"([0-9]+)\" height=\"([0-9]+)\"")));
    const std::optional<browser_shot::Image> img = browser_->screenshot(svg, std::stoi(m[1]), std::stoi(m[2]));
    EXPECT_TRUE(img) << browser_->error();
    return img.value_or(browser_shot::Image{});
  }
};

constexpr int kRed = 0, kGreen = 1, kBlue = 2;

TEST_F(AreaCurvesInBrowser, TheSectionalAreaCurveIsDrawnWhereItsTableSays) {
  hull::Offsets off;
  const Hull hull = cut_up_hull(off);
  const AreaCurve sac = sectional_area_curve(hull, 0.5, 0.2);
  const browser_shot::Image img = shot(sac_svg(off, "cutup.OFF", hull, sac, "喫水 0.5 m"));
  const PlotFrame f = sac_frame(hull, sac);

  // x_m, station, waterline_m, area_m2: each row and the line halfway to
  // the next.
  const std::vector<std::vector<double>> rows = numbers(sac_table(sac));
  ASSERT_EQ(rows.size(), 5u);
  for (size_t k = 0; k < rows.size(); ++k) {
    const double x = f.px_x(rows[k][0]), y = f.px_y(rows[k][3]);
    EXPECT_GT(img.strength_near(x, y, kBlue), 60) << "row " << k;
    if (k + 1 < rows.size()) {
      const double x2 = f.px_x(rows[k + 1][0]), y2 = f.px_y(rows[k + 1][3]);
      EXPECT_GT(img.strength_near((x + x2) / 2, (y + y2) / 2, kBlue), 60) << "after row " << k;
    }
  }
  // Nothing blue high over the curve where it starts, nor low under its
  // fullest section.
  EXPECT_EQ(img.strength_near(f.px_x(rows[0][0] / 2 + rows[1][0] / 2), f.top + 8, kBlue, 4), 0);
  EXPECT_EQ(img.strength_near(f.px_x(5), f.top + f.height - 8, kBlue, 4), 0);
  // The LCB's line, dashed, in red somewhere up its height.
  int red = 0;
  for (int k = 1; k < 20; ++k) red = std::max(red, img.strength_near(f.px_x(sac.lcb), f.top + k * f.height / 20, kRed));
  EXPECT_GT(red, 60);
}

TEST_F(AreaCurvesInBrowser, TheBonjeanCurvesAreDrawnWhereTheirTableSays) {
  hull::Offsets off;
  const Hull hull = cut_up_hull(off);
  const AreaCurve sac = sectional_area_curve(hull, 0.5, 0.2);
  const std::vector<BonjeanCurve> curves = bonjean_curves(hull, sac.section_waterline);
  const browser_shot::Image img = shot(bonjean_svg(off, "cutup.OFF", hull, curves, sac, "喫水 0.5 m"));
  const BonjeanFrame b = bonjean_frame(hull, curves);
  const PlotFrame& f = b.frame;

  // section, station, x_m, height_m, area_m2, moment_m3: the area in blue
  // right of its section's place, the moment in red dashes where no area
  // runs over it.
  const std::vector<std::vector<double>> rows = numbers(bonjean_table(curves));
  ASSERT_GT(rows.size(), 50u);
  int moments = 0;
  for (const std::vector<double>& row : rows) {
    const double x = f.px_x(row[2]), y = f.px_y(row[3]);
    const double area = x + row[4] * b.area_scale, moment = x + row[5] * b.moment_scale;
    EXPECT_GT(img.strength_near(area, y, kBlue), 60) << "section " << row[0] << " at " << row[3];
    if (std::fabs(moment - area) < 4) continue;
    ++moments;
    EXPECT_GT(img.strength_near(moment, y, kRed, 3), 60) << "section " << row[0] << " at " << row[3];
  }
  EXPECT_GT(moments, 30);
  // The waterline across, at its height at each place of the curve.
  for (size_t k = 0; k + 1 < sac.x.size(); ++k) {
    int green = 0;
    for (int step = 0; step <= 10; ++step) {
      const double xm = sac.x[k] + (sac.x[k + 1] - sac.x[k]) * step / 10;
      const double level = sac.waterline[k] + (sac.waterline[k + 1] - sac.waterline[k]) * step / 10;
      green = std::max(green, img.strength_near(f.px_x(xm), f.px_y(level), kGreen));
    }
    EXPECT_GT(green, 30) << "after place " << k;
  }
}

}  // namespace
}  // namespace hullstat
