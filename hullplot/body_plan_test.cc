#include "hullplot/body_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "hull/offsets_file.h"
#include "hull/offsets_fixture.h"
#include "hullplot/example_hull_fixture.h"
#include "runtime/number_text.h"
#include "tests/testkit/reference_plans.h"

namespace hullplot {
namespace {

using Attrs = std::map<std::string, std::string>;

// The attributes of every `tag` element in `svg`, in document order.
std::vector<Attrs> elements(const std::string& svg, const std::string& tag) {
  std::vector<Attrs> out;
  std::regex element("<" + tag + "\\b([^>]*)>");
  std::regex attribute("([a-z0-9-]+)=\"([^\"]*)\"");
  for (auto e = std::sregex_iterator(svg.begin(), svg.end(), element); e != std::sregex_iterator(); ++e) {
    Attrs attrs;
    std::string body = (*e)[1];
    for (auto a = std::sregex_iterator(body.begin(), body.end(), attribute); a != std::sregex_iterator(); ++a)
      attrs[(*a)[1]] = (*a)[2];
    out.push_back(attrs);
  }
  return out;
}

// The part of the picture inside the group of that id.
std::string group(const std::string& svg, const std::string& id) {
  size_t start = svg.find("<g id=\"" + id + "\"");
  EXPECT_NE(start, std::string::npos) << id;
  return svg.substr(start, svg.find("</g>", start) - start);
}

std::vector<std::pair<double, double>> points(const std::string& list) {
  std::vector<std::pair<double, double>> out;
  std::regex pair("(-?[0-9.]+),(-?[0-9.]+)");
  for (auto p = std::sregex_iterator(list.begin(), list.end(), pair); p != std::sregex_iterator(); ++p)
    out.emplace_back(std::stod((*p)[1]), std::stod((*p)[2]));
  return out;
}

// A text of the picture as a browser draws it at most, whichever of the
// usual fonts it takes: digits and points no wider than DejaVu Sans's
// (0.636 em), rising no higher than 0.73 em, nothing below the baseline.
struct Drawn {
  double x0, y0, x1, y1;
  std::string text;
};

std::vector<Drawn> drawn_texts(const std::string& group_svg) {
  const double size = std::stod(elements(group_svg, "g").at(0).at("font-size"));
  std::vector<Drawn> out;
  std::regex text("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" text-anchor=\"(start|middle|end)\"[^>]*>([^<]*)</text>");
  for (auto t = std::sregex_iterator(group_svg.begin(), group_svg.end(), text); t != std::sregex_iterator(); ++t) {
    const double x = std::stod((*t)[1]), y = std::stod((*t)[2]);
    const std::string content = (*t)[4];
    const double width = double(content.size()) * 0.636 * size;
    const double x0 = (*t)[3] == "start" ? x : (*t)[3] == "end" ? x - width : x - width / 2;
    out.push_back({x0, y - 0.73 * size, x0 + width, y, content});
  }
  return out;
}

bool apart(const Drawn& a, const Drawn& b) { return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0; }

std::string show(const Drawn& d) {
  std::ostringstream out;
  out << '"' << d.text << "\" at " << d.x0 << "," << d.y0 << " to " << d.x1 << "," << d.y1;
  return out.str();
}

// No station label meets another or a tick label, and all stand inside the
// picture.
void expect_labels_clear(const std::string& svg) {
  Attrs root = elements(svg, "svg").at(0);
  const double width = std::stod(root["width"]), height = std::stod(root["height"]);
  std::vector<Drawn> stations = drawn_texts(group(svg, "station-labels"));
  std::vector<Drawn> ticks = drawn_texts(group(svg, "tick-labels"));
  for (size_t i = 0; i < stations.size(); ++i) {
    const Drawn& a = stations[i];
    EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= width && a.y1 <= height) << show(a);
    for (size_t j = i + 1; j < stations.size(); ++j)
      EXPECT_TRUE(apart(a, stations[j])) << show(a) << " meets " << show(stations[j]);
    for (const Drawn& t : ticks) EXPECT_TRUE(apart(a, t)) << show(a) << " meets tick label " << show(t);
  }
}

hull::Section section(float CSD, const char* CSN, std::vector<float> Y, std::vector<float> Z) {
  return hull::Section{CSD, CSN, std::move(Y), std::move(Z)};
}

// The example of the README, whole.
hull::Offsets two_sections() {
  return example_hull("hull.OFF",
                      {section(10, "M", {0.1f, 0.4f}, {0.5f, 0.6f}), section(0, "Q", {0, 0.3f}, {0.2f, 0.5f})});
}

TEST(BodyPlan, CurvesStandWhereTheOffsetsSayFromStationFiveRightTheRestMirrored) {
  std::string svg = body_plan_svg(two_sections(), "hull.OFF");
  Attrs root = elements(svg, "svg").at(0);
  EXPECT_EQ(root["width"], "1020");
  EXPECT_EQ(root["height"], "776");

  std::vector<Attrs> curves = elements(svg, "polyline");
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0]["data-station"], "10");
  EXPECT_EQ(curves[0]["points"], "885,565 960,340");  // 510 + 0.5 × 750, 640 − 0.1 × 750 ...
  EXPECT_EQ(curves[1]["data-station"], "0");
  EXPECT_EQ(curves[1]["points"], "360,640 135,415");  // 510 − 0.2 × 750 ...

  // The file's "M" stands at an end, no amidships: neither is heavier.
  EXPECT_EQ(curves[0]["class"], "M");
  EXPECT_EQ(curves[1]["class"], "Q");
  EXPECT_EQ(curves[0]["stroke-width"], curves[1]["stroke-width"]);
  std::vector<Attrs> labels = elements(group(svg, "station-labels"), "text");
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].count("font-weight"), 0u);
  EXPECT_EQ(labels[1].count("font-weight"), 0u);
  // Each beside its curve's top end, outward.
  EXPECT_EQ(labels[0]["x"], "964");
  EXPECT_EQ(labels[0]["text-anchor"], "start");
  EXPECT_EQ(labels[1]["x"], "131");
  EXPECT_EQ(labels[1]["text-anchor"], "end");
  EXPECT_NE(svg.find(">10</text>"), std::string::npos);

  Attrs centreline, baseline;
  for (Attrs& a : elements(svg, "line")) {
    if (a["id"] == "centreline") centreline = a;
    if (a["id"] == "baseline") baseline = a;
  }
  EXPECT_EQ(centreline["x1"], "510");
  EXPECT_EQ(centreline["x2"], "510");
  EXPECT_EQ(baseline["y1"], "640");
  EXPECT_EQ(baseline["x1"], "60");
  EXPECT_EQ(baseline["x2"], "960");

  std::string title = group(svg, "title-block");
  EXPECT_NE(title.find("hull.OFF"), std::string::npos);
  EXPECT_NE(title.find("Lpp 4 m"), std::string::npos);
  EXPECT_NE(title.find("B 1.2 m"), std::string::npos);
  EXPECT_NE(title.find("D 0.8 m"), std::string::npos);
}

