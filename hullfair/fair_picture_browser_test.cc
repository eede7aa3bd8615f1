// The fairing's picture as a real browser draws it: headless Chromium
// renders NAME-fair.svg, and the pixels must show the combs and the needles
// where the file's own scales put them. A hull of circular sections along a
// straight length has straight waterlines and buttocks, whose combs must be
// nothing, and sections whose combs must be one length all round, outward;
// points pushed off it have needles as long as their deviations. Skipped
// only when Chromium is not installed.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "hull/testkit/browser_fixture.h"
#include "hullfair/fair_picture.h"
#include "hullfair/surface.h"

namespace hullfair {
namespace {

using browser_shot::Image;

constexpr double kRadius = 0.2;  // m: every section a quarter circle about (0, kRadius)
constexpr int kPoints = 13;      // 7.5 degrees apart

// Six sections at stations 2 to 7 of a 2 m hull, from the keel on the
// centreline round to the sheer at (kRadius, kRadius); `pushed` moves points
// (section, point) along the radius by mm, outward where positive.
hull::Offsets cylinder(const std::vector<std::tuple<int, int, double>>& pushed = {}) {
  hull::Offsets off;
  off.SFN = "cylinder.OFF";
  off.LALL = off.LPP = 2;
  off.BRTH = float(2 * kRadius);
  off.DPTH = off.DRAFT = float(kRadius);
  for (int i = 0; i < 6; ++i) {
    hull::Section sec;
    sec.CSD = float(2 + i);
    sec.CSN = "Q";
    for (int j = 0; j < kPoints; ++j) {
      const double a = 3.14159265358979323846 / 2 * j / (kPoints - 1);
      double r = kRadius;
      for (const auto& [pi, pj, mm] : pushed)
        if (pi == i && pj == j) r += mm / 1000;
      sec.Z3D.push_back(float(r * std::sin(a)));
      sec.Y3D.push_back(float(kRadius - r * std::cos(a)));
    }
    off.sections.push_back(sec);
  }
  return off;
}

double number(const std::string& svg, const std::string& pattern) {
  std::smatch m;
  EXPECT_TRUE(std::regex_search(svg, m, std::regex(pattern))) << pattern;
  return m.empty() ? NAN : std::stod(m[1]);
}

class FairPictureInBrowser : public browser_shot::BrowserTest {
 protected:
  std::optional<Image> draw(const std::string& svg) {
    const double width = number(svg, "<svg [^>]*width=\"([0-9.]+)\""), height = number(svg, "<svg [^>]*height=\"([0-9.]+)\"");
    std::optional<Image> img = browser_->screenshot(svg, int(std::ceil(width)), int(std::ceil(height)));
    EXPECT_TRUE(img) << browser_->error();
    return img;
  }
};

constexpr int kGreen = 1, kRed = 0, kBlue = 2;

// Whether a pixel within `r` of (x, y) is dark, as a black or grey line draws it.
bool dark_near(const Image& img, double x, double y, int r) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int px = int(x) + dx, py = int(y) + dy;
      if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
      const unsigned char* p = &img.rgba[4 * (size_t(py) * size_t(img.width) + size_t(px))];
      if (p[0] < 160 && p[1] < 160 && p[2] < 160) return true;
    }
  return false;
}

