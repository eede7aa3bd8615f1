// The GZ curve as a real browser draws it: headless Chromium renders the
// picture to a PNG, and the pixels must show the curve in blue at the places
// the picture gives and the tangent of GM in red, with no blue where the
// curve does not run, and the flooding angle's line at its heel. Skipped
// only when Chromium is not installed.

#include <gtest/gtest.h>

#include <regex>

#include "hull/testkit/browser_shot.h"
#include "hullstat/gz_curve_fixture.h"

namespace hullstat {
namespace {

TEST(GzCurveInBrowser, TheCurveAndTheTangentShowWhereThePictureSays) {
  std::optional<std::filesystem::path> chromium = browser_shot::find_chromium();
  if (!chromium) GTEST_SKIP() << "chromium is not installed";

  const std::string svg = picture(0.9f);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("width=\"([0-9]+)\" height=\"([0-9]+)\"")));
  browser_shot::Browser browser(*chromium);
  const std::optional<browser_shot::Image> shot = browser.screenshot(svg, std::stoi(m[1]), std::stoi(m[2]));
  ASSERT_TRUE(shot) << browser.error();
  const browser_shot::Image& img = *shot;

  ASSERT_TRUE(std::regex_search(svg, m, std::regex("<polyline class=\"gz\"[^>]*points=\"([^\"]*)\"")));
  const std::string list = m[1];
  std::regex pair("(-?[0-9.]+),(-?[0-9.]+)");
  int points = 0;
  for (auto p = std::sregex_iterator(list.begin(), list.end(), pair); p != std::sregex_iterator(); ++p, ++points)
    EXPECT_GT(img.blue_near(std::stod((*p)[1]), std::stod((*p)[2])), 60) << "degree " << points;
  EXPECT_EQ(points, 91);

  ASSERT_TRUE(std::regex_search(
      svg, m, std::regex("<g class=\"gm\"[^>]*>\n<line x1=\"([0-9.]+)\" y1=\"([0-9.]+)\" x2=\"([0-9.]+)\" y2=\"([0-9.]+)\"")));
  const double x1 = std::stod(m[1]), y1 = std::stod(m[2]), x2 = std::stod(m[3]), y2 = std::stod(m[4]);
  // Dashed: some pixel along the last third of it is red.
  int red = 0;
  for (int k = 0; k <= 20; ++k) {
    const double t = 2.0 / 3 + k / 60.0;
    red = std::max(red, img.strength_near(x1 + t * (x2 - x1), y1 + t * (y2 - y1), 0, 1));
  }
  EXPECT_GT(red, 60);

  // No blue above the curve at its peak, nor far under it at 20 degrees.
  EXPECT_EQ(img.blue_near(80 + 600.0 * 45 / 90, 60, 4), 0);
  EXPECT_EQ(img.blue_near(80 + 600.0 * 20 / 90, 350, 4), 0);

  if (!HasFailure()) browser.clean_up();
}

// The flooding angle's line, magenta, stands at θf on the heel axis where
// the picture puts it, the whole height of the frame, and nowhere beside.
TEST(GzCurveInBrowser, TheFloodingAngleIsMarkedWhereThePictureSays) {
  std::optional<std::filesystem::path> chromium = browser_shot::find_chromium();
  if (!chromium) GTEST_SKIP() << "chromium is not installed";
  Stability st = levers(0.9f);
  st.flooding = 33.5f;
  Particulars row;
  row.draught = 0.2;
  row.displacement = 0.3;
  const std::string svg = gz_svg(hull(), "hull.OFF", row, st);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("width=\"([0-9]+)\" height=\"([0-9]+)\"")));
  browser_shot::Browser browser(*chromium);
  const std::optional<browser_shot::Image> shot = browser.screenshot(svg, std::stoi(m[1]), std::stoi(m[2]));
  ASSERT_TRUE(shot) << browser.error();
  const browser_shot::Image& img = *shot;

  ASSERT_TRUE(std::regex_search(svg, m, std::regex("<g class=\"flooding\"[^>]*>\n<line x1=\"([0-9.]+)\"")));
  const double x = std::stod(m[1]);
  EXPECT_NEAR(x, 80 + 600 * 33.5 / 90, 0.01);
  auto magenta_near = [&](double cx, double cy, int r) {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int px = int(cx) + dx, py = int(cy) + dy;
        if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
        const unsigned char* p = &img.rgba[4 * (size_t(py) * size_t(img.width) + size_t(px))];
        if (p[0] > 120 && p[2] > 120 && p[1] + 60 < std::min(p[0], p[2])) return true;
      }
    return false;
  };
  for (double y = 70; y <= 350; y += 20) {
    EXPECT_TRUE(magenta_near(x, y, 1)) << "at y " << y;
    EXPECT_FALSE(magenta_near(x - 8, y, 2)) << "aft of it, at y " << y;
    EXPECT_FALSE(magenta_near(x + 8, y, 2)) << "beyond it, at y " << y;
  }
  if (!HasFailure()) browser.clean_up();
}

}  // namespace
}  // namespace hullstat
