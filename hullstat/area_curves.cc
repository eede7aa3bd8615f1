/*
 * Turns a hull and one waterline into two sets of curves, their CSV tables and their SVG pictures.
 * sectional_area_curve comes first; its section_waterline then goes into bonjean_curves, so both
 * cut the sections at the same levels. The tables, frames and pictures are built from those
 * results and cut nothing again. Each picture gets its mapping from metres to pixels by calling
 * sac_frame or bonjean_frame, and a caller who calls the same function with the same arguments
 * learns where a value was drawn. Values stay double until a table or caption narrows them to
 * float. Nothing is kept between calls.
 */
#include "hullstat/area_curves.h"

#include <algorithm>
#include <cmath>

#include "hull/offsets_input.h"
#include "hull/svg.h"
#include "hullstat/curves.h"
#include "runtime/number_text.h"

namespace hullstat {

namespace {

using svg::line;
using svg::px;
using svg::text;

// Pixels. The margins hold the text that axes() places outside the plot: the upward axis's name 12
// above the frame, the tick labels 16 below it and the other name 38 below, so kBottom must stay
// larger than 38. The width comes to 80 + 640 + 40 = 760.
constexpr double kLeft = 80, kTop = 40, kPlotWidth = 640, kPlotHeight = 320, kBottom = 56, kRight = 40;
constexpr double kWidth = kLeft + kPlotWidth + kRight;

// Each colour has a different strongest channel, blue, red or green, and the browser test finds
// the curves by that channel. The LCB line is drawn in kMoment too.
constexpr const char* kArea = "#0030c0";
constexpr const char* kMoment = "#c03000";
constexpr const char* kWaterline = "#008040";

// The hull's lowest and highest points, m above the keel.
std::pair<double, double> heights(const Hull& hull) {
  // Starting from the infinities lets the first point set both ends; a hull without points would
  // return them unchanged, with low above high.
  double low = INFINITY, high = -INFINITY;
  for (const std::vector<Point>& side : hull.sides)
    for (const Point& p : side) {
      low = std::min(low, p.y);
      high = std::max(high, p.y);
    }
  return {low, high};
}

// The length the pictures span: station 0 to station 10, or the sections'
// ends where they lie beyond.
std::pair<double, double> length_span(const Hull& hull) {
  // Reads only the end entries of hull.x, so there must be at least one section and they must run
  // from aft to fore.
  return {std::min(0.0, hull.x.front()), std::max(hull.lpp, hull.x.back())};
}

// The two directions are treated differently: x keeps its exact ends, so the first tick may lie
// inside the frame, while the upward range is replaced by the one whole_ticks returns. `most` is
// handed to tick_spacing for the upward axis.
PlotFrame frame_of(double x_low, double x_high, double low, double high, int most) {
  PlotFrame f;
  f.left = kLeft;
  f.top = kTop;
  f.width = kPlotWidth;
  f.height = kPlotHeight;
  f.x_step = tick_spacing(x_high - x_low, 10);
  f.x_low = x_low;
  f.x_high = x_high;
  // A flat range, such as a curve whose areas are all 0, is opened to one unit, because px_y
  // divides by high - low.
  if (!(high > low)) high = low + 1;
  const TickScale scale = whole_ticks(low, high, tick_spacing(high - low, most));
  f.low = scale.low;
  f.high = scale.high;
  f.step = scale.step;
  return f;
}

// The grid, its labels, the frame and the axes' names.
std::string axes(const PlotFrame& f, const std::string& file_name, const std::string& across, const std::string& up) {
  const double right = f.left + f.width, bottom = f.top + f.height;
  std::string grid = "<g class=\"grid\" stroke=\"#c8c8c8\" stroke-width=\"1\">\n";
  std::string labels = "<g class=\"tick-labels\" font-size=\"11\" fill=\"#404040\">\n";
  std::vector<double> xs, vs;
  // The first tick is the first whole multiple of the step at or after x_low: from -0.3 with a
  // step of 1 it is 0. The 1e-9 of a step at both ends keeps a tick that rounding has put a hair
  // outside. Multiplying k each time, instead of adding steps up, stops errors from growing along
  // the axis.
  for (double k = std::ceil(f.x_low / f.x_step - 1e-9); k * f.x_step <= f.x_high + 1e-9 * f.x_step; ++k)
    xs.push_back(k * f.x_step);
  // Counts from f.low itself, which relies on the frame's height being a whole number of steps;
  // lround only removes the division's rounding error.
  for (long k = 0, n = std::lround((f.high - f.low) / f.step); k <= n; ++k) vs.push_back(f.low + double(k) * f.step);
  svg::check_scale(xs, file_name);
  svg::check_scale(vs, file_name);
  for (double x : xs) {
    grid += line(f.px_x(x), f.top, f.px_x(x), bottom);
    labels += text(f.px_x(x), bottom + 16, "middle", svg::tick_text(x));
  }
  for (double v : vs) {
    grid += line(f.left, f.px_y(v), right, f.px_y(v));
    labels += text(f.left - 6, f.px_y(v) + 4, "end", svg::tick_text(v));
  }
  std::string out = grid + "</g>\n" + labels + "</g>\n";
  out += "<rect x=\"" + px(f.left) + "\" y=\"" + px(f.top) + "\" width=\"" + px(f.width) + "\" height=\"" +
         px(f.height) + "\" fill=\"none\" stroke=\"#000000\"/>\n";
  out += text(f.left + f.width / 2, bottom + 38, "middle", across, " font-size=\"13\"");
  out += text(f.left, f.top - 12, "start", up, " font-size=\"13\"");
  return out;
}

// `more` is pasted into the tag straight after the class, so it must begin with a space and hold
// complete attributes.
std::string polyline(const char* cls, const char* colour, const std::string& points, const std::string& more = "") {
  return "<polyline class=\"" + std::string(cls) + "\"" + more + " fill=\"none\" stroke=\"" + colour +
         "\" stroke-width=\"1.6\" stroke-linejoin=\"round\" points=\"" + points + "\"/>\n";
}

// Narrows to float as the tables do, so a caption and a table row show the same digits for the
// same value. It adds no unit, and serves areas, volumes and moments as well as lengths.
std::string metres_text(double v) { return rt::number_text(float(v)); }

}  // namespace

// Walks the places of the waterline's stretch, not the sections: stretch.section gives each place
// its section's index, or kNothing where no section stands. The cuts and levels are indexed by
// section, the weights by place, so i and k must not be swapped.
AreaCurve sectional_area_curve(const Hull& hull, double draught, double trim) {
  const Waterline w = waterline_of(hull, draught, trim);
  AreaCurve c;
  c.draught = draught;
  c.trim = trim;
  c.section_waterline = w.levels;
  const std::vector<double> weight = length_weights(w.stretch.x);
  double x_moment = 0;
  for (size_t k = 0; k < w.stretch.x.size(); ++k) {
    const size_t i = w.stretch.section[k];
    const double x = w.stretch.x[k];
    const double area = i == kNothing ? 0 : w.cuts[i].area;
    c.x.push_back(x);
    // Without a section the station follows from x, with ten stations to Lpp: 30 m along an Lpp of
    // 120 m is station 2.5.
    c.station.push_back(i == kNothing ? x / hull.lpp * 10 : double(hull.station[i]));
    c.waterline.push_back(i == kNothing ? level_at(hull, draught, trim, x) : w.levels[i]);
    c.area.push_back(area);
    c.volume += weight[k] * area;
    x_moment += weight[k] * area * x;
  }
  // The weighted mean of x: weighted areas of 3 and 1 at 4 m and 8 m give a volume of 4, a moment
  // of 20 and an LCB of 5. With no volume it stays 0 instead of dividing by zero.
  c.lcb = c.volume > 0 ? x_moment / c.volume : 0;
  return c;
}

// Taken from the whole hull's height, not a section's, so that all sections share the same step
// heights.
double bonjean_step(const Hull& hull) {
  const auto [low, high] = heights(hull);
  return tick_spacing(high - low, 20);
}

std::vector<BonjeanCurve> bonjean_curves(const Hull& hull, const std::vector<double>& waterline) {
  const double step = bonjean_step(hull);
  std::vector<BonjeanCurve> curves;
  for (size_t i = 0; i < hull.sides.size(); ++i) {
    double low = INFINITY, high = -INFINITY;
    for (const Point& p : hull.sides[i]) {
      low = std::min(low, p.y);
      high = std::max(high, p.y);
    }
    std::vector<double> at = {low, high};
    // Starts strictly above the lowest point and stops short of the highest, since both are
    // already in the list: from 0.25 with a step of 0.1, k starts at 3, the height 0.3.
    for (double k = std::floor(low / step) + 1; k * step < high; ++k) at.push_back(k * step);
    // A waterline that misses the section, or only touches its lowest or highest point, adds no
    // height. A list shorter than the sections is allowed; those beyond its end go without.
    if (i < waterline.size() && waterline[i] > low && waterline[i] < high) at.push_back(waterline[i]);
    std::sort(at.begin(), at.end());
    // One row a height as the table writes it: a step that rounds to the
    // waterline's float is the waterline.
    std::vector<double> taken;
    for (double h : at) {
      // The list is sorted, so comparing with the last height kept is enough to find every repeat.
      if (!taken.empty() && float(taken.back()) == float(h)) {
        // The exact comparison works because the waterline was copied in unchanged. Keeping its
        // double, not the step's, makes the cut below fall at the very level the sectional area
        // curve used.
        if (i < waterline.size() && h == waterline[i]) taken.back() = h;
        continue;
      }
      taken.push_back(h);
    }
    BonjeanCurve c;
    c.number = hull.number[i];
    c.station = hull.station[i];
    c.x = hull.x[i];
    for (double h : taken) {
      const SectionCut cut = cut_section(hull.sides[i], h);
      c.height.push_back(h);
      c.area.push_back(cut.area);
      c.moment.push_back(cut.moment);
    }
    curves.push_back(c);
  }
  return curves;
}

std::string sac_table(const AreaCurve& curve) {
  std::string out = "x_m,station,waterline_m,area_m2\n";
  for (size_t k = 0; k < curve.x.size(); ++k) {
    for (double v : {curve.x[k], curve.station[k], curve.waterline[k]}) {
      rt::append_number_text(out, float(v));
      out += ',';
    }
    rt::append_number_text(out, float(curve.area[k]));
    out += '\n';
  }
  return out;
}

std::string bonjean_table(const std::vector<BonjeanCurve>& curves) {
  std::string out = "section,station,x_m,height_m,area_m2,moment_m3\n";
  for (const BonjeanCurve& c : curves)
    for (size_t k = 0; k < c.height.size(); ++k) {
      out += std::to_string(c.number) + ',';
      for (double v : {double(c.station), c.x, c.height[k], c.area[k]}) {
        rt::append_number_text(out, float(v));
        out += ',';
      }
      rt::append_number_text(out, float(c.moment[k]));
      out += '\n';
    }
  return out;
}

PlotFrame sac_frame(const Hull& hull, const AreaCurve& curve) {
  const auto [x_low, x_high] = length_span(hull);
  double largest = 0;
  for (double a : curve.area) largest = std::max(largest, a);
  return frame_of(x_low, x_high, 0, largest, 6);
}

BonjeanFrame bonjean_frame(const Hull& hull, const std::vector<BonjeanCurve>& curves) {
  const auto [x_low, x_high] = length_span(hull);
  const auto [low, high] = heights(hull);
  const double reach = hull.lpp / 10;
  BonjeanFrame b;
  // Room to the right for the last section's curves.
  b.frame = frame_of(x_low, x_high + reach, low, high, 8);
  double area = 0, moment = 0;
  for (const BonjeanCurve& c : curves)
    for (size_t k = 0; k < c.height.size(); ++k) {
      area = std::max(area, std::fabs(c.area[k]));
      moment = std::max(moment, std::fabs(c.moment[k]));
    }
  const double reach_px = reach / (b.frame.x_high - b.frame.x_low) * b.frame.width;
  // Area and moment are scaled separately, each by its largest magnitude. With an Lpp of 10 m and
  // sections from 0 to 10, the frame spans 11 m, a tenth of Lpp is 640 / 11 = 58.2 px, and a
  // largest area of 2 m² gives 29.1 px per m². A scale of 0 lays the curves on their section's
  // line.
  b.area_scale = area > 0 ? reach_px / area : 0;
  b.moment_scale = moment > 0 ? reach_px / moment : 0;
  return b;
}

std::string sac_svg(const hull::Offsets& off, const std::string& file_name, const Hull& hull, const AreaCurve& curve,
                    const std::string& condition) {
  const PlotFrame f = sac_frame(hull, curve);
  const double title_top = f.top + f.height + kBottom;
  std::string out = svg::open(kWidth, title_top + svg::kTitleHeight + 12, "横断面積曲線 " + svg::xml_text(hull::own_name(off.SFN)));
  out += axes(f, file_name, "断面位置 0 からの前後位置 x (m)", "没水断面積 A (m²)");

  std::string points, dots = "<g class=\"sac-points\" fill=\"" + std::string(kArea) + "\">\n";
  for (size_t k = 0; k < curve.x.size(); ++k) {
    if (k > 0) points += ' ';
    points += px(f.px_x(curve.x[k])) + "," + px(f.px_y(curve.area[k]));
    dots += "<circle r=\"2.2\" cx=\"" + px(f.px_x(curve.x[k])) + "\" cy=\"" + px(f.px_y(curve.area[k])) + "\"/>\n";
  }
  out += polyline("sac", kArea, points) + dots + "</g>\n";
  // The centroid: the LCB.
  const double lcb = f.px_x(curve.lcb);
  out += "<g class=\"lcb\" font-size=\"11\" fill=\"" + std::string(kMoment) + "\">\n<line x1=\"" + px(lcb) + "\" y1=\"" +
         px(f.top) + "\" x2=\"" + px(lcb) + "\" y2=\"" + px(f.top + f.height) + "\" stroke=\"" + kMoment +
         "\" stroke-width=\"1.2\" stroke-dasharray=\"6 4\"/>\n" +
         text(lcb + 4, f.top + 14, "start", "LCB " + metres_text(curve.lcb) + " m") + "</g>\n";

  const std::string second = "曲線の下の面積 ∇ " + metres_text(curve.volume) + " m³ · その重心 LCB " +
                             metres_text(curve.lcb) + " m (断面位置 0 から) · 断面 " +
                             std::to_string(hull.sides.size()) + " · Lpp " + svg::metres(off.LPP);
  out += svg::title_block(kWidth, title_top, "横断面積曲線 " + svg::hull_name(off, file_name), condition, second);
  return out + "</svg>\n";
}

std::string bonjean_svg(const hull::Offsets& off, const std::string& file_name, const Hull& hull,
                        const std::vector<BonjeanCurve>& curves, const AreaCurve& curve, const std::string& condition) {
  const BonjeanFrame b = bonjean_frame(hull, curves);
  const PlotFrame& f = b.frame;
  const double title_top = f.top + f.height + kBottom;
  const std::string from = hull.base > 0 ? "基線" : "船底";
  std::string out = svg::open(kWidth, title_top + svg::kTitleHeight + 12, "ボンジャン曲線 " + svg::xml_text(hull::own_name(off.SFN)));
  out += axes(f, file_name, "断面位置 0 からの前後位置 x (m)、曲線は各断面から右へ", "高さ (m、" + from + "から)");

  std::string stations = "<g class=\"stations\" stroke=\"#808080\" stroke-width=\"1\">\n";
  std::string areas, moments;
  // Each section's place is the zero line for both its curves, which share the height axis. The
  // heights rise, so front and back are the ends of the station line.
  for (const BonjeanCurve& c : curves) {
    const double x = f.px_x(c.x);
    stations += line(x, f.px_y(c.height.front()), x, f.px_y(c.height.back()));
    std::string a, m;
    for (size_t k = 0; k < c.height.size(); ++k) {
      if (k > 0) a += ' ', m += ' ';
      const double y = f.px_y(c.height[k]);
      a += px(x + c.area[k] * b.area_scale) + "," + px(y);
      m += px(x + c.moment[k] * b.moment_scale) + "," + px(y);
    }
    const std::string section = " data-section=\"" + std::to_string(c.number) + "\"";
    areas += polyline("area", kArea, a, section);
    moments += polyline("moment", kMoment, m, section + " stroke-dasharray=\"5 3\"");
  }
  // Later elements paint over earlier ones: the solid areas cover the dashed moments where they
  // meet, and the waterline, added last, lies over both.
  out += stations + "</g>\n" + moments + areas;
  std::string water;
  for (size_t k = 0; k < curve.x.size(); ++k) {
    if (k > 0) water += ' ';
    water += px(f.px_x(curve.x[k])) + "," + px(f.px_y(curve.waterline[k]));
  }
  out += polyline("waterline", kWaterline, water, " stroke-dasharray=\"10 3 2 3\"");

  // These must remain the same maxima that bonjean_frame scales by, because the caption states
  // them as the values that reach Lpp/10.
  double area = 0, moment = 0;
  for (const BonjeanCurve& c : curves)
    for (size_t k = 0; k < c.height.size(); ++k) {
      area = std::max(area, std::fabs(c.area[k]));
      moment = std::max(moment, std::fabs(c.moment[k]));
    }
  const std::string first = "水線 (一点鎖線) " + condition;
  const std::string second = "実線 没水断面積 (" + metres_text(area) + " m² で Lpp/10) · 破線 " + from +
                             "まわりのモーメント (" + metres_text(moment) + " m³ で Lpp/10) · 断面 " +
                             std::to_string(curves.size());
  out += svg::title_block(kWidth, title_top, "ボンジャン曲線 " + svg::hull_name(off, file_name), first, second);
  return out + "</svg>\n";
}

}  // namespace hullstat