TEST_F(FairPictureInBrowser, StraightLinesHaveNoCombAndACirclesCombIsOneLengthOutward) {
  const hull::Offsets measured = cylinder();
  const Fair fair = fair_surface(measured, std::nullopt, 30);
  const std::string svg = fair_svg(measured, faired_offsets(measured, fair, "cylinder-faired.OFF"), fair, "cylinder.OFF");
  std::optional<Image> img = draw(svg);
  ASSERT_TRUE(img);

  // The sections' comb: the legend's tooth stands for its curvature.
  const double k = number(svg, "<g id=\"sections\" data-px-per-m=\"([0-9.]+)\"");
  const double ox = number(svg, "class=\"body-plan measured\" data-origin-x=\"([0-9.]+)\"");
  const double oy = number(svg, "class=\"body-plan measured\" data-origin-x=\"[0-9.]+\" data-origin-y=\"([0-9.]+)\"");
  const double per = number(svg, "id=\"comb-scale-sections\">\n[^\n]*\n<line class=\"scale\" data-curvature=\"([0-9.]+)\"");
  const double y1 = number(svg, "id=\"comb-scale-sections\">\n[^\n]*\n<line [^>]* y1=\"([0-9.]+)\"");
  const double y2 = number(svg, "id=\"comb-scale-sections\">\n[^\n]*\n<line [^>]* y2=\"([0-9.]+)\"");
  const double tooth = (y1 - y2) / per / kRadius;  // px, for the circle's curvature
  EXPECT_GT(tooth, 8);
  // In the file: every tooth of the measured body plan that long, along
  // its radius, outward; every tooth of a waterline or a buttock nothing.
  const size_t from = svg.find("class=\"body-plan measured\""), to = svg.find("class=\"body-plan faired\"");
  ASSERT_LT(from, to);
  const std::string plan = svg.substr(from, to - from);
  const std::regex line("<line class=\"tooth\" x1=\"([0-9.]+)\" y1=\"([0-9.]+)\" x2=\"([0-9.]+)\" y2=\"([0-9.]+)\"");
  int teeth = 0;
  for (auto m = std::sregex_iterator(plan.begin(), plan.end(), line); m != std::sregex_iterator(); ++m, ++teeth) {
    const double ax = std::stod((*m)[1]), ay = std::stod((*m)[2]), bx = std::stod((*m)[3]), by = std::stod((*m)[4]);
    EXPECT_NEAR(std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay)), tooth, 0.05) << (*m)[0];
    // The circle's centre, (0, kRadius), on the picture: the tip farther out.
    const double cx = ox, cy = oy - kRadius * k;
    EXPECT_NEAR(std::sqrt((bx - cx) * (bx - cx) + (by - cy) * (by - cy)),
                std::sqrt((ax - cx) * (ax - cx) + (ay - cy) * (ay - cy)) + tooth, 0.05)
        << (*m)[0];
  }
  EXPECT_EQ(teeth, 6 * (kPoints - 2));
  const std::string lines = svg.substr(svg.find("<g id=\"waterlines\""), svg.find("<g id=\"sections\"") - svg.find("<g id=\"waterlines\""));
  for (auto m = std::sregex_iterator(lines.begin(), lines.end(), line); m != std::sregex_iterator(); ++m) {
    EXPECT_EQ((*m)[1], (*m)[3]) << (*m)[0];
    EXPECT_EQ((*m)[2], (*m)[4]) << (*m)[0];
  }

  // Along every inner point's radius, on both sides of the centreline: green
  // out to the tooth's length, none past it nor on the inside.
  for (bool left : {false, true})
    for (int j = 1; j + 1 < kPoints; ++j) {
      const double a = 3.14159265358979323846 / 2 * j / (kPoints - 1);
      const double dx = (left ? -1 : 1) * std::sin(a), dy = std::cos(a);  // outward, on the picture
      const double rx = ox + (left ? -1 : 1) * kRadius * std::sin(a) * k, ry = oy - (kRadius - kRadius * std::cos(a)) * k;
      for (double f : {0.3, 0.6, 0.9})
        EXPECT_GT(img->strength_near(rx + f * tooth * dx, ry + f * tooth * dy, kGreen, 1), 20)
            << (left ? "left " : "right ") << j << " at " << f;
      for (double f : {1.6, -0.6})
        EXPECT_EQ(img->strength_near(rx + f * tooth * dx, ry + f * tooth * dy, kGreen, 1), 0)
            << (left ? "left " : "right ") << j << " at " << f;
    }

  // Every waterline and buttock straight: no green off it, either side,
  // along its length, measured and faired alike.
  const double kp = number(svg, "<g id=\"waterlines\" data-px-per-m=\"([0-9.]+)\"");
  const std::regex strip("<g class=\"line (measured|faired)\" data-name=\"(WL|BL) ([0-9]+) mm\" data-origin-x=\"(-?[0-9.]+)\" data-origin-y=\"([0-9.]+)\"");
  int strips = 0;
  for (auto m = std::sregex_iterator(svg.begin(), svg.end(), strip); m != std::sregex_iterator(); ++m, ++strips) {
    const double level = std::stod((*m)[3]) / 1000, sx = std::stod((*m)[4]), sy = std::stod((*m)[5]);
    const bool waterline = (*m)[2] == "WL";
    const double v = waterline ? std::sqrt(kRadius * kRadius - (kRadius - level) * (kRadius - level))
                               : kRadius - std::sqrt(kRadius * kRadius - level * level);
    const std::string what = std::string((*m)[1]) + " " + std::string((*m)[2]) + " " + std::string((*m)[3]);
    for (double x = 0.45; x <= 1.35; x += 0.05) {
      const double px = sx + x * kp, py = sy - v * kp;
      EXPECT_TRUE(dark_near(*img, px, py, 3)) << what << ": the line itself at " << x;
      for (double off : {-6.0, 6.0}) EXPECT_EQ(img->strength_near(px, py + off, kGreen, 2), 0) << what << " at " << x << " " << off;
    }
  }
  EXPECT_EQ(strips, 2 * (5 + 3));
}