TEST(BodyPlan, LabelsThatWouldOverlapStackUpAndThePictureMakesRoom) {
  // Three curves ending at the top corner, where the first label stands at
  // y = 40 − 5; the others go one row up each, the third above the margin.
  hull::Offsets off = two_sections();
  off.sections.clear();
  for (float CSD : {6.0f, 7.0f, 8.0f}) off.sections.push_back(section(CSD, "Q", {0, 0.8f}, {0.5f, 0.6f}));
  std::string svg = body_plan_svg(off, "hull.OFF");
  const double shift = 11;  // the third label's baseline at 35 − 2 × 13 = 9 moves to 20
  EXPECT_EQ(std::stod(elements(svg, "svg").at(0)["height"]), 776 + shift);
  std::vector<Attrs> labels = elements(group(svg, "station-labels"), "text");
  ASSERT_EQ(labels.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(std::stod(labels[k]["x"]), 964);
    EXPECT_EQ(std::stod(labels[k]["y"]), 35 - 13 * k + shift);
  }
  EXPECT_EQ(elements(group(svg, "leaders"), "line").size(), 2u);
  EXPECT_EQ(elements(svg, "polyline").at(0)["points"], "885,651 960,51");
}

TEST(BodyPlan, ManyLabelsAtOneStationStackInFileOrder) {
  // 150 sections ending at one point, each label one row above the one
  // before, however many there are.
  hull::Offsets off = two_sections();
  off.sections.clear();
  for (int k = 0; k < 150; ++k) off.sections.push_back(section(7 + 0.01f * float(k), "Q", {0, 0.4f}, {0.2f, 0.6f}));
  std::string svg = body_plan_svg(off, "hull.OFF");
  std::vector<Attrs> labels = elements(group(svg, "station-labels"), "text");
  ASSERT_EQ(labels.size(), 150u);
  const double bottom = std::stod(labels[0]["y"]);
  for (size_t k = 0; k < labels.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(std::stod(labels[k]["x"]), 964);
    EXPECT_EQ(std::stod(labels[k]["y"]), bottom - 13 * double(k));
  }
  EXPECT_EQ(elements(group(svg, "leaders"), "line").size(), 149u);
  expect_labels_clear(svg);
}

