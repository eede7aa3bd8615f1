// The body plan as a real browser draws it: headless Chromium renders the
// picture to a PNG, and the pixels must show the curves where the offsets put
// them. Skipped only when Chromium is not installed.

#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "hullplot/body_plan.h"

namespace hullplot {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> find_chromium() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    for (const char* name : {"chromium", "chromium-browser"}) {
      fs::path candidate = fs::path(dir) / name;
      if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return std::nullopt;
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // How strongly a pixel shows the curves' blue: 0 for white, grey or black.
  int blue(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const unsigned char* p = &rgba[4 * (size_t(y) * width + x)];
    return std::max(0, p[2] - std::max(p[0], p[1]));
  }
  // The bluest pixel within `r` pixels.
  int blue_near(double x, double y, int r = 2) const {
    int best = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) best = std::max(best, blue(int(std::floor(x)) + dx, int(std::floor(y)) + dy));
    return best;
  }
};

std::optional<Image> read_png(const fs::path& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return std::nullopt;
  png.format = PNG_FORMAT_RGBA;
  Image img;
  img.width = int(png.width);
  img.height = int(png.height);
  img.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr)) return std::nullopt;
  return img;
}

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
  std::optional<fs::path> chromium = find_chromium();
  if (!chromium) GTEST_SKIP() << "chromium is not installed";

  std::string dir_template = (fs::temp_directory_path() / "hullplot-browser-XXXXXX").string();
  ASSERT_EQ(dir_template.find('\''), std::string::npos) << "the command below quotes paths in ''";
  ASSERT_NE(mkdtemp(dir_template.data()), nullptr);
  const fs::path dir(dir_template);
  const fs::path svg = dir / "browser.svg", png = dir / "browser.png", profile = dir / "profile";
  fs::create_directory(profile);
  {
    std::ofstream out(svg, std::ios::binary);
    out << body_plan_svg(fixture(), "browser.OFF");
  }
  // The window is the picture's size, so a pixel is a unit of the picture.
  std::string command = "timeout -k 10 90 '" + chromium->string() + "' --headless --disable-gpu --no-first-run" +
                        " --disable-background-networking --disable-component-update --disable-sync" +
                        (geteuid() == 0 ? " --no-sandbox" : "") + " --user-data-dir='" + profile.string() +
                        "' --hide-scrollbars --force-device-scale-factor=1 --window-size=1020,776" +
                        " --screenshot='" + png.string() + "' 'file://" + svg.string() + "' >'" +
                        (dir / "chromium.log").string() + "' 2>&1";
  int status = std::system(command.c_str());
  ASSERT_EQ(status, 0) << "chromium failed or timed out; see " << (dir / "chromium.log");
  std::optional<Image> img = read_png(png);
  ASSERT_TRUE(img) << "no PNG at " << png;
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

  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace hullplot
