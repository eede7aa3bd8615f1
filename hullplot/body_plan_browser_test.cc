// The body plan as a real browser draws it: headless Chromium renders the
// picture to a PNG, and the pixels must show the curves where the offsets put
// them and the Japanese text as glyphs; a page around the picture measures
// the ink of its labels in the fonts the browser took. Skipped only when
// Chromium is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "hull/testkit/browser_fixture.h"
#include "hullplot/body_plan.h"
#include "hullplot/example_hull_fixture.h"
#include "tests/testkit/reference_plans.h"

namespace hullplot {
namespace {

using browser_shot::Image;

// The README's example hull with sections of one shape at stations 5.5
// (amidships, right) and 2.5 (mirrored left; the file's "M"): from the keel at half-breadth
// 0.1 out to 0.4 at height 0.2, then straight up to 0.6. The centreline is
// at x = 510 and the baseline at y = 640.
hull::Offsets fixture() {
  return example_hull("browser.OFF", {hull::Section{5.5f, "Q", {0, 0.2f, 0.6f}, {0.1f, 0.4f, 0.4f}},
                                      hull::Section{2.5f, "M", {0, 0.2f, 0.6f}, {0.1f, 0.4f, 0.4f}}});
}

class BodyPlanInBrowser : public browser_shot::BrowserTest {
 protected:
  // The picture as drawn in a window of its size, so that a pixel is a
  // unit of the picture.
  std::optional<Image> screenshot(const std::string& svg, int width, int height) {
    std::optional<Image> img = browser_->screenshot(svg, width, height);
    EXPECT_TRUE(img) << browser_->error();
    if (img) {
      EXPECT_EQ(img->width, width);
      EXPECT_EQ(img->height, height);
    }
    return img;
  }

  // What the browser measures of the picture's texts, in the fonts it took,
  // one line each:
  //   S x0 y0 x1 y1 t   the ink of station label t
  //   T x0 y0 x1 y1 t   the ink of tick label t
  //   J n c x y w h     the cell of character c (a code point from U+3000
  //                     on) of the title block's n-th text
  std::vector<std::string> measure(const std::string& svg) {
    std::optional<std::vector<std::string>> lines = browser_->measure(svg, R"(
const ctx = document.createElement('canvas').getContext('2d');
function ink(kind, t) {
  const cs = getComputedStyle(t);
  ctx.font = cs.fontStyle + ' ' + cs.fontWeight + ' ' + cs.fontSize + ' ' + cs.fontFamily;
  ctx.textAlign = {start: 'left', middle: 'center', end: 'right'}[cs.textAnchor];
  const m = ctx.measureText(t.textContent);
  const x = Number(t.getAttribute('x')), y = Number(t.getAttribute('y'));
  return [kind, x - m.actualBoundingBoxLeft, y - m.actualBoundingBoxAscent,
          x + m.actualBoundingBoxRight, y + m.actualBoundingBoxDescent, t.textContent].join(' ');
}
const lines = [];
for (const t of document.querySelectorAll('#station-labels text')) lines.push(ink('S', t));
for (const t of document.querySelectorAll('#tick-labels text')) lines.push(ink('T', t));
document.querySelectorAll('#title-block text').forEach((t, n) => {
  for (let i = 0; i < t.getNumberOfChars(); ++i) {
    const c = t.textContent.charCodeAt(i);
    if (c < 0x3000) continue;
    const e = t.getExtentOfChar(i);
    lines.push(['J', n, c, e.x, e.y, e.width, e.height].join(' '));
  }
});
return lines;
)");
    EXPECT_TRUE(lines) << browser_->error();
    return lines.value_or(std::vector<std::string>{});
  }
};

TEST_F(BodyPlanInBrowser, CurvesAreDrawnWhereTheOffsetsSay) {
  std::optional<Image> img = screenshot(body_plan_svg(fixture(), "browser.OFF"), 1020, 776);
  ASSERT_TRUE(img);

  // Not blank: dark lines, text and blue curves on white.
  int blue = 0;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) blue += img->blue(x, y) > 60;
  EXPECT_GT(img->inked(), 5000);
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

