#include "hullstat/gz_curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "hull/offsets_input.h"
#include "hull/svg.h"
#include "hullstat/curves.h"
#include "runtime/number_text.h"

namespace hullstat {

namespace {

using svg::line;
using svg::px;
using svg::text;

constexpr double kLeft = 80, kTop = 40, kPlotWidth = 600, kPlotHeight = 320, kBottom = 56, kRight = 40;
constexpr double kWidth = kLeft + kPlotWidth + kRight;
constexpr double kRadianDeg = 180 / std::numbers::pi;  // one radian in degrees

constexpr const char* kCurve = "#0030c0";
constexpr const char* kTangent = "#c03000";
constexpr const char* kMarks = "#008040";
constexpr const char* kFlooding = "#b000b0";

std::string dashed(double x1, double y1, double x2, double y2, const char* colour) {
  return "<line x1=\"" + px(x1) + "\" y1=\"" + px(y1) + "\" x2=\"" + px(x2) + "\" y2=\"" + px(y2) + "\" stroke=\"" +
         colour + "\" stroke-width=\"1.2\" stroke-dasharray=\"6 4\"/>\n";
}

}  // namespace

double gz_plot_width() { return kWidth; }
double gz_plot_height() { return kTop + kPlotHeight + kBottom; }

std::string gz_plot(const Stability& st) {
  // The lever's scale: whole ticks around the curve and the zero line.
  double lowest = 0, highest = 0;
  for (float g : st.fine_gz) {
    lowest = std::min(lowest, double(g));
    highest = std::max(highest, double(g));
  }
  if (!(highest > lowest)) highest = lowest + 1;
  const TickScale scale = whole_ticks(lowest, highest, tick_spacing(highest - lowest, 6));
  const double low = scale.low, high = scale.high, step = scale.step;

  const double x0 = kLeft, y0 = kTop, right = x0 + kPlotWidth, bottom = y0 + kPlotHeight;
  auto x = [&](double heel) { return x0 + heel / 90 * kPlotWidth; };
  auto y = [&](double gz) { return bottom - (gz - low) / (high - low) * kPlotHeight; };

  std::string out;
  std::string grid = "<g class=\"grid\" stroke=\"#c8c8c8\" stroke-width=\"1\">\n";
  std::string labels = "<g class=\"tick-labels\" font-size=\"11\" fill=\"#404040\">\n";
  for (int heel = 0; heel <= 90; heel += 10) {
    grid += line(x(heel), y0, x(heel), bottom);
    labels += text(x(heel), bottom + 16, "middle", std::to_string(heel));
  }
  const long ticks = std::lround((high - low) / step);
  for (long k = 0; k <= ticks; ++k) {
    const double v = low + double(k) * step;
    grid += line(x0, y(v), right, y(v));
    labels += text(x0 - 6, y(v) + 4, "end", rt::number_text(float(v)));
  }
  out += grid + "</g>\n" + labels + "</g>\n";
  out += "<rect x=\"" + px(x0) + "\" y=\"" + px(y0) + "\" width=\"" + px(kPlotWidth) + "\" height=\"" +
         px(kPlotHeight) + "\" fill=\"none\" stroke=\"#000000\"/>\n";
  out += "<line class=\"zero\" x1=\"" + px(x0) + "\" y1=\"" + px(y(0)) + "\" x2=\"" + px(right) + "\" y2=\"" +
         px(y(0)) + "\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
  out += text(x0 + kPlotWidth / 2, bottom + 38, "middle", "横傾斜角 φ (°)", " font-size=\"13\"");
  out += text(x0, y0 - 12, "start", "復原てこ GZ (m)", " font-size=\"13\"");

  // The angles of the area criteria.
  std::string marks = "<g class=\"criteria\" font-size=\"11\" fill=\"" + std::string(kMarks) + "\">\n";
  for (int heel : {30, 40}) {
    marks += dashed(x(heel), y0, x(heel), bottom, kMarks);
    marks += text(x(heel) + 3, bottom - 6, "start", std::to_string(heel) + "°");
  }
  out += marks + "</g>\n";

  // The initial slope: GM at one radian, the tangent cut at the frame.
  if (st.GM > 0) {
    const double reach = std::min(kRadianDeg, (high / double(st.GM)) * kRadianDeg);
    std::string tangent = "<g class=\"gm\" font-size=\"11\" fill=\"" + std::string(kTangent) + "\">\n";
    tangent += dashed(x(0), y(0), x(reach), y(double(st.GM) * reach / kRadianDeg), kTangent);
    if (double(st.GM) <= high) {
      tangent += dashed(x(kRadianDeg), y(0), x(kRadianDeg), y(st.GM), kTangent);
      tangent += text(x(kRadianDeg) + 4, y(st.GM) + 4, "start", "GM " + rt::number_text(st.GM) + " m");
    }
    out += tangent + "</g>\n";
  }

  out += "<polyline class=\"gz\" fill=\"none\" stroke=\"" + std::string(kCurve) +
         "\" stroke-width=\"1.8\" stroke-linejoin=\"round\" points=\"";
  for (size_t k = 0; k < st.fine_gz.size(); ++k) {
    if (k > 0) out += ' ';
    out += px(x(double(k))) + "," + px(y(st.fine_gz[k]));
  }
  out += "\"/>\n<g class=\"gz-table\" fill=\"" + std::string(kCurve) + "\">\n";
  for (size_t k = 0; k < st.heel.size(); ++k)
    out += "<circle r=\"2.5\" cx=\"" + px(x(st.heel[k])) + "\" cy=\"" + px(y(st.gz[k])) + "\"/>\n";
  out += "</g>\n";
  // The largest lever ringed; its value goes into the title block, where
  // no curve runs under it.
  out += "<circle class=\"largest\" r=\"4\" cx=\"" + px(x(st.largest_gz_heel)) + "\" cy=\"" +
         px(y(st.largest_gz)) + "\" fill=\"none\" stroke=\"" + kCurve + "\"/>\n";
  // The flooding angle: a solid line across the frame, named at its top,
  // where the criteria's marks leave room.
  if (st.flooding) {
    const double at = x(*st.flooding);
    out += "<g class=\"flooding\" font-size=\"12\" fill=\"" + std::string(kFlooding) + "\">\n<line x1=\"" + px(at) +
           "\" y1=\"" + px(y0) + "\" x2=\"" + px(at) + "\" y2=\"" + px(bottom) + "\" stroke=\"" + kFlooding +
           "\" stroke-width=\"1.6\"/>\n" +
           text(at + (*st.flooding > 75 ? -4 : 4), y0 + 14, *st.flooding > 75 ? "end" : "start",
                "浸水角 θf " + rt::number_text(float(std::round(double(*st.flooding) * 100) / 100)) + "°",
                " stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\"") +
           "</g>\n";
  }
  return out;
}

std::string gz_svg(const hull::Offsets& off, const std::string& file_name, const Particulars& row,
                   const Stability& st) {
  const double title_top = gz_plot_height();
  std::string out = svg::open(kWidth, title_top + svg::kTitleHeight + 12, "復原てこ曲線 " + svg::xml_text(hull::own_name(off.SFN)));
  out += gz_plot(st);

  const std::string dims = svg::dimensions(off) + " · 喫水 " + rt::number_text(float(row.draught)) + " m · KG " +
                           rt::number_text(st.KG) + " m · GM " + rt::number_text(st.GM) + " m";
  const std::string about = "排水量 " + rt::number_text(float(row.displacement)) + " t · ○ 最大 GZ " +
                            rt::number_text(st.largest_gz) + " m (" + rt::number_text(st.largest_gz_heel) +
                            "°) · 破線は GM の接線 (1 rad で GM)" +
                            (st.flooding ? " · 浸水角 θf " + rt::number_text(*st.flooding) + "°" : "");
  out += svg::title_block(kWidth, title_top, "復原てこ曲線 GZ " + svg::hull_name(off, file_name), dims, about);
  return out + "</svg>\n";
}

}  // namespace hullstat
