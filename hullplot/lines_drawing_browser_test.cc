// The lines drawing as a real browser draws it: headless Chromium renders
// the sheet at its size in millimetres (96 pixels to the inch, as CSS has
// it), and a length of the hull must measure true at the scale the title
// block states; the three views must show their lines; and the labels, as
// measured in the fonts the browser took, must not meet. Skipped only when
// Chromium is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "hull/testkit/browser_fixture.h"
#include "hull/offsets_fixture.h"
#include "hullplot/body_plan.h"
#include "hullplot/lines_drawing.h"
#include "hullplot/lines_hull_fixture.h"
#include "tests/testkit/reference_plans.h"

namespace hullplot {
namespace {

using browser_shot::Image;

constexpr double kPixelsPerMm = 96 / 25.4;

// The first value of an attribute after `from` in `svg`.
double attribute_after(const std::string& svg, const std::string& from, const std::string& attribute) {
  const size_t at = svg.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  std::smatch m;
  const std::string rest = svg.substr(at);
  EXPECT_TRUE(std::regex_search(rest, m, std::regex(" " + attribute + "=\"([^\"]*)\""))) << from;
  return std::stod(m[1]);
}

std::string drawing(const hull::Offsets& off, const LevelChoice& choice) {
  return lines_drawing_svg(off, lines_of(off, levels_of(off, choice, "hull.OFF")), kDefaultSheet, "hull.OFF",
                           "2026-12-26");
}

class LinesDrawingInBrowser : public browser_shot::BrowserTest {
 protected:
  // The ink of every label and of the title block's frame, in millimetres
  // of the sheet: "kind x0 y0 x1 y1 text". Fonts this small measure
  // coarsely, so each text is measured at ten times its size.
  struct Ink {
    std::string kind;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string text;
    bool meets(const Ink& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  std::vector<Ink> measure(const std::string& svg) {
    std::optional<std::vector<std::string>> lines = browser_->measure(svg, R"(
const ctx = document.createElement('canvas').getContext('2d');
const lines = [];
for (const t of document.querySelectorAll('#labels text')) {
  const cs = getComputedStyle(t);
  const size = parseFloat(cs.fontSize);
  ctx.font = cs.fontStyle + ' ' + cs.fontWeight + ' ' + (10 * size) + 'px ' + cs.fontFamily;
  ctx.textAlign = {start: 'left', middle: 'center', end: 'right'}[cs.textAnchor];
  const m = ctx.measureText(t.textContent);
  const x = Number(t.getAttribute('x')), y = Number(t.getAttribute('y'));
  const left = m.actualBoundingBoxLeft / 10, right = m.actualBoundingBoxRight / 10;
  const ascent = m.actualBoundingBoxAscent / 10, descent = m.actualBoundingBoxDescent / 10;
  // A turned label, rotate(-90) about its anchor, reads upwards.
  const box = t.getAttribute('transform') ? [x - ascent, y - right, x + descent, y + left]
                                          : [x - left, y - ascent, x + right, y + descent];
  lines.push([t.getAttribute('class'), ...box, t.textContent].join(' '));
}
const r = document.querySelector('#title-block rect');
lines.push(['title-block', r.getAttribute('x'), r.getAttribute('y'),
            Number(r.getAttribute('x')) + Number(r.getAttribute('width')),
            Number(r.getAttribute('y')) + Number(r.getAttribute('height')), '-'].join(' '));
return lines;
)");
    EXPECT_TRUE(lines) << browser_->error();
    std::vector<Ink> out;
    for (const std::string& line : lines.value_or(std::vector<std::string>{})) {
      std::istringstream in(line);
      Ink ink;
      if (in >> ink.kind >> ink.x0 >> ink.y0 >> ink.x1 >> ink.y1 >> ink.text) out.push_back(ink);
    }
    return out;
  }
};

// The design waterline runs the profile's whole length, station 0 to 10: 4 m on
// the Wigley hull, drawn pure blue where nothing else on its row is. On the
// rendered sheet its ink must measure 4 m at the stated 1:20, to half a
// millimetre of the paper, and the graphic scale its stated length; and
// each view must show its own lines.
TEST_F(LinesDrawingInBrowser, AKnownLengthMeasuresTrueAndTheThreeViewsAreDrawn) {
  const std::string svg = drawing(lines_hull(11, 9), {{}, {}, 0.2f});
  ASSERT_NE(svg.find(">尺度 1:20</text>"), std::string::npos);
  std::optional<Image> img = browser_->screenshot(svg, 1588, 1123);
  ASSERT_TRUE(img) << browser_->error();

  const double dwl_y = attribute_after(svg, "<g id=\"profile-design-waterline\"", "y1");
  const int row = int(std::floor(dwl_y * kPixelsPerMm));
  int first = -1, last = -1;
  for (int x = 0; x < img->width; ++x) {
    if (std::max(img->blue(x, row), img->blue(x, row + 1)) > 100) {
      if (first < 0) first = x;
      last = x;
    }
  }
  ASSERT_GE(first, 0);
  // The stem and stern profiles, black and as wide as the line, lie over
  // its ends: on through their ink.
  auto dark = [&](int x) {
    for (int y : {row, row + 1}) {
      const unsigned char* p = &img->rgba[4 * (size_t(y) * img->width + x)];
      if (p[0] + p[1] + p[2] < 600) return true;
    }
    return false;
  };
  while (first > 0 && dark(first - 1)) --first;
  while (last + 1 < img->width && dark(last + 1)) ++last;
  // Less the line's round caps, half its width at each end.
  const double drawn_mm = (last + 1 - first) / kPixelsPerMm - 0.35;
  EXPECT_NEAR(drawn_mm * 20, 4000, 10) << first << " to " << last;

  // The graphic scale: 1 m at 1:20, 50 mm, its black and white parts
  // read along its middle.
  ASSERT_NE(svg.find(">1 m</text>"), std::string::npos);
  const double bar_y = attribute_after(svg, "<g id=\"scale-bar\"", "y") + 0.6;
  const int bar_row = int(std::floor(bar_y * kPixelsPerMm));
  int bar_first = -1, bar_last = -1;
  // Along the title block's width, inside the frame's sides.
  const double title_x = attribute_after(svg, "<g id=\"title-block\"", "x");
  for (int x = int(title_x * kPixelsPerMm); x < int(408 * kPixelsPerMm); ++x) {
    const unsigned char* p = &img->rgba[4 * (size_t(bar_row) * img->width + x)];
    if (p[0] < 90 && p[1] < 90 && p[2] < 90) {
      if (bar_first < 0) bar_first = x;
      bar_last = x;
    }
  }
  ASSERT_GE(bar_first, 0);
  EXPECT_NEAR((bar_last + 1 - bar_first) / kPixelsPerMm * 20, 1000, 10) << bar_first << " to " << bar_last;

  // The views' boxes from the drawing's own lines, in pixels.
  const double left = attribute_after(svg, "<g id=\"perpendiculars\"", "x1") * kPixelsPerMm;
  const double right = left + 200 * kPixelsPerMm;
  const double base = attribute_after(svg, "id=\"profile-baseline\"", "y1") * kPixelsPerMm;
  const double centreline = attribute_after(svg, "id=\"plan-centreline\"", "y1") * kPixelsPerMm;
  const double body_x = attribute_after(svg, "id=\"body-centreline\"", "x1") * kPixelsPerMm;
  auto count = [&](double x0, double y0, double x1, double y1, auto&& is) {
    int n = 0;
    for (int y = int(y0); y < int(y1); ++y)
      for (int x = int(x0); x < int(x1); ++x) n += is(x, y);
    return n;
  };
  auto red = [&](int x, int y) { return img->strength(x, y, 0) > 100; };
  auto blue = [&](int x, int y) { return img->blue(x, y) > 100; };
  auto black = [&](int x, int y) {
    const unsigned char* p = &img->rgba[4 * (size_t(y) * img->width + x)];
    return p[0] < 90 && p[1] < 90 && p[2] < 90;
  };
  const double depth = 0.3 * 50 * kPixelsPerMm, half = 0.2 * 50 * kPixelsPerMm;
  // The profile: buttocks in red, keel and sheer in black.
  EXPECT_GT(count(left, base - depth, right, base, red), 300);
  EXPECT_GT(count(left, base - depth - 3, right, base - depth + 3, black), 300);
  // The plan: waterlines in blue and no buttock curve.
  EXPECT_GT(count(left, centreline - half, right, centreline, blue), 1000);
  EXPECT_EQ(count(left, centreline - half, right, centreline, red), 0);
  // The body plan: sections in black on both sides of its centreline.
  EXPECT_GT(count(body_x - half, base - depth, body_x - 2, base - 1, black), 50);
  EXPECT_GT(count(body_x + 2, base - depth, body_x + half, base - 1, black), 50);
}

// The labels of the published hulls' drawings, of the sample, of a dense
// measured hull (100 sections, waterlines every 5 mm), of a short deep one
// and of ones with stations close together (two: staggered; three: turned):
// none meets another or the title block, each has ink, and every station
// has its label under the plan and over its section in the body plan (the
// section at amidships on both sides).
TEST_F(LinesDrawingInBrowser, LabelsDoNotMeetAsDrawn) {
  struct Drawing {
    std::string name;
    hull::Offsets off;
    LevelChoice choice;
  };
  std::vector<Drawing> drawings;
  for (const ReferencePlan& plan : reference_plans()) drawings.push_back({plan.hull, hull::offsets_of("hull.OFF", plan.offsets), {}});
  for (const ReferenceCloud& cloud : {sample_cloud(), whole_series60_cloud()})
    drawings.push_back({cloud.hull, hull::offsets_of("hull.OFF", converted_offsets(cloud)), {}});
  drawings.push_back({"dense", lines_hull(100, 40), {5.0f, 10.0f, 0.2f}});
  hull::Offsets deep = lines_hull(11, 9);
  for (hull::Section& s : deep.sections)
    for (float& y : s.Y3D) y *= 8;
  drawings.push_back({"deep", deep, {}});
  for (std::vector<float> extra : {std::vector<float>{2.09f}, std::vector<float>{1.82f, 2.09f}}) {
    hull::Offsets close = lines_hull(11, 9);
    for (float station : extra) {
      hull::Section s = close.sections[2];
      s.CSD = station;
      close.sections.push_back(s);
    }
    drawings.push_back({"close stations " + std::to_string(extra.size()), close, {}});
  }
  for (const Drawing& d : drawings) {
    SCOPED_TRACE(d.name);
    const Lines lines = lines_of(d.off, levels_of(d.off, d.choice, "hull.OFF"));
    const std::string svg = lines_drawing_svg(d.off, lines, kDefaultSheet, "hull.OFF", "2026-12-26");
    const std::vector<Ink> inks = measure(svg);
    ASSERT_GT(inks.size(), 20u);
    ASSERT_EQ(inks.back().kind, "title-block");
    std::multiset<std::string> stations, sections;
    for (size_t i = 0; i + 1 < inks.size(); ++i) {
      EXPECT_GT(inks[i].x1, inks[i].x0) << inks[i].text;
      EXPECT_GT(inks[i].y1, inks[i].y0) << inks[i].text;
      if (inks[i].kind == "station") stations.insert(inks[i].text);
      if (inks[i].kind == "section") sections.insert(inks[i].text);
      for (size_t j = i + 1; j < inks.size(); ++j)
        EXPECT_FALSE(inks[i].meets(inks[j])) << inks[i].kind << " " << inks[i].text << " meets " << inks[j].kind << " "
                                             << inks[j].text;
    }
    std::multiset<std::string> wanted;
    for (const SectionLines& s : lines.sections) wanted.insert(station_text(s.station));
    EXPECT_EQ(stations, wanted);
    wanted.insert(station_text(lines.sections[amidships(d.off).value()].station));
    EXPECT_EQ(sections, wanted);
  }
}

// DTMB 5415's transom as Chromium draws it: a black upright in the profile
// from the keel's end, 0.225 m up, to the sheer's, 0.446 m, and a black line
// across the plan from the centreline to the deck edge, 0.279 m out, each
// measuring true at the drawing's scale to 10 mm of the hull (half a
// millimetre of the paper at 1:20). And its 100 mm waterline, whose last
// crossing lies more than 15 mm off the centreline, is drawn on to where it
// closes on the keel, on the centreline 0.084 m further aft: its blue ink
// reaches there.
TEST_F(LinesDrawingInBrowser, TheTransomAndAClosedWaterlineMeasureTrue) {
  const hull::Offsets off = hull::offsets_of("hull.OFF", reference_plans().at(1).offsets);
  const Lines lines = lines_of(off, levels_of(off, {}, "hull.OFF"));
  const std::string svg = lines_drawing_svg(off, lines, kDefaultSheet, "hull.OFF", "2026-12-26");
  std::optional<Image> img = browser_->screenshot(svg, 1588, 1123);
  ASSERT_TRUE(img) << browser_->error();
  auto black = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= img->width || y >= img->height) return false;
    const unsigned char* p = &img->rgba[4 * (size_t(y) * img->width + x)];
    return p[0] < 90 && p[1] < 90 && p[2] < 90;
  };
  // The mm of paper a metre of the hull takes, and where x = 0 lies.
  const size_t from = svg.find("<g id=\"perpendiculars\"");
  const std::string perpendiculars = svg.substr(from, svg.find("</g>", from) - from);
  std::vector<double> xs;
  const std::regex x1(" x1=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(perpendiculars.begin(), perpendiculars.end(), x1); it != std::sregex_iterator(); ++it)
    xs.push_back(std::stod((*it)[1]));
  ASSERT_EQ(xs.size(), 4u);  // St. 0 and St. 10, in the profile and the plan
  const double st0 = xs[0], k = (xs[2] - st0) / off.LPP;
  const hull::End& transom = lines.outline.high;
  ASSERT_EQ(transom.shape, hull::EndShape::kTransom);
  const int column = int(std::floor((st0 + transom.x * k) * kPixelsPerMm));
  // The black run down the transom's column through the pixel row `from`.
  auto upright = [&](double from_mm) {
    const int from = int(std::floor(from_mm * kPixelsPerMm));
    auto inked = [&](int y) { return black(column - 1, y) || black(column, y) || black(column + 1, y); };
    int top = from, bottom = from;
    if (!inked(from)) return 0.0;
    while (inked(top - 1)) --top;
    while (inked(bottom + 1)) ++bottom;
    // Less the line's round caps, half its width of 0.5 mm at each end.
    return (bottom + 1 - top) / kPixelsPerMm - 0.5;
  };
  const double base = attribute_after(svg, "id=\"profile-baseline\"", "y1");
  const double foot = transom.profile.front().height, head = transom.profile.back().height;
  EXPECT_NEAR(upright(base - (foot + head) / 2 * k) / k, head - foot, 0.01);
  const double centreline = attribute_after(svg, "id=\"plan-centreline\"", "y1");
  EXPECT_NEAR(upright(centreline - 0.1 * k) / k, transom.transom.back().half_breadth, 0.01);

  // The 100 mm waterline's closure on the keel, and the way to it from its
  // last crossing.
  const Closure* closure = nullptr;
  for (const Closure& c : lines.closures)
    if (c.family == Family::kWaterlines && c.level_m == 0.1f) closure = &c;
  ASSERT_TRUE(closure);
  ASSERT_EQ(closure->meets, Meets::kProfile);
  const SectionLines& last = lines.sections[closure->section];
  float offset = 0;
  for (const Crossing& c : last.waterlines)
    if (c.level_m == 0.1f) offset = c.offset_m;
  EXPECT_GT(offset, 0.015f);
  EXPECT_GT(closure->x - last.x, 0.08);
  auto paper = [&](double x, double half) {
    return std::pair{(st0 + x * k) * kPixelsPerMm, (centreline - half * k) * kPixelsPerMm};
  };
  for (double share : {0.5, 0.9, 1.0}) {
    SCOPED_TRACE(share);
    // The curve bows out from the chord a little: its ink within a
    // millimetre of the chord's point, at most.
    const auto [px, py] = paper(last.x + share * (closure->x - last.x), (1 - share) * offset);
    EXPECT_GT(img->blue_near(px, py, share == 1.0 ? 2 : 4), 100) << px << "," << py;
  }
}

}  // namespace
}  // namespace hullplot
