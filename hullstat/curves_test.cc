#include "hullstat/curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <regex>

#include "hullstat/curves_fixture.h"
#include "hullstat/table.h"
#include "runtime/fault.h"

namespace hullstat {
namespace {

using Attrs = std::map<std::string, std::string>;

struct Element {
  Attrs attrs;
  std::string content;  // of a text element
};

// Every `tag` element in `svg`, in document order.
std::vector<Element> elements(const std::string& svg, const std::string& tag) {
  std::vector<Element> out;
  std::regex element("<" + tag + "\\b([^>]*)>(([^<]*)</" + tag + ">)?");
  std::regex attribute("([a-z0-9-]+)=\"([^\"]*)\"");
  for (auto e = std::sregex_iterator(svg.begin(), svg.end(), element); e != std::sregex_iterator(); ++e) {
    Element el;
    const std::string body = (*e)[1];
    for (auto a = std::sregex_iterator(body.begin(), body.end(), attribute); a != std::sregex_iterator(); ++a)
      el.attrs[(*a)[1]] = (*a)[2];
    el.content = (*e)[3];
    out.push_back(el);
  }
  return out;
}

// The panels of the picture, each from its start to the next one's.
std::vector<std::string> panels(const std::string& svg) {
  std::vector<std::string> out;
  const std::string mark = "<g class=\"panel\"";
  for (size_t at = svg.find(mark); at != std::string::npos;) {
    const size_t next = svg.find(mark, at + 1);
    out.push_back(svg.substr(at, next == std::string::npos ? svg.find("<g id=\"title-block\"") - at : next - at));
    at = next;
  }
  return out;
}

// A straight map through two ticks, from their labels to their places.
struct Axis {
  double value0 = 0, place0 = 0, value1 = 1, place1 = 1;
  double place(double v) const { return place0 + (v - value0) / (value1 - value0) * (place1 - place0); }
};

TEST(Curves, EveryParticularIsDrawnAgainstTheDraughtWhereItsTicksSay) {
  const std::vector<Particulars> table = rows();
  const std::string svg = curves_svg(hull(), "hull.OFF", table);
  const std::vector<std::string> found = panels(svg);
  ASSERT_EQ(found.size(), 15u);
  std::set<std::string> drawn;
  for (const std::string& panel : found) {
    // Value ticks below the plot, centred; draught ticks beside it, 4 pixels
    // under their line.
    std::vector<Element> values, draughts;
    for (const Element& t : elements(panel, "text"))
      if (t.attrs.count("class") == 0) (t.attrs.at("text-anchor") == "middle" ? values : draughts).push_back(t);
    ASSERT_GE(values.size(), 2u);
    ASSERT_GE(draughts.size(), 2u);
    const Axis across{std::stod(values.front().content), std::stod(values.front().attrs["x"]),
                      std::stod(values.back().content), std::stod(values.back().attrs["x"])};
    const Axis up{std::stod(draughts.front().content), std::stod(draughts.front().attrs["y"]) - 4,
                  std::stod(draughts.back().content), std::stod(draughts.back().attrs["y"]) - 4};
    EXPECT_EQ(draughts.front().content, "0");
    for (const Element& curve : elements(panel, "polyline")) {
      const std::string name = curve.attrs.at("data-column");
      SCOPED_TRACE(name);
      drawn.insert(name);
      double Particulars::*value = nullptr;
      for (const Column& c : kColumns)
        if (c.name == name) value = c.value;
      ASSERT_NE(value, nullptr);
      std::regex pair("(-?[0-9.]+),(-?[0-9.]+)");
      const std::string& list = curve.attrs.at("points");
      // What is nothing at zero draught starts at the origin.
      const bool from_zero = name == "volume_m3" || name == "displacement_t" || name == "displacement_fw_t" ||
                             name == "kb_m";
      std::vector<std::pair<double, double>> want;
      if (from_zero) want.emplace_back(across.place(0), up.place(0));
      for (const Particulars& p : table) want.emplace_back(across.place(p.*value), up.place(p.draught));
      size_t k = 0;
      for (auto p = std::sregex_iterator(list.begin(), list.end(), pair); p != std::sregex_iterator(); ++p, ++k) {
        ASSERT_LT(k, want.size());
        EXPECT_NEAR(std::stod((*p)[1]), want[k].first, 0.01) << "point " << k;
        EXPECT_NEAR(std::stod((*p)[2]), want[k].second, 0.01) << "point " << k;
      }
      EXPECT_EQ(k, want.size());
    }
  }
  // Every particular but the draught itself, and the positions from
  // station 0, which are drawn from amidships.
  EXPECT_EQ(drawn.size(), kColumns.size() - 3);
  for (const char* name : {"draught_m", "lcb_m", "lcf_m"}) EXPECT_EQ(drawn.count(name), 0u) << name;
}

// Each panel names its draught axis; where a panel has several curves,
// each has a line and marks of its own, so that where two coincide (Cp and
// Cwp, the two displacements) both show: the first whole, those over it
// dashed or dotted, their marks around the first's dots.
TEST(Curves, EveryPanelNamesItsDraughtAxisAndKeepsItsCurvesApart) {
  const std::string svg = curves_svg(hull(), "hull.OFF", rows());
  for (const std::string& panel : panels(svg)) {
    const std::vector<Element> names = elements(panel, "text");
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const Element& t) { return t.attrs.count("class") && t.attrs.at("class") == "axis-name" &&
                                                          t.content == "喫水 (m)"; }),
              1);
    const std::vector<Element> curves = elements(panel, "polyline");
    std::set<std::string> dashes;
    for (const Element& c : curves) dashes.insert(c.attrs.count("stroke-dasharray") ? c.attrs.at("stroke-dasharray") : "");
    EXPECT_EQ(dashes.size(), curves.size());
    // The marks of each curve: one a row, of a shape of their own.
    std::set<std::string> shapes;
    for (size_t at = panel.find("<g class=\"marks\""); at != std::string::npos;
         at = panel.find("<g class=\"marks\"", at + 1)) {
      const std::string group = panel.substr(at, panel.find("</g>", at) - at);
      std::string shape;
      for (const char* tag : {"circle", "rect", "polygon"}) {
        const std::vector<Element> marks = elements(group, tag);
        if (marks.empty()) continue;
        EXPECT_EQ(marks.size(), rows().size()) << tag;
        shape += tag;
        if (marks[0].attrs.count("points"))  // the polygon's corners
          shape += std::to_string(std::count(marks[0].attrs.at("points").begin(), marks[0].attrs.at("points").end(), ','));
      }
      shapes.insert(shape + (group.find("fill=\"none\"") != std::string::npos ? " hollow" : ""));
    }
    EXPECT_EQ(shapes.size(), curves.size());
  }
}