TEST(BodyPlan, LabelsOfNeighbouringStacksKeepClearAndEachStackItsOrder) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> ends;  // (half-breadth, height) of each section's last point, in turn
  } cases[] = {
      // Two points 20 pixels apart taking turns: labels overlap in part.
      {"turns", {}},
      // Labels at two places that never meet, stacked 27 pixels a row and
      // interleaved by half a row, then long labels that span both: the
      // long ones cannot weave through and go above the lot.
      {"interleaved", {}},
  };
  for (int k = 0; k < 40; ++k) cases[0].ends.push_back({k % 2 ? 0.4f : 0.4f + 20 / 750.f, 0.4f});
  for (int k = 0; k < 20; ++k) {
    cases[1].ends.push_back({0.4f, 0.3f + 27 * float(k) / 750});
    cases[1].ends.push_back({0.42f, 0.3f + (27 * float(k) + 13.5f) / 750});
  }
  for (int k = 0; k < 5; ++k) cases[1].ends.push_back({0.4f, 0.3f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hull::Offsets off = two_sections();
    off.sections.clear();
    for (auto [Z, Y] : c.ends) {
      // The station tells the stack: one text width per place.
      const bool first_place = Z == 0.4f;
      off.sections.push_back(section(first_place ? 6 : 7, "Q", {0, Y}, {0.1f, Z}));
    }
    if (std::string(c.name) == "interleaved")
      for (size_t k = off.sections.size() - 5; k < off.sections.size(); ++k) off.sections[k].CSD = 8.88f;
    std::string svg = body_plan_svg(off, "hull.OFF");
    expect_labels_clear(svg);
    std::vector<Drawn> labels = drawn_texts(group(svg, "station-labels"));
    ASSERT_EQ(labels.size(), c.ends.size());
    // Each label stands no lower than the ones before it of its stack.
    std::map<std::string, double> last;
    for (const Drawn& l : labels) {
      if (last.count(l.text)) {
        EXPECT_LT(l.y1, last[l.text]) << show(l);
      }
      last[l.text] = l.y1;
    }
    if (std::string(c.name) == "interleaved") {
      double tower = 1e9;
      for (size_t k = 0; k < 40; ++k) tower = std::min(tower, labels[k].y0);
      for (size_t k = 40; k < labels.size(); ++k) EXPECT_LE(labels[k].y1, tower) << show(labels[k]);
    }
  }
}

