#include "hullplot/lines_dxf.h"

#include <algorithm>

#include "hull/offsets_input.h"
#include "hullplot/body_plan.h"
#include "hullplot/dxf.h"
#include "hullplot/fair_curve.h"
#include "runtime/number_text.h"

namespace hullplot {

namespace {

double mm(double metres) { return metres * 1000; }

// A line's runs as the lines drawing draws them: the curve through each
// run's crossings, Steffen's monotone cubic, which the sections' order
// along the hull makes a function of x; a transom's closure, square across
// at the section, a straight piece of the same curve; elsewhere a run
// breaks where a section stands at the x of the one before. A crossing on
// its own is a point.
void curves(dxf::Drawing& d, std::string_view layer, const std::vector<std::vector<Station>>& runs, double shift) {
  auto dp = [](Point p) { return dxf::Point{p.x, p.y}; };
  for (const std::vector<Station>& run : runs) {
    std::vector<Point> stretch;       // rising in x: one smooth stretch
    std::vector<dxf::Point> control;  // the curve's Bézier pieces so far
    auto end_stretch = [&] {
      for (const Bezier& b : fair_curve(stretch)) {
        if (control.empty()) control.push_back(dp(b.from));
        for (Point q : {b.c1, b.c2, b.to}) control.push_back(dp(q));
      }
    };
    auto end_curve = [&] {
      end_stretch();
      if (!control.empty()) {
        d.bezier_curve(layer, control);
      } else if (stretch.size() == 1) {
        d.polyline(layer, {dp(stretch[0])});
      }
      control.clear();
      stretch.clear();
    };
    for (size_t i = 0; i < run.size(); ++i) {
      const Point p{mm(run[i].x), shift + mm(run[i].offset)};
      if (!stretch.empty() && !(p.x > stretch.back().x)) {
        if (run[i].closes || run[i - 1].closes) {
          const Point a = stretch.back();
          end_stretch();
          if (control.empty()) control.push_back(dp(a));
          for (double t : {1.0 / 3, 2.0 / 3, 1.0}) control.push_back({a.x + (p.x - a.x) * t, a.y + (p.y - a.y) * t});
          stretch = {p};
          continue;
        }
        end_curve();
      }
      stretch.push_back(p);
    }
    end_curve();
  }
}

}  // namespace

std::string lines_dxf(const hull::Offsets& off, const Lines& lines, const std::string& file_name) {
  dxf::Drawing d({{"STATIONS", 1},
                  {"WATERLINES", 5},
                  {"BUTTOCKS", 3},
                  {"GRID", 8},
                  {"OUTLINE", 7},
                  {"TEXT", 7},
                  {"SECTIONS_3D", 6}});
  const Levels& lv = lines.levels;
  const double depth = mm(lv.depth), half = mm(lv.half_breadth);
  double aft = 0, fore = mm(hull::station_x(10, off.LPP));
  for (const SectionLines& sl : lines.sections) {
    aft = std::min(aft, mm(sl.x));
    fore = std::max(fore, mm(sl.x));
  }
  const double size = std::max({depth, half, (fore - aft) / 10, 1.0});
  const double gap = size / 2;
  const double text = size / 25;
  // The views lie below the 3-D sections, which a view from above shows
  // between the centreline and the half-breadth.
  const double base = -gap - depth;       // the profile's and the body plan's base line
  const double plan = base - gap - half;  // the plan's centreline
  const double body = fore + gap + half;  // the body plan's centreline

  // The grid: base lines, centrelines and the traces of the planes.
  d.line("GRID", {aft, base}, {fore, base});
  d.line("GRID", {aft, plan}, {fore, plan});
  d.line("GRID", {body - half, base}, {body + half, base});
  d.line("GRID", {body, base}, {body, base + depth});
  for (size_t i : lines.by_station) {
    const SectionLines& sl = lines.sections[i];
    const double x = mm(sl.x);
    d.line("GRID", {x, base}, {x, base + depth});
    d.line("GRID", {x, plan}, {x, plan + half});
    d.text("TEXT", {x, base - 1.5 * text}, text, station_text(sl.station), dxf::Align::kCentre);
  }
  for (float w : lv.waterlines) {
    const double h = base + mm(w);
    d.line("GRID", {aft, h}, {fore, h});
    d.line("GRID", {body - half, h}, {body + half, h});
    d.text("TEXT", {body + half + text, h}, text, "WL " + rt::number_text(w));
  }
  for (float b : lv.buttocks) {
    const double y = mm(b);
    d.line("GRID", {aft, plan + y}, {fore, plan + y});
    d.line("GRID", {body - y, base}, {body - y, base + depth});
    d.line("GRID", {body + y, base}, {body + y, base + depth});
    d.text("TEXT", {fore + text, plan + y}, text, "BL " + rt::number_text(b));
  }

  // The curves: waterlines in the plan, buttocks in the profile.
  for (size_t k = 0; k < lv.waterlines.size(); ++k) curves(d, "WATERLINES", runs_along(lines, Family::kWaterlines, k), plan);
  for (size_t k = 0; k < lv.buttocks.size(); ++k) curves(d, "BUTTOCKS", runs_along(lines, Family::kButtocks, k), base);

  // The keel and sheer lines in the profile, and the sheer's half-breadth
  // in the plan.
  std::vector<dxf::Point> keel, sheer, deck;
  for (size_t i : lines.by_station) {
    const SectionLines& sl = lines.sections[i];
    if (!sl.keel) continue;
    keel.push_back({mm(sl.x), base + mm(sl.keel->height)});
    sheer.push_back({mm(sl.x), base + mm(sl.sheer->height)});
    deck.push_back({mm(sl.x), plan + mm(sl.sheer->half_breadth)});
  }
  d.polyline("OUTLINE", keel);
  d.polyline("OUTLINE", sheer);
  d.polyline("OUTLINE", deck);

  // The ends, as the drawing shows them: a profile from the keel's end up to
  // the sheer's, with the deck edge on to its head; a transom's edge in the
  // profile and the plan, and its shape in the body plan.
  const hull::Outline& o = lines.outline;
  for (const auto& [end, low] : {std::pair{&o.low, true}, std::pair{&o.high, false}}) {
    if (end->shape == hull::EndShape::kProfile) {
      std::vector<dxf::Point> path;
      if (!o.keel.empty()) {
        const hull::EdgePoint& k = low ? o.keel.front() : o.keel.back();
        path.push_back({mm(k.x), base + mm(k.height)});
      }
      for (const hull::ProfilePoint& p : end->profile) path.push_back({mm(p.x), base + mm(p.height)});
      if (!o.sheer.empty()) {
        const hull::EdgePoint& s = low ? o.sheer.front() : o.sheer.back();
        path.push_back({mm(s.x), base + mm(s.height)});
        d.polyline("OUTLINE", {{mm(s.x), plan + mm(s.half_breadth)}, {mm(end->profile.back().x), plan}});
      }
      d.polyline("OUTLINE", path);
    } else if (end->shape == hull::EndShape::kTransom) {
      const double x = mm(end->x);
      d.line("OUTLINE", {x, base + mm(end->profile.front().height)}, {x, base + mm(end->profile.back().height)});
      d.line("OUTLINE", {x, plan}, {x, plan + mm(end->transom.back().half_breadth)});
      const double side = on_left(off.sections[end->section].CSD) ? -1 : 1;
      std::vector<dxf::Point> shape{{body, base + mm(end->transom.front().height)}};
      for (const hull::EdgePoint& p : end->transom) shape.push_back({body + side * mm(p.half_breadth), base + mm(p.height)});
      shape.push_back({body, base + mm(end->transom.back().height)});
      d.polyline("OUTLINE", shape);
    }
  }

  // The sections: in the body plan, and in space.
  for (const SectionLines& sl : lines.sections) {
    const hull::Section& sec = off.sections[sl.section];
    const double side = on_left(sec.CSD) ? -1 : 1;
    std::vector<dxf::Point> plane;
    std::vector<dxf::Point3> space;
    for (size_t j = 0; j < sec.Y3D.size(); ++j) {
      const double height = mm(double(sec.Y3D[j]) - lv.base), z = mm(sec.Z3D[j]);
      plane.push_back({body + side * z, base + height});
      space.push_back({mm(sl.x), z, height});
    }
    d.polyline("STATIONS", plane);
    d.polyline3("SECTIONS_3D", space);
  }

  // The views' names and the title under the plan.
  d.text("TEXT", {aft, base + depth + text}, text, "側面線図");
  d.text("TEXT", {aft, plan + half + text}, text, "半幅線図");
  d.text("TEXT", {body, base + depth + text}, text, "正面線図", dxf::Align::kCentre);
  // The file's own name, as the drawings give it: no folder goes out with it.
  const std::string carried = hull::own_name(off.SFN), read = hull::own_name(file_name);
  std::string name = carried;
  if (carried != read) name += " （ファイル " + read + "）";
  d.text("TEXT", {aft, plan - 3 * text}, 1.5 * text, name + "  線図  縮尺 1:1  単位 mm");
  d.text("TEXT", {aft, plan - 5 * text}, text,
         "Lpp " + mm_text(off.LPP) + "  B " + mm_text(off.BRTH) + "  D " + mm_text(off.DPTH) + "  水線間隔 " +
             rt::number_text(lv.waterline_spacing_mm) + "  バトック間隔 " + rt::number_text(lv.buttock_spacing_mm) +
             (lv.design_waterline ? "  計画喫水 " + mm_text(lv.waterlines[*lv.design_waterline]) : ""));
  return d.file();
}

}  // namespace hullplot
