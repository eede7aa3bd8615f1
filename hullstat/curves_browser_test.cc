// The curves of form as a real browser draws them: headless Chromium renders
// the picture to a PNG, and the pixels must show every curve in its colour
// at the places the picture gives. Skipped only when Chromium is not
// installed.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "hull/testkit/browser_shot.h"
#include "hullstat/curves.h"
#include "hullstat/curves_fixture.h"

namespace hullstat {
namespace {

struct Colour {
  int r, g, b;
};

Colour colour_of(const std::string& hex) {
  return {std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
          std::stoi(hex.substr(5, 2), nullptr, 16)};
}

// How far the pixel nearest in colour, within `r` pixels, is from `c`.
int distance_near(const browser_shot::Image& img, double x, double y, Colour c, int r) {
  int best = 3 * 255;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int px = int(std::floor(x)) + dx, py = int(std::floor(y)) + dy;
      if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
      const unsigned char* p = &img.rgba[4 * (size_t(py) * img.width + px)];
      best = std::min(best, std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b));
    }
  return best;
}

TEST(CurvesInBrowser, EveryCurveShowsInItsColourWhereThePictureSays) {
  std::optional<std::filesystem::path> chromium = browser_shot::find_chromium();
  if (!chromium) GTEST_SKIP() << "chromium is not installed";

  const std::string svg = curves_svg(hull(), "hull.OFF", rows());
  std::smatch size;
  ASSERT_TRUE(std::regex_search(svg, size, std::regex("width=\"([0-9]+)\" height=\"([0-9]+)\"")));
  const int width = std::stoi(size[1]), height = std::stoi(size[2]);
  browser_shot::Browser browser(*chromium);
  const std::optional<browser_shot::Image> shot = browser.screenshot(svg, width, height);
  ASSERT_TRUE(shot) << browser.error();
  const browser_shot::Image& img = *shot;
  ASSERT_EQ(img.width, width);
  ASSERT_EQ(img.height, height);
  EXPECT_GT(img.inked(), 20000);

  // At each row's mark the curve's own colour; halfway to the next, its
  // line, dashed or not.
  std::regex curve("<polyline data-column=\"([a-z_0-9]+)\"[^>]*stroke=\"(#[0-9a-f]{6})\"[^>]*points=\"([^\"]*)\"");
  std::regex pair("(-?[0-9.]+),(-?[0-9.]+)");
  int curves = 0;
  for (auto c = std::sregex_iterator(svg.begin(), svg.end(), curve); c != std::sregex_iterator(); ++c) {
    ++curves;
    SCOPED_TRACE((*c)[1].str());
    const Colour colour = colour_of((*c)[2]);
    const std::string list = (*c)[3];
    std::vector<std::pair<double, double>> points;
    for (auto p = std::sregex_iterator(list.begin(), list.end(), pair); p != std::sregex_iterator(); ++p)
      points.emplace_back(std::stod((*p)[1]), std::stod((*p)[2]));
    ASSERT_GE(points.size(), 10u);
    for (size_t k = 0; k < points.size(); ++k) {
      EXPECT_LT(distance_near(img, points[k].first, points[k].second, colour, 4), 60) << "point " << k;
      if (k + 1 < points.size()) {
        const double mx = (points[k].first + points[k + 1].first) / 2, my = (points[k].second + points[k + 1].second) / 2;
        EXPECT_LT(distance_near(img, mx, my, colour, 3), 150) << "between points " << k << " and " << k + 1;
      }
    }
  }
  EXPECT_EQ(curves, 20);

  // The curves' colours show nowhere else: not in a plot's empty corner,
  // above its curves at the top draught and left of them at the lowest.
  std::regex frame("<rect x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"170\" height=\"140\"");
  for (auto f = std::sregex_iterator(svg.begin(), svg.end(), frame); f != std::sregex_iterator(); ++f) {
    const double x0 = std::stod((*f)[1]), y0 = std::stod((*f)[2]);
    for (const char* hex : {"#0030c0", "#c03000"}) {
      const Colour colour = colour_of(hex);
      EXPECT_GT(distance_near(img, x0 + 160, y0 + 130, colour, 5), 200) << "lower right of " << x0 << "," << y0;
    }
  }

  if (!HasFailure()) browser.clean_up();
}

// Where two curves of a panel coincide (Cp and Cwp, the displacements in
// sea and fresh water), both colours show at every mark and between them.
TEST(CurvesInBrowser, CoincidentCurvesBothShow) {
  std::optional<std::filesystem::path> chromium = browser_shot::find_chromium();
  if (!chromium) GTEST_SKIP() << "chromium is not installed";

  std::vector<Particulars> table = rows();
  for (Particulars& p : table) {
    p.cwp = p.cp;
    p.displacement_fw = p.displacement;
  }
  const std::string svg = curves_svg(hull(), "hull.OFF", table);
  std::smatch size;
  ASSERT_TRUE(std::regex_search(svg, size, std::regex("width=\"([0-9]+)\" height=\"([0-9]+)\"")));
  browser_shot::Browser browser(*chromium);
  const std::optional<browser_shot::Image> shot = browser.screenshot(svg, std::stoi(size[1]), std::stoi(size[2]));
  ASSERT_TRUE(shot) << browser.error();

  for (const char* name : {"cp", "cwp", "displacement_t", "displacement_fw_t"}) {
    SCOPED_TRACE(name);
    std::smatch curve;
    ASSERT_TRUE(std::regex_search(svg, curve,
                                  std::regex(std::string("<polyline data-column=\"") + name +
                                             "\"[^>]*stroke=\"(#[0-9a-f]{6})\"[^>]*points=\"([^\"]*)\"")));
    const Colour colour = colour_of(curve[1]);
    const std::string list = curve[2];
    // At the marks of the ten rows (the displacements start at the origin
    // too, where the one drawn last covers the other's first dash).
    std::regex pair("(-?[0-9.]+),(-?[0-9.]+)");
    std::vector<std::pair<double, double>> points;
    for (auto p = std::sregex_iterator(list.begin(), list.end(), pair); p != std::sregex_iterator(); ++p)
      points.emplace_back(std::stod((*p)[1]), std::stod((*p)[2]));
    ASSERT_GE(points.size(), 10u);
    for (size_t k = points.size() - 10; k < points.size(); ++k)
      EXPECT_LT(distance_near(*shot, points[k].first, points[k].second, colour, 5), 150) << "point " << k;
  }
  if (!HasFailure()) browser.clean_up();
}

}  // namespace
}  // namespace hullstat