TEST(BodyPlan, StationLabelsKeepClearOfTickLabels) {
  // Curves whose top ends fall where a label beside them would stand on a
  // tick label: at the left edge a little below the 0.5 m waterline's
  // label, and at the baseline's labels under a hull with points below it.
  struct Case {
    const char* name;
    hull::Section s;
  } cases[] = {
      {"height label, just below", section(2, "Q", {0, 0.49f}, {0.1f, 0.6f})},
      {"height label, further below", section(2, "Q", {0, 0.48f}, {0.1f, 0.6f})},
      {"breadth label", section(7, "Q", {0, -0.03f}, {0.3f, 0.1f})},
      {"the centreline's 0, from across it", section(7, "Q", {0.2f, -0.03f}, {0.3f, -0.01f})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hull::Offsets off = two_sections();
    off.sections = {section(5, "M", {-0.05f, 0.8f}, {0, 0.6f}), c.s};
    std::string svg = body_plan_svg(off, "hull.OFF");
    expect_labels_clear(svg);
    // Moved up off its curve's end, it keeps a leader to it.
    EXPECT_EQ(elements(group(svg, "leaders"), "line").size(), 1u);
  }
}

TEST(BodyPlan, PublishedHullsPlansKeepTheirLabelsClear) {
  for (const ReferencePlan& plan : reference_plans()) {
    SCOPED_TRACE(plan.hull);
    expect_labels_clear(plan.svg);
    const hull::Offsets off = hull::offsets_of("hull.OFF", plan.offsets);
    EXPECT_EQ(elements(group(plan.svg, "station-labels"), "text").size(), off.sections.size());

    // Every dimension to the millimetre, as the file gives it rounded: the
    // converter's files give one length, and a draught that is the depth,
    // which is no draught.
    std::string title = group(plan.svg, "title-block");
    std::regex dimension("\\b(Loa = Lpp|Loa|Lpp|B|D|d) ([0-9.]+) m\\b");
    std::map<std::string, float> file = {{"Loa = Lpp", off.LPP}, {"Loa", off.LALL}, {"Lpp", off.LPP},
                                         {"B", off.BRTH},        {"D", off.DPTH},   {"d", off.DRAFT}};
    int shown = 0;
    for (auto m = std::sregex_iterator(title.begin(), title.end(), dimension); m != std::sregex_iterator(); ++m) {
      const std::string text = (*m)[2];
      SCOPED_TRACE(text);
      size_t point = text.find('.');
      EXPECT_TRUE(point == std::string::npos || text.size() - point - 1 <= 3);
      EXPECT_LE(std::abs(std::stod(text) - double(file[(*m)[1]])), 0.0005);
      ++shown;
    }
    EXPECT_EQ(shown, 3);
    EXPECT_NE(title.find("Loa = Lpp "), std::string::npos);
  }
}

// Amidships is where the section stands, not the file's mark: the section
// nearest station 5 with points, within a station of it, the lower of two
// as near; it is drawn heavier, its label bold, and the title names it.
TEST(BodyPlan, AmidshipsIsTheSectionNearestStationFiveNotTheFilesMark) {
  struct Case {
    const char* what;
    std::vector<hull::Section> sections;
    std::optional<size_t> amidships;
  } cases[] = {
      {"the file's M at the end", {section(0, "Q", {0, 1}, {0, 1}), section(4.8f, "Q", {0, 1}, {0, 1}), section(10, "M", {0, 1}, {0, 1})}, 1},
      {"two as near: the lower", {section(5.5f, "M", {0, 1}, {0, 1}), section(4.5f, "Q", {0, 1}, {0, 1})}, 1},
      {"nearest without points: the next", {section(5, "M", {}, {}), section(5.9f, "Q", {0, 1}, {0, 1})}, 1},
      {"none within a station", {section(3.9f, "M", {0, 1}, {0, 1}), section(6.1f, "Q", {0, 1}, {0, 1})}, std::nullopt},
      {"two at one station: the first", {section(5, "Q", {0, 1}, {0, 1}), section(5, "M", {0, 1}, {0, 1})}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const hull::Offsets off = example_hull("hull.OFF", c.sections);
    EXPECT_EQ(amidships(off), c.amidships);
    const std::string svg = body_plan_svg(off, "hull.OFF");
    std::vector<Attrs> heavy;
    for (Attrs& a : elements(svg, "polyline"))
      if (a["class"].find("amidships") != std::string::npos) heavy.push_back(a);
    ASSERT_EQ(heavy.size(), c.amidships ? 1u : 0u);
    if (c.amidships) {
      EXPECT_EQ(heavy[0]["data-station"], rt::number_text(c.sections[*c.amidships].CSD));
      EXPECT_NE(group(svg, "title-block").find("太線 中央 St. " + rt::number_text(c.sections[*c.amidships].CSD)),
                std::string::npos);
    }
  }
}

TEST(BodyPlan, StationsBelowFiveGoLeftAndFiveItselfRight) {
  struct Case {
    float CSD;
    bool left;
  } cases[] = {{0, true}, {2.5f, true}, {4.9999995f, true}, {5, false}, {5.0000005f, false}, {10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.CSD);
    EXPECT_EQ(on_left(c.CSD), c.left);
    hull::Offsets off = two_sections();
    off.sections = {section(c.CSD, "Q", {0, 0.4f}, {0.2f, 0.6f})};
    std::vector<std::pair<double, double>> p = points(elements(body_plan_svg(off, "hull.OFF"), "polyline").at(0)["points"]);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].first, c.left ? 360 : 660) << c.CSD;
    EXPECT_EQ(p[1].first, c.left ? 60 : 960) << c.CSD;
  }
}