TEST(Curves, APanelOfSeveralCurvesNamesThemInTheirColours) {
  const std::string svg = curves_svg(hull(), "hull.OFF", rows());
  for (const std::string& panel : panels(svg)) {
    const std::vector<Element> curves = elements(panel, "polyline");
    const std::vector<Element> legends = elements(panel, "tspan");
    if (curves.size() == 1) {
      EXPECT_TRUE(legends.empty());
      continue;
    }
    ASSERT_EQ(legends.size(), curves.size());
    std::set<std::string> colours;
    for (size_t k = 0; k < curves.size(); ++k) {
      EXPECT_EQ(legends[k].attrs.at("fill"), curves[k].attrs.at("stroke"));
      colours.insert(curves[k].attrs.at("stroke"));
    }
    EXPECT_EQ(colours.size(), curves.size());
  }
}

// A curve that does not change (a waterline length between sections that
// are all in the water) is drawn in the middle of a scale around it.
TEST(Curves, AConstantCurveStandsInTheMiddleOfItsPanel) {
  std::vector<Particulars> table = rows();
  for (Particulars& p : table) p.lwl = 3.6000254;
  const std::string svg = curves_svg(hull(), "hull.OFF", table);
  for (const std::string& panel : panels(svg)) {
    if (panel.find("data-column=\"lwl_m\"") == std::string::npos) continue;
    const Element frame = elements(panel, "rect").at(0);
    const double middle = std::stod(frame.attrs.at("x")) + std::stod(frame.attrs.at("width")) / 2;
    const std::string points = elements(panel, "polyline").at(0).attrs.at("points");
    EXPECT_NEAR(std::stod(points), middle, 1);
  }
}

