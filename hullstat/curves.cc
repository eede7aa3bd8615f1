#include "hullstat/curves.h"

#include <algorithm>
#include <cmath>

#include "hull/offsets_input.h"
#include "hull/svg.h"
#include "hullstat/table.h"
#include "runtime/number_text.h"

namespace hullstat {

namespace {

using svg::kTitleHeight;
using svg::line;
using svg::px;
using svg::text;

// One panel's plot in pixels, and the room around it for its title and its
// tick labels; four panels a row, three rows.
constexpr int kPanelsPerRow = 4;
constexpr double kPlotWidth = 170, kPlotHeight = 140;
constexpr double kLeft = 52, kRight = 26, kTop = 30, kBottom = 34;
constexpr double kCellWidth = kLeft + kPlotWidth + kRight, kCellHeight = kTop + kPlotHeight + kBottom;
constexpr double kMargin = 14;

constexpr const char* kColours[] = {"#0030c0", "#c03000", "#008040", "#9000b0"};

// The curves of one panel apart where they coincide (Cp on Cwp, the
// displacement in sea water on that in fresh): the first drawn whole with
// filled dots, those drawn over it dashed or dotted, so that the first
// shows through, with marks around the dots, each larger than the one
// before.
constexpr const char* kDashes[] = {"", "7 3", "2 2", "9 3 2 3"};

std::string mark(size_t curve, double x, double y) {
  const std::string at = "\" fill=\"none\" stroke-width=\"1.2\"/>\n";
  switch (curve) {
    case 0: return "<circle r=\"2.2\" cx=\"" + px(x) + "\" cy=\"" + px(y) + "\" stroke=\"none\"/>\n";
    case 1:
      return "<rect x=\"" + px(x - 3.5) + "\" y=\"" + px(y - 3.5) + "\" width=\"7\" height=\"7" + at;
    case 2:
      return "<polygon points=\"" + px(x) + "," + px(y - 5.5) + " " + px(x + 5) + "," + px(y + 3.5) + " " +
             px(x - 5) + "," + px(y + 3.5) + at;
    default:
      return "<polygon points=\"" + px(x) + "," + px(y - 6.5) + " " + px(x + 6.5) + "," + px(y) + " " + px(x) + "," +
             px(y + 6.5) + " " + px(x - 6.5) + "," + px(y) + at;
  }
}

struct Curve {
  double Particulars::*value;
  const char* legend;  // its name in the panel's title, when the panel has several
  bool from_zero;      // nothing at zero draught: the curve starts at the origin
};

struct Panel {
  const char* title;
  std::vector<Curve> curves;  // at most one a colour
};

const Panel kPanels[] = {
    {"排水容積 ∇ (m³)", {{&Particulars::volume, "", true}}},
    {"排水量 Δ (t)", {{&Particulars::displacement, "海水", true}, {&Particulars::displacement_fw, "淡水", true}}},
    {"水線面積 Aw (m²)", {{&Particulars::waterplane_area, "", false}}},
    {"浸水表面積 S (m²)", {{&Particulars::wetted_surface, "", false}}},
    {"中央からの前後位置 (m)", {{&Particulars::lcb_from_mid, "LCB", false}, {&Particulars::lcf_from_mid, "LCF", false}}},
    {"浮心高さ KB (m)", {{&Particulars::kb, "", true}}},
    {"横メタセンタ半径 BMt (m)", {{&Particulars::bmt, "", false}}},
    {"横メタセンタ高さ KMt (m)", {{&Particulars::kmt, "", false}}},
    {"縦メタセンタ半径 BMl (m)", {{&Particulars::bml, "", false}}},
    {"縦メタセンタ高さ KMl (m)", {{&Particulars::kml, "", false}}},
    {"毎cm排水トン数 TPC (t/cm)", {{&Particulars::tpc, "", false}}},
    {"毎cmトリム MCT (t·m)", {{&Particulars::mct1cm, "", false}}},
    {"水線長 Lwl (m)", {{&Particulars::lwl, "", false}}},
    {"水線幅 Bwl (m)", {{&Particulars::bwl, "", false}}},
    {"係数",
     {{&Particulars::cb, "Cb", false},
      {&Particulars::cm, "Cm", false},
      {&Particulars::cp, "Cp", false},
      {&Particulars::cwp, "Cwp", false}}},
};


const char* column_name(double Particulars::*value) {
  for (const Column& c : kColumns)
    if (c.value == value) return c.name;
  return "";
}

// A panel's scale along its values: whole ticks around the values, at least
// a twentieth of their size wide and centred on them, so that a curve that
// barely changes (a waterline length) stands as the straight line it nearly
// is, in the middle.
TickScale value_scale(const Panel& panel, const std::vector<Particulars>& rows) {
  double low = INFINITY, high = -INFINITY;
  for (const Curve& c : panel.curves) {
    if (c.from_zero) low = std::min(low, 0.0), high = std::max(high, 0.0);
    for (const Particulars& p : rows) {
      low = std::min(low, p.*c.value);
      high = std::max(high, p.*c.value);
    }
  }
  double span = std::max(high - low, 0.05 * std::max(std::fabs(low), std::fabs(high)));
  if (!(span > 0)) span = 1;
  const double middle = low / 2 + high / 2;
  return whole_ticks(middle - span / 2, middle + span / 2, tick_spacing(span, 4));
}

std::string panel_svg(const Panel& panel, const std::vector<Particulars>& rows, double left, double top,
                      const std::string& file_name) {
  const double draught = rows.back().draught;
  const TickScale scale = value_scale(panel, rows);
  const double x0 = left + kLeft, y0 = top + kTop, bottom = y0 + kPlotHeight;
  auto x = [&](double v) { return x0 + (v - scale.low) / (scale.high - scale.low) * kPlotWidth; };
  auto y = [&](double d) { return bottom - d / draught * kPlotHeight; };

  std::string grid = "<g class=\"grid\" stroke=\"#c8c8c8\" stroke-width=\"1\">\n";
  std::string labels = "<g class=\"tick-labels\" font-size=\"11\" fill=\"#404040\">\n";
  const long ticks = std::lround((scale.high - scale.low) / scale.step);
  std::vector<double> values;
  for (long k = 0; k <= ticks; ++k) values.push_back(scale.low + double(k) * scale.step);
  svg::check_scale(values, file_name);
  for (double v : values) {
    grid += line(x(v), y0, x(v), bottom);
    labels += text(x(v), bottom + 16, "middle", svg::tick_text(v));
  }
  const double d_step = tick_spacing(draught, 4);
  for (long k = 0; double(k) * d_step <= draught * (1 + 1e-9); ++k) {
    const double d = double(k) * d_step;
    grid += line(x0, y(d), x0 + kPlotWidth, y(d));
    labels += text(x0 - 6, y(d) + 4, "end", svg::tick_text(d));
  }
  // The draught's name up the side of every panel, left of its ticks.
  const double name_x = left + 12, name_y = y0 + kPlotHeight / 2;
  labels += text(name_x, name_y, "middle", "喫水 (m)",
                 " class=\"axis-name\" transform=\"rotate(-90 " + px(name_x) + " " + px(name_y) + ")\"");

  std::string title = "<text class=\"panel-title\" x=\"" + px(x0) + "\" y=\"" + px(y0 - 10) +
                      "\" font-size=\"13\">" + panel.title;
  std::string curves;
  for (size_t c = 0; c < panel.curves.size(); ++c) {
    const Curve& curve = panel.curves[c];
    const std::string colour = kColours[c];
    if (*curve.legend) title += " <tspan fill=\"" + colour + "\" font-weight=\"bold\">" + curve.legend + "</tspan>";
    curves += "<polyline data-column=\"" + std::string(column_name(curve.value)) + "\" fill=\"none\" stroke=\"" +
              colour + "\" stroke-width=\"1.5\" stroke-linejoin=\"round\"";
    if (*kDashes[c]) curves += " stroke-dasharray=\"" + std::string(kDashes[c]) + "\"";
    curves += " points=\"";
    if (curve.from_zero) curves += px(x(0)) + "," + px(y(0)) + " ";
    std::string marks = "<g class=\"marks\" fill=\"" + colour + "\" stroke=\"" + colour + "\">\n";
    for (const Particulars& p : rows) {
      if (&p != &rows.front()) curves += ' ';
      curves += px(x(p.*curve.value)) + "," + px(y(p.draught));
      marks += mark(c, x(p.*curve.value), y(p.draught));
    }
    curves += "\"/>\n" + marks + "</g>\n";
  }
  title += "</text>\n";

  const std::string frame = "<rect x=\"" + px(x0) + "\" y=\"" + px(y0) + "\" width=\"" + px(kPlotWidth) +
                            "\" height=\"" + px(kPlotHeight) + "\" fill=\"none\" stroke=\"#000000\"/>\n";
  return "<g class=\"panel\" data-column=\"" + std::string(column_name(panel.curves.front().value)) + "\">\n" +
         grid + "</g>\n" + labels + "</g>\n" + frame + title + curves + "</g>\n";
}

std::string title_block(const hull::Offsets& off, const std::string& file_name, const std::vector<Particulars>& rows,
                        float density, double width, double top) {
  // The draught as it was asked for, as in the table.
  std::string dims = svg::dimensions(off) + " · 喫水 " + rt::number_text(float(rows.back().draught)) + " m";
  if (rows.back().trim != 0) dims += " (中央) · トリム " + rt::number_text(float(rows.back().trim)) + " m (船尾が深い向き)";
  const std::string about = "縦軸 喫水 (m、船底から) · 喫水の1/10ごとに" + std::to_string(rows.size()) +
                            "点 · 断面 " + std::to_string(off.sections.size()) +
                            " · 海水 " + rt::number_text(density) + " t/m³ · 前後位置は中央 (断面位置 5) から船首向き";
  return svg::title_block(width, top, "排水量等曲線図 " + svg::hull_name(off, file_name), dims, about);
}

}  // namespace

double tick_spacing(double span, int most) {
  if (!(span > 0) || !std::isfinite(span)) return 1;
  // The power of ten at or below span / most, by whole steps of ten rather
  // than a logarithm, whose last bit is the platform's: 10^k is exact up to
  // 10^22, and 1 / 10^k the double nearest to 10^-k.
  const double target = span / most;
  double decade = 1;
  if (target >= 1) {
    while (decade * 10 <= target) decade *= 10;
  } else {
    double inverse = 1;
    while (target * inverse < 1) inverse *= 10;
    decade = 1 / inverse;
  }
  for (;; decade *= 10)
    for (double m : {1.0, 2.0, 5.0})
      if (span / (m * decade) <= most * (1 + 1e-9)) return m * decade;
}

TickScale whole_ticks(double low, double high, double step) {
  TickScale s;
  s.step = step;
  s.low = std::floor(low / step + 1e-9) * step;
  s.high = std::ceil(high / step - 1e-9) * step;
  if (s.high <= s.low) s.high = s.low + step;
  return s;
}

std::string curves_svg(const hull::Offsets& off, const std::string& file_name,
                       const std::vector<Particulars>& rows, float density) {
  const int panel_rows = int((std::size(kPanels) + kPanelsPerRow - 1) / kPanelsPerRow);
  const double width = 2 * kMargin + kPanelsPerRow * kCellWidth;
  const double title_top = kMargin + panel_rows * kCellHeight;
  const double height = title_top + kTitleHeight + 12;

  std::string out = svg::open(width, height, "排水量等曲線図 " + svg::xml_text(hull::own_name(off.SFN)));
  for (size_t k = 0; k < std::size(kPanels); ++k)
    out += panel_svg(kPanels[k], rows, kMargin + double(k % kPanelsPerRow) * kCellWidth,
                     kMargin + double(k / kPanelsPerRow) * kCellHeight, file_name);
  out += title_block(off, file_name, rows, density, width, title_top);
  return out + "</svg>\n";
}

}  // namespace hullstat