TEST(BodyPlan, MetreTicksOnBothAxes) {
  // Breadth 10 and depth 4: 90 pixels a metre, set by the breadth.
  hull::Offsets off;
  off.SFN = "big.OFF";
  off.BRTH = 10;
  off.DPTH = 4;
  off.sections = {section(5, "M", {0, 4}, {0, 5})};
  std::string svg = body_plan_svg(off, "big.OFF");
  const double centre = 60 + 5 * 90, base = 40 + 4 * 90;
  std::vector<double> breadth_ticks, height_ticks;
  for (Attrs& a : elements(group(svg, "ticks"), "line")) {
    if (a["x1"] == a["x2"]) {
      EXPECT_EQ(std::stod(a["y1"]), base);
      breadth_ticks.push_back(std::stod(a["x1"]));
    } else {
      EXPECT_EQ(std::stod(a["x1"]), centre - 5);
      height_ticks.push_back(std::stod(a["y1"]));
    }
  }
  std::sort(breadth_ticks.begin(), breadth_ticks.end());
  EXPECT_EQ(breadth_ticks, (std::vector<double>{60, 150, 240, 330, 420, 600, 690, 780, 870, 960}));
  std::sort(height_ticks.begin(), height_ticks.end());
  EXPECT_EQ(height_ticks, (std::vector<double>{40, 130, 220, 310, 400}));
  std::string labels = group(svg, "tick-labels");
  for (const char* metre : {">1<", ">2<", ">3<", ">4<", ">5<"}) EXPECT_NE(labels.find(metre), std::string::npos);
  EXPECT_EQ(labels.find(">6<"), std::string::npos);
}

TEST(BodyPlan, TickStepIsWholeMetresUnlessTooDenseOrTheHullIsSmall) {
  struct Case {
    double extent, step;
  } cases[] = {{0, 0.1},   {0.6, 0.1}, {1.9, 0.1}, {2, 1},     {30, 1},
               {30.5, 2},  {60, 2},    {61, 5},    {150, 5},   {151, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extent);
    EXPECT_DOUBLE_EQ(tick_step(c.extent), c.step);
  }
  EXPECT_LE(3.4e38 / tick_step(3.4e38), 30);
}

// Numbers in the picture as the programs write them: a hull of 3e38 m has
// ticks every 1e+37 m, not labels of 38 digits.
TEST(BodyPlan, HugeNumbersAreInExponentForm) {
  hull::Offsets huge = two_sections();
  huge.BRTH = 3e38f;
  huge.DPTH = 1e38f;
  const std::string svg = body_plan_svg(huge, "x.OFF");
  EXPECT_NE(group(svg, "title-block").find("目盛 1e+37 m"), std::string::npos) << group(svg, "title-block");
  const std::string labels = group(svg, "tick-labels");
  EXPECT_NE(labels.find(">1.5e+38<"), std::string::npos) << labels;
  for (const Drawn& t : drawn_texts(labels)) EXPECT_LE(t.text.size(), 7u) << t.text;
}

TEST(BodyPlan, OddFilesStayInsideThePicture) {
  hull::Offsets beyond = two_sections();  // points outside the principal dimensions, some below the baseline
  beyond.sections.push_back(section(7, "Q", {-0.5f, 2.0f}, {-0.3f, 3.0f}));
  hull::Offsets flat;  // every dimension zero, one point
  flat.sections = {section(5, "M", {0}, {0})};
  hull::Offsets huge = two_sections();
  huge.BRTH = 3e38f;
  huge.DPTH = 1e38f;
  hull::Offsets empty = two_sections();
  empty.sections.clear();
  for (const hull::Offsets* off : {&beyond, &flat, &huge, &empty}) {
    std::string svg = body_plan_svg(*off, "x.OFF");
    Attrs root = elements(svg, "svg").at(0);
    double width = std::stod(root["width"]), height = std::stod(root["height"]);
    ASSERT_TRUE(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0);
    for (Attrs& curve : elements(svg, "polyline")) {
      for (auto [x, y] : points(curve["points"])) {
        EXPECT_GE(x, 0);
        EXPECT_LE(x, width);
        EXPECT_GE(y, 0);
        EXPECT_LE(y, height);
      }
    }
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
  }
  // A section of one point is a dot at its place.
  std::vector<Attrs> dots = elements(body_plan_svg(flat, "x.OFF"), "circle");
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0]["cx"], "280");  // the centre of the narrowest picture
}