// A panel whose whole ticks around its values would pass the float range
// has no scale to draw: its labels would read "inf".
TEST(Curves, AScaleBeyondTheFloatRangeIsAFault) {
  std::vector<Particulars> table = rows();
  for (Particulars& p : table) p.lwl = 3.39e38;
  try {
    curves_svg(hull(), "hull.OFF", table);
    ADD_FAILURE() << "drawn";
  } catch (const rt::Fault& fault) {
    EXPECT_STREQ(fault.what(), "hull.OFF: 目盛が単精度の数の範囲 (絶対値 3.4028235e+38 まで) を超えるため、図を描けません");
  }
  for (Particulars& p : table) p.lwl = 3e38;  // its ticks end at 3.1e+38
  EXPECT_NE(curves_svg(hull(), "hull.OFF", table).find(">3.1e+38<"), std::string::npos);
}

TEST(Curves, TheTitleBlockNamesTheHullItsDimensionsAndTheDraught) {
  hull::Offsets off = hull();
  off.SFN = "a<b>&\x01\xff.OFF";
  const std::string svg = curves_svg(off, "out/hull.OFF", rows());
  const size_t start = svg.find("<g id=\"title-block\"");
  ASSERT_NE(start, std::string::npos);
  const std::string title = svg.substr(start);
  EXPECT_NE(title.find("排水量等曲線図 a&lt;b&gt;&amp;\uFFFD\uFFFD.OFF （ファイル hull.OFF）"), std::string::npos);
  EXPECT_NE(title.find("Loa = Lpp 4 m · B 0.4 m · D 0.25 m · 喫水 0.5 m"), std::string::npos);
  EXPECT_NE(title.find("断面 19"), std::string::npos);
}

// The title block reads as the body plan's: in the Japanese fonts, which no
// text of the picture sets aside, and the hull's dimensions to the
// millimetre; the draught as it was asked for, as in the table.
TEST(Curves, TheTitleBlockIsInJapaneseFontsWithDimensionsToTheMillimetre) {
  hull::Offsets off = hull();
  off.LALL = 3.6015131f;
  off.LPP = 3.5996f;
  off.BRTH = 0.40042f;
  off.DPTH = 0.25101402f;
  std::vector<Particulars> table = rows();
  table.back().draught = 0.2345;
  const std::string svg = curves_svg(off, "hull.OFF", table);

  const std::string fonts = elements(svg, "svg").at(0).attrs.at("font-family");
  const size_t generic = fonts.rfind("sans-serif");
  ASSERT_NE(generic, std::string::npos) << fonts;
  for (const char* font : {"Hiragino Sans", "Yu Gothic", "Meiryo", "Noto Sans CJK JP", "IPAGothic"})
    EXPECT_LT(fonts.find(font), generic) << font;
  EXPECT_EQ(svg.find("font-family", svg.find("font-family") + 1), std::string::npos);

  const std::string title = svg.substr(svg.find("<g id=\"title-block\""));
  EXPECT_NE(title.find(">Loa 3.602 m · Lpp 3.6 m · B 0.4 m · D 0.251 m · 喫水 0.2345 m<"), std::string::npos) << title;
}

TEST(Curves, TickSpacingIsOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    double span;
    double step;
  } cases[] = {{0.25, 0.1}, {1, 0.5}, {4, 1}, {4.1, 2}, {170, 50}, {3e-5, 1e-5}, {0.18, 0.05}, {1e30, 5e29}, {3e-38, 1e-38}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.span);
    EXPECT_DOUBLE_EQ(tick_spacing(c.span, 4), c.step);
  }
}

}  // namespace
}  // namespace hullstat
