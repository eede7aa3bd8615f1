#include "hullplot/lines_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "hull/offsets_fixture.h"
#include "hullplot/body_plan.h"
#include "hullplot/lines_hull_fixture.h"
#include "tests/testkit/reference_plans.h"

namespace hullplot {
namespace {

// The text of the group with that id (groups of leaves only: no group
// inside), empty when there is none.
std::string group(const std::string& svg, const std::string& id) {
  const size_t start = svg.find("<g id=\"" + id + "\"");
  if (start == std::string::npos) return "";
  return svg.substr(start, svg.find("</g>", start) - start);
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Every value of an attribute in `text`, in order.
std::vector<std::string> values(const std::string& text, const std::string& attribute) {
  std::vector<std::string> out;
  const std::regex re(" " + attribute + "=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

std::vector<double> numbers(const std::string& text, const std::string& attribute) {
  std::vector<double> out;
  for (const std::string& v : values(text, attribute)) out.push_back(std::stod(v));
  return out;
}

struct Piece {
  double x0, y0, x1, y1, x2, y2, x3, y3;
};

// A path's data as the drawing writes it: "M x y" then "C" pieces.
std::vector<Piece> pieces(const std::string& d) {
  std::istringstream in(d);
  std::string word;
  double x = 0, y = 0;
  std::vector<Piece> out;
  in >> word >> x >> y;
  EXPECT_EQ(word, "M") << d;
  while (in >> word) {
    EXPECT_EQ(word, "C") << d;
    Piece p{x, y, 0, 0, 0, 0, 0, 0};
    in >> p.x1 >> p.y1 >> p.x2 >> p.y2 >> p.x3 >> p.y3;
    out.push_back(p);
    x = p.x3;
    y = p.y3;
  }
  return out;
}

std::string drawing(const hull::Offsets& off, const LevelChoice& choice = {}, const Sheet& sheet = kDefaultSheet) {
  return lines_drawing_svg(off, lines_of(off, levels_of(off, choice, "hull.OFF")), sheet, "hull.OFF", "2026-12-26");
}

// The views share their lengths and heights as a lines plan does, on an A3
// sheet sized in millimetres, at the scale the title block states.
TEST(LinesDrawing, ViewsAreAlignedAtTrueScaleOnTheSheet) {
  const hull::Offsets off = lines_hull(11, 9);
  const std::string svg = drawing(off);
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"420mm\" height=\"297mm\" viewBox=\"0 0 420 297\""),
            std::string::npos);
  EXPECT_NE(svg.find(">尺度 1:20</text>"), std::string::npos);
  const double k = 1000.0 / 20;

  // Station 0 to 10: the length between perpendiculars, in both views.
  const std::vector<double> perp = numbers(group(svg, "perpendiculars"), "x1");
  ASSERT_EQ(perp.size(), 4u);
  EXPECT_NEAR(perp[2] - perp[0], 4 * k, 0.011);
  EXPECT_EQ(perp[1], perp[0]);
  EXPECT_EQ(perp[3], perp[2]);

  // Each section's station at the same x in the profile and the plan, a
  // tenth of the length apart.
  const std::vector<double> in_profile = numbers(group(svg, "profile-stations"), "x1");
  const std::vector<double> in_plan = numbers(group(svg, "plan-stations"), "x1");
  ASSERT_EQ(in_profile.size(), 11u);
  EXPECT_EQ(in_plan, in_profile);
  for (size_t i = 1; i < in_profile.size(); ++i) EXPECT_NEAR(in_profile[i] - in_profile[i - 1], 0.4 * k, 0.011);

  // The waterlines at the same heights in the profile and the body plan,
  // the body plan on the profile's baseline.
  std::vector<double> profile_y = numbers(group(svg, "profile-waterlines"), "y1");
  const std::vector<double> body_y = numbers(group(svg, "body-waterlines"), "y1");
  const double baseline = std::stod(values(svg.substr(svg.find("id=\"profile-baseline\"")), "y1")[0]);
  profile_y.insert(profile_y.begin(), baseline);  // waterline 0 is the baseline itself
  EXPECT_EQ(profile_y, body_y);
  const double spacing = levels_of(off, {}, "hull.OFF").waterline_spacing_mm / 1000.0;
  for (size_t i = 1; i < body_y.size(); ++i) EXPECT_NEAR(body_y[i - 1] - body_y[i], spacing * k, 0.011);

  // The plan under the profile, the body plan beside it: no view overlaps
  // another or the title block, and all lie within the frame.
  const std::vector<double> plan_y = numbers(group(svg, "plan-stations"), "y1");
  EXPECT_GT(plan_y[0], baseline);
  const double body_left = numbers(group(svg, "body-waterlines"), "x1")[0];
  EXPECT_GT(body_left, perp[2]);
}

// The body plan as lines plans draw it: the sections short of amidships
// (station 4.6 here, the nearest to 5) on the left of its centreline, those
// past it on the right, the amidships section heavier on both; each
// labelled with its station, and its rings lighter than the other views'.
TEST(LinesDrawing, TheBodyPlanHasTheEndsOnItsTwoSidesAndAmidshipsOnBoth) {
  hull::Offsets off = lines_hull(11, 9);
  off.sections.erase(off.sections.begin() + 5);  // station 5, the file's "M"
  off.sections[4].CSD = 4.6f;
  off.sections[6].CSN = "M";
  const std::string svg = drawing(off);
  const double centre = std::stod(values(svg.substr(svg.find("id=\"body-centreline\"")), "x1")[0]);
  const std::regex curve(R"re(<polyline class="([^"]*)" data-station="([^"]*)"( stroke-width="[^"]*")? points="([^"]*)")re");
  std::map<std::string, std::set<int>> sides;  // station to its sides: -1 left, 1 right
  std::set<std::string> heavy;
  const std::string sections = group(svg, "sections");
  for (auto it = std::sregex_iterator(sections.begin(), sections.end(), curve); it != std::sregex_iterator(); ++it) {
    std::istringstream points((*it)[4]);
    std::string xy;
    std::set<int> side;
    while (points >> xy) {
      const double x = std::stod(xy.substr(0, xy.find(',')));
      if (std::abs(x - centre) > 0.01) side.insert(x < centre ? -1 : 1);
    }
    if (side.empty()) continue;  // the ends, on the centreline
    ASSERT_EQ(side.size(), 1u) << (*it)[2];
    sides[(*it)[2]].insert(*side.begin());
    if ((*it)[3].matched) heavy.insert((*it)[2]);
    EXPECT_EQ((*it)[1].str().find("amidships") != std::string::npos, (*it)[2] == "4.6") << (*it)[2];
  }
  for (const auto& [station, side] : sides) {
    SCOPED_TRACE(station);
    const double value = std::stod(station);
    const std::set<int> want = value < 4.6 ? std::set<int>{-1} : value > 4.6 ? std::set<int>{1} : std::set<int>{-1, 1};
    EXPECT_EQ(side, want);
  }
  EXPECT_EQ(sides.size(), 8u);
  EXPECT_EQ(heavy, std::set<std::string>{"4.6"});
  // Every section labelled over the grid, amidships on both sides.
  EXPECT_EQ(count(svg, "class=\"section\""), 11u);
  EXPECT_EQ(count(group(svg, "section-leaders"), "<line"), 11u);
  EXPECT_LT(std::stod(values(group(svg, "section-crossings"), "r")[0]),
            std::stod(values(group(svg, "waterline-crossings"), "r")[0]));
  EXPECT_NE(svg.find("<g id=\"midship-mark\""), std::string::npos);
}

// Every crossing is ringed, in each view it shows in, and each line's curve
// runs through its crossings, from the first section to the last.
TEST(LinesDrawing, EveryCrossingIsRingedAndTheCurvesRunThroughThem) {
  const hull::Offsets off = lines_hull(11, 9);
  const Lines lines = lines_of(off, levels_of(off, {}, "hull.OFF"));
  const std::string svg = lines_drawing_svg(off, lines, kDefaultSheet, "hull.OFF", "");
  size_t waterline_crossings = 0, buttock_crossings = 0;
  for (const SectionLines& s : lines.sections) {
    waterline_crossings += s.waterlines.size();
    buttock_crossings += s.buttocks.size();
  }
  ASSERT_GT(waterline_crossings, 50u);
  ASSERT_GT(buttock_crossings, 10u);
  EXPECT_EQ(count(group(svg, "waterline-crossings"), "<circle"), waterline_crossings);
  EXPECT_EQ(count(group(svg, "buttock-crossings"), "<circle"), buttock_crossings);
  // The section at amidships is drawn on both sides of the body plan.
  const SectionLines& middle = lines.sections.at(amidships(off).value());
  EXPECT_EQ(count(group(svg, "section-crossings"), "<circle"),
            waterline_crossings + buttock_crossings + middle.waterlines.size() + middle.buttocks.size());
  // The keel, sheer and deck through the sections with breadth: the two
  // ends are the bow's and the stern's profiles on the centreline.
  ASSERT_EQ(lines.outline.keel.size(), off.sections.size() - 2);
  EXPECT_EQ(lines.outline.low.shape, hull::EndShape::kProfile);
  EXPECT_EQ(count(group(svg, "keel-and-sheer-points"), "<circle"), 2 * lines.outline.keel.size());
  EXPECT_EQ(count(group(svg, "deck-points"), "<circle"), lines.outline.sheer.size());
  EXPECT_EQ(count(group(svg, "end-profiles"), "<polyline"), 2u);

  // A waterline's path through the rings of its level, one ring a section;
  // a buttock's ends on the sheer where it closes there, not ringed.
  for (const char* kind : {"waterline", "buttock"}) {
    SCOPED_TRACE(kind);
    const std::string curves = group(svg, std::string(kind) + "s");
    const std::string rings = group(svg, std::string(kind) + "-crossings");
    std::set<std::pair<std::string, std::string>> ringed;
    const std::vector<std::string> cx = values(rings, "cx"), cy = values(rings, "cy");
    for (size_t i = 0; i < cx.size(); ++i) ringed.insert({cx[i], cy[i]});
    const std::vector<std::string> paths = values(curves, "d");
    EXPECT_EQ(paths.size(), std::string(kind) == "waterline" ? lines.levels.waterlines.size() : lines.levels.buttocks.size());
    for (const std::string& d : paths) {
      std::istringstream in(d);
      std::vector<std::string> words{std::istream_iterator<std::string>(in), {}};
      std::vector<std::pair<std::string, std::string>> ends = {{words[1], words[2]}};
      for (size_t i = 3; i + 6 < words.size() + 1; i += 7) ends.push_back({words[i + 5], words[i + 6]});
      for (size_t i = 0; i < ends.size(); ++i) {
        const bool closure = std::string(kind) == "buttock" && (i == 0 || i + 1 == ends.size());
        EXPECT_EQ(ringed.count(ends[i]), closure ? 0u : 1u) << ends[i].first << "," << ends[i].second << " in " << d;
      }
      if (std::string(kind) == "waterline") {
        EXPECT_EQ(ends.size(), off.sections.size());
      }
    }
  }
  EXPECT_EQ(lines.closures.size(), 2 * lines.levels.buttocks.size());
  for (const Closure& c : lines.closures) EXPECT_EQ(c.meets, Meets::kSheer);
}

// The point (x y) that a path's data ends at.
std::pair<double, double> path_end(const std::string& d) {
  std::istringstream in(d);
  std::vector<std::string> words{std::istream_iterator<std::string>(in), {}};
  return {std::stod(words[words.size() - 2]), std::stod(words.back())};
}

// DTMB 5415's transom at its last section (station 9.97, 0.225 m to 0.446 m
// up, 0.279 m across at the deck), drawn in all three views at the drawing's
// scale: upright in the profile, across in the plan, its shape closed to the
// centreline in the body plan. Its waterlines under the transom end on the
// centreline, where they close on the keel; its cut-off bow is said to be
// unmeasured, while a hull with profiles at both ends has them drawn.
TEST(LinesDrawing, TheTransomInAllThreeViewsAndTheLinesClosedOnTheOutline) {
  const hull::Offsets off = hull::offsets_of("hull.OFF", reference_plans().at(1).offsets);
  const Lines lines = lines_of(off, levels_of(off, {}, "hull.OFF"));
  const std::string svg = lines_drawing_svg(off, lines, kDefaultSheet, "hull.OFF", "");
  const hull::End& transom = lines.outline.high;
  ASSERT_EQ(transom.shape, hull::EndShape::kTransom);
  const std::vector<double> perp = numbers(group(svg, "perpendiculars"), "x1");
  const double k = (perp[2] - perp[0]) / off.LPP;
  const double x = perp[0] + transom.x * k;
  const double base = std::stod(values(svg.substr(svg.find("id=\"profile-baseline\"")), "y1")[0]);
  const double centreline = std::stod(values(svg.substr(svg.find("id=\"plan-centreline\"")), "y1")[0]);
  const float foot = transom.profile.front().height, head = transom.profile.back().height;
  EXPECT_NEAR(foot, 0.225, 0.001);
  EXPECT_NEAR(head, 0.446, 0.001);

  const std::string in_profile = group(svg, "profile-transom");
  ASSERT_EQ(count(in_profile, "<line"), 1u);
  EXPECT_NEAR(numbers(in_profile, "x1")[0], x, 0.011);
  EXPECT_NEAR(numbers(in_profile, "x2")[0], x, 0.011);
  EXPECT_NEAR(numbers(in_profile, "y1")[0], base - foot * k, 0.011);
  EXPECT_NEAR(numbers(in_profile, "y2")[0], base - head * k, 0.011);

  const std::string in_plan = group(svg, "plan-transom");
  ASSERT_EQ(count(in_plan, "<line"), 1u);
  EXPECT_NEAR(numbers(in_plan, "x1")[0], x, 0.011);
  EXPECT_NEAR(numbers(in_plan, "y1")[0], centreline, 0.011);
  EXPECT_NEAR(numbers(in_plan, "y2")[0], centreline - 0.279 * k, 0.05);

  // In the body plan, on its section's side: from the centreline at its
  // foot round its points to the centreline at its head.
  const std::string in_body = group(svg, "body-transom");
  ASSERT_EQ(count(in_body, "<polyline"), 1u);
  std::istringstream points(values(in_body, "points")[0]);
  std::vector<std::pair<double, double>> shape;
  for (std::string xy; points >> xy;) shape.push_back({std::stod(xy), std::stod(xy.substr(xy.find(',') + 1))});
  ASSERT_EQ(shape.size(), transom.transom.size() + 2);
  const double body_x = std::stod(values(svg.substr(svg.find("id=\"body-centreline\"")), "x1")[0]);
  EXPECT_NEAR(shape.front().first, body_x, 0.011);
  EXPECT_NEAR(shape.back().first, body_x, 0.011);
  EXPECT_NEAR(shape.front().second - shape.back().second, (head - foot) * k, 0.011);
  double widest = 0;
  for (const auto& p : shape) widest = std::max(widest, std::abs(p.first - body_x));
  EXPECT_NEAR(widest, 0.279 * k, 0.05);

  // Each waterline under the transom ends where it closes on the keel.
  size_t closed = 0;
  const std::string waterlines = group(svg, "waterlines");
  for (const Closure& c : lines.closures) {
    if (c.family != Family::kWaterlines || c.meets != Meets::kProfile) continue;
    SCOPED_TRACE(c.level_m);
    const std::regex path("data-level=\"" + number(c.level_m) + "\" d=\"([^\"]*)\"");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(waterlines, m, path));
    const auto [ex, ey] = path_end(m[1]);
    EXPECT_NEAR(ex, perp[0] + c.x * k, 0.011);
    EXPECT_NEAR(ey, centreline, 0.011);
    ++closed;
  }
  EXPECT_EQ(closed, 4u);  // 0.05 to 0.2