TEST(BodyPlan, TitleBlockGivesDimensionsToTheMillimetreAndTheSidesByStation) {
  struct Case {
    float value;
    const char* shown;
  } cases[] = {
      {4.3588004f, "4.359"}, {1.2f, "1.2"},        {4, "4"},       {0.0004f, "0"},
      {0.0006f, "0.001"},    {12345.6789f, "12345.679"}, {1e8f, "1e+08"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    hull::Offsets off = two_sections();
    off.BRTH = c.value;
    std::string title = group(body_plan_svg(off, "hull.OFF"), "title-block");
    EXPECT_NE(title.find(" B " + std::string(c.shown) + " m "), std::string::npos) << title;
  }
  // Which end is the bow an offsets file does not say.
  std::string title = group(body_plan_svg(two_sections(), "hull.OFF"), "title-block");
  EXPECT_NE(title.find("左 St. 0–5 · 右 St. 5–10"), std::string::npos) << title;
  for (const char* end : {"船首", "船尾"}) EXPECT_EQ(title.find(end), std::string::npos) << end;
}

TEST(BodyPlan, JapaneseFontsComeBeforeTheGenericFace) {
  std::string fonts = elements(body_plan_svg(two_sections(), "hull.OFF"), "svg").at(0)["font-family"];
  const size_t generic = fonts.rfind("sans-serif");
  ASSERT_NE(generic, std::string::npos) << fonts;
  EXPECT_EQ(generic + std::string("sans-serif").size(), fonts.size()) << fonts;
  // One for each of the usual desktops.
  for (const char* font : {"Hiragino Sans", "Yu Gothic", "Meiryo", "Noto Sans CJK JP", "IPAGothic"})
    EXPECT_LT(fonts.find(font), generic) << font;
}

TEST(BodyPlan, NamesAreEscapedAndTheFileReadIsShownWhenItsNameDiffers) {
  hull::Offsets off = two_sections();
  off.SFN = "<a&\"b'>\x01\x82\xa0.OFF";  // markup, a control code, Shift-JIS bytes
  std::string svg = body_plan_svg(off, "dir/<x>.off");
  EXPECT_EQ(svg.find("<a"), std::string::npos);
  EXPECT_EQ(svg.find('\x01'), std::string::npos);
  EXPECT_NE(svg.find("&lt;a&amp;&quot;b&apos;&gt;\uFFFD\uFFFD\uFFFD.OFF"), std::string::npos);
  EXPECT_NE(group(svg, "title-block").find("&lt;x&gt;.off"), std::string::npos);
  EXPECT_EQ(group(svg, "title-block").find("dir/"), std::string::npos);

  std::string same = body_plan_svg(two_sections(), "some/dir/hull.OFF");
  EXPECT_EQ(group(same, "title-block").find("ファイル"), std::string::npos);
}

TEST(BodyPlan, PictureNameReplacesTheExtensionBesideTheFile) {
  struct Case {
    const char* offsets;
    const char* picture;
  } cases[] = {
      {"hull.OFF", "hull.svg"},         {"out/hull.OFF", "out/hull.svg"}, {"hull", "hull.svg"},
      {"run.1/hull", "run.1/hull.svg"}, {"dir\\h.off", "dir\\h.svg"},     {".OFF", ".OFF.svg"},
      {"a.b.OFF", "a.b.svg"},           {"plan.svg", "plan.svg.svg"},     {"plan.SVG", "plan.SVG.svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsets);
    EXPECT_EQ(picture_name(c.offsets), c.picture);
  }
}

}  // namespace
}  // namespace hullplot
