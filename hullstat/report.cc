#include "hullstat/report.h"

#include <cmath>

#include "hull/offsets_input.h"
#include "hull/svg.h"
#include "hullstat/gz_curve.h"
#include "runtime/number_text.h"

namespace hullstat {

namespace {

using svg::px;
using svg::text;

constexpr double kLeft = 15, kRight = 195, kRow = 5.2;
constexpr const char* kRule = "#404040";
constexpr const char* kPass = "#006020";
constexpr const char* kFail = "#c00000";

// A figure as a report gives it: four significant digits, as the shortest
// text of that float (0.3074, 8633, 2.348).
std::string figure(double v) {
  if (!(std::fabs(v) > 0) || !std::isfinite(v)) return rt::number_text(float(v));
  double scale = 1;
  const double size = std::fabs(v);
  while (size * scale >= 10000) scale /= 10;
  while (size * scale < 1000) scale *= 10;
  return rt::number_text(float(std::round(v * scale) / scale));
}

std::string heading(double y, std::string_view title) {
  return text(kLeft, y, "start", title, " font-size=\"4.2\" font-weight=\"bold\"") +
         "<line x1=\"" + px(kLeft) + "\" y1=\"" + px(y + 1.4) + "\" x2=\"" + px(kRight) + "\" y2=\"" + px(y + 1.4) +
         "\" stroke=\"" + kRule + "\" stroke-width=\"0.3\"/>\n";
}

struct Entry {
  std::string label, value, unit;
};

// A table of label, value and unit, the values' right edges at `value_x`.
std::string entries(double x, double value_x, double y, const std::vector<Entry>& rows, std::string_view cls) {
  std::string out = "<g class=\"" + std::string(cls) + "\" font-size=\"3.4\">\n";
  for (const Entry& e : rows) {
    out += text(x, y, "start", e.label);
    out += text(value_x, y, "end", e.value, " class=\"value\"");
    if (!e.unit.empty()) out += text(value_x + 1.5, y, "start", e.unit, " fill=\"#404040\"");
    y += kRow;
  }
  return out + "</g>\n";
}

}  // namespace

std::string stability_report(const ReportCondition& c, const Stability& st) {
  const hull::Offsets& off = *c.off;
  const Particulars& row = *c.row;
  std::string out = svg::open(210, 297, "復原性計算書 " + svg::xml_text(hull::own_name(off.SFN)), "mm");
  // The page's own margins when printed: the picture is the page.
  out += "<style>@page { size: A4 portrait; margin: 0 }</style>\n";

  out += text(kLeft, 22, "start", "復原性計算書", " font-size=\"7\" font-weight=\"bold\"");
  out += text(kRight, 16, "end", svg::hull_name(off, c.file_name), " font-size=\"3.6\"");
  out += text(kRight, 22, "end", svg::dimensions(off), " font-size=\"3.2\" fill=\"#404040\"");
  out += "<line x1=\"" + px(kLeft) + "\" y1=\"26\" x2=\"" + px(kRight) + "\" y2=\"26\" stroke=\"#000000\" stroke-width=\"0.6\"/>\n";

  // The loading condition.
  const std::string how = st.free_trim ? "自由トリム (浮心が重心の鉛直線上にくるトリム)"
                          : c.trim != 0 ? "トリムを保ったまま横傾斜"
                                        : "縦傾斜なしのまま横傾斜";
  std::vector<Entry> condition = {
      {"排水量 Δ", figure(row.displacement), "t"},
      {"排水容積 ∇", figure(row.volume), "m³"},
      {"海水の密度", rt::number_text(c.density), "t/m³"},
      {"喫水 船尾", figure(st.draught_aft), "m"},
      {"喫水 中央", figure(st.draught_mid), "m"},
      {"喫水 船首", figure(st.draught_fore), "m"},
      {"トリム (船尾が深いとき正)", figure(st.upright_trim), "m"},
      {"重心高さ KG", rt::number_text(st.KG), "m"},
      {"重心前後位置 LCG", c.lcg ? rt::number_text(*c.lcg) : "—", c.lcg ? "m" : ""},
      {"横メタセンタ高さ KMt", figure(double(st.GM) + double(st.KG)), "m"},
      {"GM = KMt − KG", figure(st.GM), "m"},
      {"浸水角 θf", st.flooding ? figure(*st.flooding) : "40", st.flooding ? "度" : "度 (とする)"},
  };
  out += heading(34, "1. 積付状態");
  out += entries(kLeft, 82, 40.5, condition, "condition");

  // The main particulars, of the table's row at the draught asked for.
  std::vector<Entry> particulars = {
      {"垂線間長 Lpp", figure(off.LPP), "m"},
      {"幅 B", figure(off.BRTH), "m"},
      {"深さ D", figure(off.DPTH), "m"},
      {"水線長 Lwl", figure(row.lwl), "m"},
      {"水線幅 Bwl", figure(row.bwl), "m"},
      {"方形係数 Cb", figure(row.cb), ""},
      {"中央横断面係数 Cm", figure(row.cm), ""},
      {"柱形係数 Cp", figure(row.cp), ""},
      {"水線面積係数 Cwp", figure(row.cwp), ""},
      {"浮心前後位置 LCB", figure(row.lcb), "m"},
      {"浮心高さ KB", figure(row.kb), "m"},
      {"毎cm排水トン数 TPC", figure(row.tpc), "t/cm"},
  };
  out += text(kRight, 34, "end", "喫水 " + rt::number_text(float(row.draught)) + " m (中央) にて", " font-size=\"3\" fill=\"#404040\"");
  out += text(112, 34, "start", "2. 主要目", " font-size=\"4.2\" font-weight=\"bold\"");
  out += entries(112, 172, 40.5, particulars, "particulars");
  out += "<line x1=\"106\" y1=\"37\" x2=\"106\" y2=\"" + px(40.5 + kRow * 11 + 2) + "\" stroke=\"#c0c0c0\" stroke-width=\"0.3\"/>\n";
  out += text(kLeft, 40.5 + kRow * 12 + 1.5, "start",
              "高さは" + c.heights_from + "から、前後位置は断面位置 0 から。横傾斜の計算: " + how,
              " font-size=\"2.9\" fill=\"#404040\"");

  // The curve, drawn as the picture of the levers draws it.
  out += heading(117, "3. 復原てこ曲線 GZ");
  const double plot_height = kReportPlot.width * gz_plot_height() / gz_plot_width();
  out += "<svg class=\"plot\" x=\"" + px(kReportPlot.x) + "\" y=\"" + px(kReportPlot.y) + "\" width=\"" +
         px(kReportPlot.width) + "\" height=\"" + px(plot_height) + "\" viewBox=\"0 0 " + px(gz_plot_width()) + " " +
         px(gz_plot_height()) + "\">\n" + gz_plot(st) + "</svg>\n";

  // The criteria.
  const double top = kReportPlot.y + plot_height + 6;
  out += heading(top, "4. 一般復原性基準 (IS コード 2008)");
  std::string table = "<g class=\"criteria\" font-size=\"3.4\">\n";
  double y = top + 7;
  table += text(kLeft, y, "start", "基準", " fill=\"#404040\"") + text(140, y, "end", "値", " fill=\"#404040\"") +
           text(170, y, "end", "基準値", " fill=\"#404040\"") + text(kRight, y, "end", "判定", " fill=\"#404040\"");
  for (const Criterion& k : st.criteria) {
    y += kRow + 0.6;
    table += "<line x1=\"" + px(kLeft) + "\" y1=\"" + px(y - 4.2) + "\" x2=\"" + px(kRight) + "\" y2=\"" + px(y - 4.2) +
             "\" stroke=\"#d0d0d0\" stroke-width=\"0.25\"/>\n";
    table += text(kLeft, y, "start", k.label);
    table += text(140, y, "end", figure(k.value) + " " + k.unit, " class=\"value\"");
    table += text(170, y, "end", rt::number_text(k.least) + " 以上");
    table += text(kRight, y, "end", k.holds ? "合格" : "不合格",
                  std::string(" class=\"verdict\" font-weight=\"bold\" fill=\"") + (k.holds ? kPass : kFail) + "\"");
  }
  out += table + "</g>\n";

  // What the figures rest on.
  y += 6.5;
  std::string notes = "<g class=\"notes\" font-size=\"2.8\" fill=\"#404040\">\n";
  for (const std::string& line : c.flooding) {
    notes += text(kLeft, y, "start", svg::xml_text(line));
    y += 3.8;
  }
  notes += text(kLeft, y, "start", "これらは実物大の船のための基準で、模型の値には当てはまりません");
  out += notes + "</g>\n";
  out += "<line x1=\"" + px(kLeft) + "\" y1=\"286\" x2=\"" + px(kRight) + "\" y2=\"286\" stroke=\"#000000\" stroke-width=\"0.3\"/>\n";
  out += text(kLeft, 290.5, "start", "hullstat · " + svg::xml_text(hull::own_name(c.file_name)), " font-size=\"2.8\" fill=\"#404040\"");
  out += text(kRight, 290.5, "end", "GZ = KN − KG sin φ · 面積はシンプソン則 (m・rad)", " font-size=\"2.8\" fill=\"#404040\"");
  return out + "</svg>\n";
}

}  // namespace hullstat