  EXPECT_EQ(count(svg, "class=\"not-measured\""), 1u);
  EXPECT_EQ(count(drawing(lines_hull(11, 9)), "class=\"not-measured\""), 0u);
  EXPECT_NE(group(drawing(lines_hull(11, 9)), "end-profiles"), "");
  EXPECT_EQ(group(drawing(lines_hull(11, 9)), "profile-transom"), "");
}

// On a fair hull and on the published ones, each piece of each curve keeps
// within the heights of its two crossings and goes forward: no overshoot.
TEST(LinesDrawing, CurvesNeverOvershootTheirCrossings) {
  std::vector<std::pair<std::string, hull::Offsets>> hulls = {{"fair", lines_hull(21, 25)}};
  for (const ReferencePlan& plan : reference_plans()) hulls.push_back({plan.hull, hull::offsets_of("hull.OFF", plan.offsets)});
  for (const auto& [name, off] : hulls) {
    SCOPED_TRACE(name);
    const std::string svg = drawing(off);
    size_t checked = 0;
    for (const std::string id : {"waterlines", "buttocks", "keel-and-sheer", "deck"}) {
      for (const std::string& d : values(group(svg, id), "d")) {
        for (const Piece& p : pieces(d)) {
          const double lo = std::min(p.y0, p.y3) - 0.006, hi = std::max(p.y0, p.y3) + 0.006;
          EXPECT_GT(p.x3, p.x0) << d;
          EXPECT_TRUE(p.y1 >= lo && p.y1 <= hi && p.y2 >= lo && p.y2 <= hi) << id << ": " << d;
          ++checked;
        }
      }
    }
    EXPECT_GT(checked, 50u);
  }
}