  // The section amidships, on the right, is drawn heavier than the one on
  // the left, which the file marks "M":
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
}


// Where a browser without the glyphs draws the same empty box for every
// character, each character here must show ink of its own shape: no two
// different ones alike, even a pixel apart. (Boxes correlate fully; the
// likest two glyphs, 面 and 図, at about 0.8.)
TEST_F(BodyPlanInBrowser, JapaneseTextIsDrawnAsGlyphsNotAsEmptyBoxes) {
  const std::string svg = body_plan_svg(fixture(), "browser.OFF");
  std::vector<std::string> measures = measure(svg);
  std::optional<Image> img = screenshot(svg, 1020, 776);
  ASSERT_TRUE(img);

  struct Cell {
    int text = 0, c = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  std::vector<Cell> cells;
  for (const std::string& line : measures) {
    std::istringstream in(line);
    std::string kind;
    double x, y, w, h;
    Cell cell;
    if (!(in >> kind) || kind != "J" || !(in >> cell.text >> cell.c >> x >> y >> w >> h)) continue;
    cell.x0 = int(std::floor(x));
    cell.y0 = int(std::floor(y));
    cell.x1 = int(std::ceil(x + w));
    cell.y1 = int(std::ceil(y + h));
    cells.push_back(cell);
  }
  // 正面線図 in the title; 断面, 目盛, 左, 右 and 太線 中央 in the line under the dimensions.
  auto count = [&](int text) { return std::count_if(cells.begin(), cells.end(), [&](const Cell& c) { return c.text == text; }); };
  ASSERT_EQ(count(0), 4);
  ASSERT_EQ(count(2), 10);

  auto dark = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= img->width || y >= img->height) return 0.0;
    const unsigned char* p = &img->rgba[4 * (size_t(y) * img->width + x)];
    return 255 - (p[0] + p[1] + p[2]) / 3.0;
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(c.c);
    int inked = 0;
    for (int y = c.y0; y < c.y1; ++y)
      for (int x = c.x0; x < c.x1; ++x) inked += dark(x, y) > 128;
    EXPECT_GE(inked, 12);
  }
  // The likeness of two cells: the best correlation of their darkness with
  // one moved by up to a pixel each way.
  auto likeness = [&](const Cell& a, const Cell& b) {
    const int w = std::min(a.x1 - a.x0, b.x1 - b.x0), h = std::min(a.y1 - a.y0, b.y1 - b.y0);
    double best = -1;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const double va = dark(a.x0 + x, a.y0 + y), vb = dark(b.x0 + x + dx, b.y0 + y + dy);
            n += 1;
            sa += va;
            sb += vb;
            saa += va * va;
            sbb += vb * vb;
            sab += va * vb;
          }
        const double var = (saa - sa * sa / n) * (sbb - sb * sb / n);
        if (var > 0) best = std::max(best, (sab - sa * sb / n) / std::sqrt(var));
      }
    return best;
  };
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = i + 1; j < cells.size(); ++j) {
      if (cells[i].text != cells[j].text || cells[i].c == cells[j].c) continue;
      const double like = likeness(cells[i], cells[j]);
      EXPECT_LT(like, 0.95) << "U+" << std::hex << cells[i].c << " and U+" << cells[j].c << " look alike: " << like;
    }
}

// The labels of the published hulls' plans, measured by their ink in the
// fonts the browser took: no station label meets another or a tick label.
TEST_F(BodyPlanInBrowser, PublishedHullsLabelsDoNotMeetAsDrawn) {
  for (const ReferencePlan& plan : reference_plans()) {
    SCOPED_TRACE(plan.hull);
    struct Ink {
      double x0, y0, x1, y1;
      std::string text;
    };
    std::vector<Ink> stations, ticks;
    for (const std::string& line : measure(plan.svg)) {
      std::istringstream in(line);
      std::string kind;
      Ink ink;
      if (!(in >> kind >> ink.x0 >> ink.y0 >> ink.x1 >> ink.y1 >> ink.text)) continue;
      if (kind == "S") stations.push_back(ink);
      if (kind == "T") ticks.push_back(ink);
    }
    // One label a section, the count in the offsets file's third line.
    std::istringstream offsets(plan.offsets);
    std::string line;
    for (int k = 0; k < 3; ++k) std::getline(offsets, line);
    ASSERT_EQ(stations.size(), size_t(std::stoi(line)));
    ASSERT_GT(ticks.size(), 10u);
    auto meet = [](const Ink& a, const Ink& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; };
    for (size_t i = 0; i < stations.size(); ++i) {
      EXPECT_GT(stations[i].x1, stations[i].x0) << stations[i].text;
      for (size_t j = i + 1; j < stations.size(); ++j)
        EXPECT_FALSE(meet(stations[i], stations[j])) << stations[i].text << " meets " << stations[j].text;
      for (const Ink& t : ticks)
        EXPECT_FALSE(meet(stations[i], t)) << stations[i].text << " meets the tick label " << t.text;
    }
  }
}

}  // namespace
}  // namespace hullplot