TEST_F(FairPictureInBrowser, EachPointsNeedleRunsFromTheFairedSectionAsFarAsItsDeviation) {
  // Out 1.5 mm and in 1.5 mm, fitted; out 5 mm, left out.
  const hull::Offsets measured = cylinder({{2, 4, 1.5}, {3, 8, -1.5}, {4, 6, 5}});
  const Fair fair = fair_surface(measured, std::nullopt, 30);
  const hull::Offsets faired = faired_offsets(measured, fair, "cylinder-faired.OFF");
  const std::string svg = fair_svg(measured, faired, fair, "cylinder.OFF");
  std::optional<Image> img = draw(svg);
  ASSERT_TRUE(img);

  const std::string group = "<g id=\"deviations\" data-px-per-m=\"([0-9.]+)\" data-px-per-mm=\"[0-9.]+\" data-origin-x=\"([0-9.]+)\" data-origin-y=\"([0-9.]+)\"";
  const double k = number(svg, group);
  const double ox = number(svg, "<g id=\"deviations\" [^>]*data-origin-x=\"([0-9.]+)\"");
  const double oy = number(svg, "<g id=\"deviations\" [^>]*data-origin-y=\"([0-9.]+)\"");
  const double x1 = number(svg, "<line id=\"needle-scale\" [^>]* x1=\"([0-9.]+)\"");
  const double x2 = number(svg, "<line id=\"needle-scale\" [^>]* x2=\"([0-9.]+)\"");
  const double per_mm = (x2 - x1) / number(svg, "<line id=\"needle-scale\" data-mm=\"([0-9.]+)\"");

  const struct {
    int section, point, channel;
    PointState state;
  } cases[] = {{2, 4, kRed, PointState::kFitted}, {3, 8, kBlue, PointState::kFitted}, {4, 6, kRed, PointState::kOutlier}};
  for (const auto& c : cases) {
    const PointFit& p = fair.sections[size_t(c.section)].points[size_t(c.point)];
    ASSERT_EQ(p.state, c.state) << c.section << " " << c.point;
    EXPECT_GT(std::fabs(p.deviation), 0.0005) << c.section << " " << c.point;
    const bool left = c.section < 3;  // stations 2 to 4: the aft half
    const double a = 3.14159265358979323846 / 2 * c.point / (kPoints - 1);
    const double dx = (left ? -1 : 1) * std::sin(a), dy = std::cos(a);
    const double rx = ox + (left ? -1 : 1) * p.half_breadth * k, ry = oy - p.height * k;
    // An outlier's needle stops at the longest drawn, dashed.
    const double length = std::min(50.0, std::fabs(p.deviation) * 1000 * per_mm) * (p.deviation < 0 ? -1 : 1);
    const std::string what = std::to_string(c.section) + "-" + std::to_string(c.point);
    for (double f : c.state == PointState::kOutlier ? std::vector<double>{0.2, 0.5, 0.8} : std::vector<double>{0.3, 0.6, 0.9})
      EXPECT_GT(img->strength_near(rx + f * length * dx, ry + f * length * dy, c.channel, 2), 40) << what << " at " << f;
    EXPECT_EQ(img->strength_near(rx + (std::fabs(length) + 6) * dx * (length < 0 ? -1 : 1),
                                 ry + (std::fabs(length) + 6) * dy * (length < 0 ? -1 : 1), c.channel, 1),
              0)
        << what << " past its end";
    // The outlier ringed in black, about its place on the faired section.
    if (c.state == PointState::kOutlier) {
      int dark = 0;
      for (int t = 0; t < 8; ++t) {
        const double b = t * 3.14159265358979323846 / 4;
        dark += dark_near(*img, rx + 5 * std::cos(b), ry + 5 * std::sin(b), 0);
      }
      EXPECT_GE(dark, 4) << what;
    }
  }
}

}  // namespace
}  // namespace hullfair