// A section that no waterline or buttock crosses keeps its place: its
// curve in the body plan, its station in the grid, its keel and sheer.
TEST(LinesDrawing, ASectionThatNoLineCrossesIsStillDrawn) {
  hull::Offsets off = lines_hull(11, 9);
  // Between the first two waterlines (0 and 0.02) and inside the first buttock (0.05).
  off.sections.push_back(hull::Section{3.3f, "Q", {0.005f, 0.015f}, {0.001f, 0.01f}});
  const Lines lines = lines_of(off, levels_of(off, {}, "hull.OFF"));
  ASSERT_EQ(uncrossed_sections(lines), std::vector<size_t>{11});
  const std::string svg = lines_drawing_svg(off, lines, kDefaultSheet, "hull.OFF", "");
  EXPECT_NE(group(svg, "sections").find("data-station=\"3.3\" points=\""), std::string::npos);
  EXPECT_EQ(count(group(svg, "profile-stations"), "<line"), 12u);
  EXPECT_EQ(count(group(svg, "plan-stations"), "<line"), 12u);
  EXPECT_NE(svg.find(">3.3</text>"), std::string::npos);
  EXPECT_EQ(count(group(svg, "keel-and-sheer-points"), "<circle"), 2 * lines.outline.keel.size());
  EXPECT_EQ(lines.outline.keel.size(), 10u);  // the ends lie on the centreline
}

