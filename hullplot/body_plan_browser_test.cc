// The body plan as a real browser draws it: headless Chromium renders the
// picture to a PNG, and the pixels must show the curves where the offsets put
// them. Skipped only when Chromium is not installed.

#include <gtest/gtest.h>

#include <filesystem>

#include "hullplot/body_plan.h"
#include "hullplot/browser_shot.h"

namespace hullplot {
namespace {

namespace fs = std::filesystem;
using browser_shot::Image;

// Sections of one shape at stations 7.5 ("M", right) and 2.5 ("Q", mirrored
// left): from the keel at half-breadth 0.1 out to 0.4 at height 0.2, then
// straight up to 0.6. At 750 pixels a metre the centreline is at x = 510 and
// the baseline at y = 640.
Offsets fixture() {
  Offsets off;
  off.SFN = "browser.OFF";
  off.LALL = off.LPP = 4;
  off.BRTH = 1.2f;
  off.DPTH = off.DRAFT = 0.8f;
  off.sections = {Section{7.5f, "M", {0, 0.2f, 0.6f}, {0.1f, 0.4f, 0.4f}},
                  Section{2.5f, "Q", {0, 0.2f, 0.6f}, {0.1f, 0.4f, 0.4f}}};
  return off;
}

TEST(BodyPlanInBrowser, CurvesAreDrawnWhereTheOffsetsSay) {
  std::optional<fs::path> chromium = browser_shot::find_chromium();
  if (!chromium) GTEST_SKIP() << "chromium is not installed";

  browser_shot::Shot shot = browser_shot::screenshot(*chromium, body_plan_svg(fixture(), "browser.OFF"), 1020, 776);
  ASSERT_TRUE(shot.image) << shot.error;
  const Image* img = &*shot.image;
  ASSERT_EQ(img->width, 1020);
  ASSERT_EQ(img->height, 776);

  // Not blank: dark lines, text and blue curves on white.
  int inked = 0, blue = 0;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) {
      const unsigned char* p = &img->rgba[4 * (size_t(y) * img->width + x)];
      if (p[0] < 200 || p[1] < 200 || p[2] < 200) ++inked;
      if (img->blue(x, y) > 60) ++blue;
    }
  EXPECT_GT(inked, 5000);
  EXPECT_GT(blue, 1000);

  // Along both curves, at their points and halfway between them; and nothing
  // blue where the other side's mirror image would be, off the curves.
  for (bool left : {false, true}) {
    auto x = [&](double Z) { return 510 + (left ? -Z : Z) * 750; };
    auto y = [](double Y) { return 640 - Y * 750; };
    for (auto [Z, Y] : std::initializer_list<std::pair<double, double>>{
             {0.1, 0}, {0.25, 0.1}, {0.4, 0.2}, {0.4, 0.4}, {0.4, 0.6}})
      EXPECT_GT(img->blue_near(x(Z), y(Y)), 60) << (left ? "left " : "right ") << Z << " " << Y;
    for (auto [Z, Y] : std::initializer_list<std::pair<double, double>>{{0.2, 0.4}, {0.55, 0.4}, {0.4, 0.75}})
      EXPECT_EQ(img->blue_near(x(Z), y(Y)), 0) << (left ? "left " : "right ") << Z << " " << Y;
  }

  // The "M" section on the right is drawn heavier than the "Q" on the left:
  // across the straight part at height 0.4, its line is wider and bluer.
  auto across = [&](int centre_x, int& wide) {
    int sum = 0;
    wide = 0;
    for (int dx = -8; dx <= 8; ++dx) {
      int b = img->blue(centre_x + dx, 340);
      sum += b;
      if (b > 60) ++wide;
    }
    return sum;
  };
  int wide_m = 0, wide_q = 0;
  int sum_m = across(810, wide_m), sum_q = across(210, wide_q);
  EXPECT_GE(wide_m, 3);
  EXPECT_LE(wide_q, 2);
  EXPECT_GT(sum_m, 2 * sum_q);

  if (!HasFailure()) fs::remove_all(shot.dir);
}

}  // namespace
}  // namespace hullplot