// Where sections side by side are each crossed three times by a waterline
// (a hand-made file whose heights go up, down and up again), that
// waterline runs in three branches; a branch ends where a section misses
// it, and a section of a single point is drawn as a dot.
TEST(LinesDrawing, ALevelCrossedMoreThanOnceRunsInBranches) {
  auto folded = [](float station) { return hull::Section{station, "Q", {0, 0.25f, 0.05f, 0.3f}, {0, 0.1f, 0.2f, 0.25f}}; };
  const hull::Offsets off = example_hull(
      "hull.OFF", {folded(4), folded(5), folded(6), hull::Section{7, "Q", {0.1f}, {0.05f}}, hull::Section{8, "Q", {}, {}}});
  const Lines lines = lines_of(off, levels_of(off, {100.0f, {}, {}}, "hull.OFF"));
  ASSERT_EQ(lines.levels.waterlines, (std::vector<float>{0, 0.1f, 0.2f, 0.3f}));
  const std::string svg = lines_drawing_svg(off, lines, kDefaultSheet, "hull.OFF", "");
  const std::string curves = group(svg, "waterlines");
  EXPECT_EQ(count(curves, "data-level=\"0\""), 1u);
  EXPECT_EQ(count(curves, "data-level=\"0.1\""), 3u);
  EXPECT_EQ(count(curves, "data-level=\"0.2\""), 3u);
  EXPECT_EQ(count(curves, "data-level=\"0.3\""), 1u);
  // The first branch of 0.1 goes on to the single point at station 7.
  const std::vector<std::string> d = values(curves, "d");
  EXPECT_EQ(std::count_if(d.begin(), d.end(), [](const std::string& p) { return count(p, "C") == 3; }), 1);
  EXPECT_EQ(count(group(svg, "waterline-crossings"), "<circle"), 3u * (1 + 3 + 3 + 1) + 1);
  EXPECT_NE(group(svg, "sections").find("<circle class=\"Q\" data-station=\"7\""), std::string::npos);
}

TEST(LinesDrawing, TitleBlockNamesTheHullScaleDimensionsUnitsAndDate) {
  hull::Offsets off = lines_hull(11, 9);
  off.SFN = "試験船<1>.OFF";
  const std::string svg = lines_drawing_svg(off, lines_of(off, levels_of(off, {{}, {}, 0.2f}, "x.OFF")),
                                            *sheet_named("A2"), "試験船<1>.OFF", "2026-12-26");
  const std::string block = svg.substr(svg.find("<g id=\"title-block\""));
  for (const char* text : {">線図 試験船&lt;1&gt;.OFF</text>", ">尺度 1:10</text>", ">用紙 A2 横</text>",
                           ">単位 m (間隔は mm)</text>", ">日付 2026-12-26</text>",
                           ">主要寸法 Loa = Lpp 4 m · B 0.4 m · D 0.3 m · d 0.2 m · 断面 11</text>",
                           "計画水線 0.2 m</text>"})
    EXPECT_NE(block.find(text), std::string::npos) << text;
  EXPECT_NE(svg.find("width=\"594mm\" height=\"420mm\""), std::string::npos);
  // The graphic scale: at 1:10 the longest round length within 60 mm, in five parts.
  EXPECT_EQ(count(group(svg, "scale-bar"), "<rect"), 5u);
  EXPECT_NE(svg.find("class=\"scale\">0.5 m</text>"), std::string::npos);
  // The design waterline drawn and marked.
  EXPECT_EQ(count(group(svg, "profile-design-waterline"), "<line"), 1u);
  EXPECT_NE(svg.find(">DWL</text>"), std::string::npos);
  EXPECT_NE(group(svg, "waterlines").find("class=\"waterline design\" data-level=\"0.2\""), std::string::npos);
}

// The dimensions as a reader takes them: one length where the file's two
// are one, the draught asked for or the file's own, and none where the
// file holds the depth there (as the converter writes it) and none is asked
// for; the file's own name without its folders.
TEST(LinesDrawing, TitleGivesOneLengthWhereTheyAreOneAndTheDraughtOnlyWhenGiven) {
  const struct {
    float LALL, DRAFT;
    std::optional<float> asked;
    const char* dimensions;
  } cases[] = {
      {4, 0.3f, {}, ">主要寸法 Loa = Lpp 4 m · B 0.4 m · D 0.3 m · 断面 11</text>"},
      {4.2f, 0.3f, {}, ">主要寸法 Loa 4.2 m · Lpp 4 m · B 0.4 m · D 0.3 m · 断面 11</text>"},
      {4, 0.3f, 0.15f, ">主要寸法 Loa = Lpp 4 m · B 0.4 m · D 0.3 m · d 0.15 m · 断面 11</text>"},
      {4, 0.2f, {}, ">主要寸法 Loa = Lpp 4 m · B 0.4 m · D 0.3 m · d 0.2 m · 断面 11</text>"},
      {4, 0.2f, 0.1f, ">主要寸法 Loa = Lpp 4 m · B 0.4 m · D 0.3 m · d 0.1 m · 断面 11</text>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dimensions);
    hull::Offsets off = lines_hull(11, 9);
    off.SFN = "C:\\Users\\taro\\Documents\\kekka.off";
    off.LALL = c.LALL;
    off.DRAFT = c.DRAFT;
    const std::string svg = lines_drawing_svg(off, lines_of(off, levels_of(off, {{}, {}, c.asked}, "kekka.off")),
                                              kDefaultSheet, "/home/hanako/kekka.off", "2026-12-26");
    const std::string block = svg.substr(svg.find("<g id=\"title-block\""));
    EXPECT_NE(block.find(c.dimensions), std::string::npos) << block;
    EXPECT_NE(block.find(">線図 kekka.off</text>"), std::string::npos);
    EXPECT_NE(svg.find("<title>線図 kekka.off</title>"), std::string::npos);
    EXPECT_NE(block.find("太線 中央 St. 5 (両側)"), std::string::npos);
  }
}

}  // namespace
}  // namespace hullplot
