#include "hullfair/fair_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "hull/offsets_input.h"
#include "hull/outline.h"
#include "hull/svg.h"
#include "hullfair/combs.h"
#include "hullfair/fairness.h"
#include "runtime/number_text.h"

namespace hullfair {

namespace {

using svg::line;
using svg::px;
using svg::text;

// The sheet in pixels: two columns of panels, the measured lines on the
// left and the faired on the right.
constexpr double kMargin = 30;
constexpr double kPanel = 640;  // a panel's width
constexpr double kGap = 40;     // between the columns
constexpr double kWidth = 2 * kMargin + 2 * kPanel + kGap;
constexpr double kPad = 16;         // a panel's lines short of its sides
constexpr double kHeading = 34;     // a kind of line's heading over its panels
constexpr double kBodyHeight = 300;  // the body plans' depth at most
constexpr double kStripGap = 6;     // between two lines' panels
constexpr double kLabelRoom = 22;   // over a line's panel: its name
// The legend's tooth and needle: a round curvature (deviation) at least
// that of nearly every faired tooth (the tolerance) is drawn this long, so
// that faired teeth stay short of it and noisy ones show beyond it; no tooth
// or needle longer than kLongest, where the drawing would run into the next.
constexpr double kTooth = 20;
constexpr double kNeedle = 20;
constexpr double kLongest = 50;

constexpr const char* kCurve = "#303030";
constexpr const char* kComb = "#00a040";
constexpr const char* kOutward = "#c03000";
constexpr const char* kInward = "#0030c0";
constexpr const char* kGrid = "#c8c8c8";

// A length in m as mm to the hundredth, as the report and the table show it.
std::string mm(double metres) { return rt::number_text(float(std::round(metres * 1e5) / 100)); }

// The least of 1, 2 and 5 times a power of ten that is at least `v`; 1 for
// none or nothing.
double round_up(double v) {
  if (!(v > 0) || !std::isfinite(v)) return 1;
  double decade = 1;
  for (int i = 0; i < 40 && decade > v; ++i) decade /= 10;
  for (int i = 0; i < 40 && decade * 10 < v; ++i) decade *= 10;
  for (double m : {1.0, 2.0, 5.0})
    if (m * decade >= v) return m * decade;
  return 10 * decade;
}

// Metres of a view to the picture's pixels: u to the right, v up, `mirror`
// for the body plan's aft half, left of its centreline.
struct Map {
  double ox = 0, oy = 0, k = 1;
  bool mirror = false;
  double x(double u) const { return ox + (mirror ? -u : u) * k; }
  double y(double v) const { return oy - v * k; }
};

std::string points(const std::vector<Pt>& line, const Map& m) {
  std::string out;
  for (const Pt& p : line) out += (out.empty() ? "" : " ") + px(m.x(p.u)) + "," + px(m.y(p.v));
  return out;
}

std::string polyline(std::string_view cls, const std::vector<Pt>& line, const Map& m, std::string_view attrs = "") {
  return "<polyline class=\"" + std::string(cls) + "\"" + std::string(attrs) + " points=\"" + points(line, m) + "\"/>\n";
}

// The curvatures of nearly every inner point of `lines`: the nineteenth
// of twenty, so that a spike or two sets no scale; at least that of a
// circle a hundred times the hull's length across, below which a line is
// straight and its curvature the floats' rounding.
double usual_curvature(const std::vector<std::vector<Pt>>& lines, double length) {
  std::vector<double> all;
  for (const std::vector<Pt>& l : lines)
    for (const Tooth& t : comb(l, 1, INFINITY)) all.push_back(std::fabs(t.curvature));
  const double least = 1 / (100 * length);
  if (all.empty()) return least;
  const size_t at = std::min(all.size() - 1, all.size() * 19 / 20);
  std::nth_element(all.begin(), all.begin() + ptrdiff_t(at), all.end());
  return std::max(least, all[at]);
}

// One line with its comb, `per_curvature` pixels a unit of curvature.
std::string line_with_comb(const std::vector<Pt>& piece, const Map& m, double per_curvature) {
  if (piece.size() < 2) return "";
  std::string teeth, outline;
  std::vector<Pt> tips;
  for (const Tooth& t : comb(piece, per_curvature / m.k, kLongest / m.k)) {
    teeth += "<line class=\"tooth" + std::string(t.clipped ? " clipped" : "") + "\" x1=\"" + px(m.x(t.root.u)) +
             "\" y1=\"" + px(m.y(t.root.v)) + "\" x2=\"" + px(m.x(t.tip.u)) + "\" y2=\"" + px(m.y(t.tip.v)) + "\"" +
             (t.clipped ? " stroke-dasharray=\"3 2\"" : "") + "/>\n";
    tips.push_back(t.tip);
  }
  // The curve over its comb.
  std::string out = "<g class=\"comb\">\n";
  if (!tips.empty()) out += "<g class=\"teeth\">\n" + teeth + "</g>\n" + polyline("outline", tips, m);
  out += polyline("curve", piece, m, " stroke=\"" + std::string(kCurve) + "\" stroke-width=\"1.2\"");
  return out + "</g>\n";
}

// A waterline's or a buttock's pieces: its runs of sections it crosses.
std::vector<std::vector<Pt>> pieces(const FairnessLine& l, double low) {
  std::vector<std::vector<Pt>> out(1);
  for (const auto& [x, v] : l.points) {
    if (v)
      out.back().push_back({x, *v - low});
    else if (!out.back().empty())
      out.emplace_back();
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

// A section's pieces in the body plan, (half-breadth, height), from keel to
// sheer, cut at its knuckles: a knuckle is a corner, no curvature.
std::vector<std::vector<Pt>> section_pieces(const hull::Section& sec, const SectionFit& fit) {
  std::vector<std::vector<Pt>> out(1);
  for (size_t j = 0; j < sec.Y3D.size(); ++j) {
    out.back().push_back({sec.Z3D[j], sec.Y3D[j]});
    if (j < fit.points.size() && fit.points[j].knuckle && j + 1 < sec.Y3D.size())
      out.push_back({{sec.Z3D[j], sec.Y3D[j]}});
  }
  return out;
}

// What the views share: the hull's extent over the sections with breadth.
struct Extent {
  double x0 = INFINITY, x1 = -INFINITY, low = INFINITY, high = -INFINITY, half = 0;
};

bool drawn(const hull::Section& sec) { return !sec.Y3D.empty() && !hull::on_centreline(sec); }

Extent extent_of(const hull::Offsets& a, const hull::Offsets& b) {
  Extent e;
  for (const hull::Offsets* off : {&a, &b})
    for (const hull::Section& sec : off->sections) {
      if (!drawn(sec)) continue;
      const double x = hull::station_x(sec.CSD, off->LPP);
      e.x0 = std::min(e.x0, x), e.x1 = std::max(e.x1, x);
      for (size_t j = 0; j < sec.Y3D.size(); ++j) {
        e.low = std::min(e.low, double(sec.Y3D[j]));
        e.high = std::max(e.high, double(sec.Y3D[j]));
        e.half = std::max(e.half, double(sec.Z3D[j]));
      }
    }
  if (!(e.x1 > e.x0)) e.x1 = e.x0 + 1;
  if (!(e.high > e.low)) e.high = e.low + 1;
  if (!(e.half > 0)) e.half = 1;
  return e;
}

std::string heading(double y, const std::string& title) {
  return text(kMargin, y, "start", title, " font-size=\"15\" font-weight=\"bold\"");
}

double column_x(int column) { return kMargin + column * (kPanel + kGap); }

// The legend's scale of one kind of comb: a tooth kTooth long on a short
// stretch of line, with what it stands for.
std::string comb_scale(std::string_view id, double x, double y, std::string_view kind, double curvature) {
  std::string out = "<g id=\"" + std::string(id) + "\">\n";
  out += "<line stroke=\"" + std::string(kCurve) + "\" stroke-width=\"1.2\" x1=\"" + px(x - 6) + "\" y1=\"" + px(y) +
         "\" x2=\"" + px(x + 6) + "\" y2=\"" + px(y) + "\"/>\n";
  out += "<line class=\"scale\" data-curvature=\"" + rt::number_text(float(curvature)) + "\" stroke=\"" + kComb +
         "\" stroke-width=\"1.2\" x1=\"" + px(x) + "\" y1=\"" + px(y) + "\" x2=\"" + px(x) + "\" y2=\"" +
         px(y - kTooth) + "\"/>\n";
  out += text(x + 16, y - 3, "start",
              std::string(kind) + ": この長さが曲率 " + rt::number_text(float(curvature)) + " /m (半径 " +
                  rt::number_text(float(1 / curvature)) + " m)",
              " font-size=\"12\"");
  return out + "</g>\n";
}

}  // namespace

std::string fair_svg(const hull::Offsets& measured, const hull::Offsets& faired, const Fair& fair,
                     const std::string& file_name) {
  const Extent e = extent_of(measured, faired);
  const hull::Offsets* offs[2] = {&measured, &faired};
  // The faired hull's lines at the measured ones' levels.
  const std::vector<FairnessLine> lines[2] = {fairness_lines(measured), fairness_lines(faired, fairness_lines(measured))};
  std::string body;
  double y = 20;

  body += text(column_x(0) + kPanel / 2, y + 16, "middle", "測定", " font-size=\"18\" font-weight=\"bold\"");
  body += text(column_x(1) + kPanel / 2, y + 16, "middle", "フェアリング後", " font-size=\"18\" font-weight=\"bold\"");
  y += 30;

  // Waterlines in the half-breadth plan and buttocks in the profile, each
  // line in a panel of its own: the odd tenths of the depth and every
  // buttock.
  const double k_plan = (kPanel - 2 * kPad) / (e.x1 - e.x0);
  double comb_curvature[3] = {1, 1, 1};
  for (int kind = 0; kind < 2; ++kind) {
    const bool waterline = kind == 0;
    std::vector<size_t> chosen;
    for (size_t n = 0; n < lines[1].size(); ++n)
      if (lines[1][n].waterline == waterline && (!waterline || n % 2 == 0)) chosen.push_back(n);
    if (chosen.empty()) continue;
    const double low = waterline ? 0 : e.low;
    std::vector<std::vector<Pt>> faired_pieces;
    for (size_t n : chosen)
      for (std::vector<Pt>& p : pieces(lines[1][n], low)) faired_pieces.push_back(std::move(p));
    const double curvature = round_up(usual_curvature(faired_pieces, e.x1 - e.x0));
    comb_curvature[kind] = curvature;
    const double per_curvature = kTooth / curvature;
    const std::string id = waterline ? "waterlines" : "buttocks";
    y += kHeading;
    body += heading(y - 10, waterline ? "水線の曲率の櫛 (半幅線図)" : "バトックの曲率の櫛 (側面図)");
    body += "<g id=\"" + id + "\" data-px-per-m=\"" + px(k_plan) + "\">\n";
    for (size_t n : chosen) {
      // The panel as high as the line and its combs reach, either side,
      // from its base (the centreline, the baseline) up, under its label.
      double v0 = 0, v1 = 0;
      for (int side = 0; side < 2; ++side)
        for (const std::vector<Pt>& piece : pieces(lines[side][n], low)) {
          for (const Pt& p : piece) v0 = std::min(v0, p.v), v1 = std::max(v1, p.v);
          for (const Tooth& t : comb(piece, per_curvature / k_plan, kLongest / k_plan))
            v0 = std::min(v0, t.tip.v), v1 = std::max(v1, t.tip.v);
        }
      const double depth = (v1 - v0) * k_plan + kLabelRoom + kPad / 2;
      const double base = y + kLabelRoom + v1 * k_plan;
      for (int side = 0; side < 2; ++side) {
        const double left = column_x(side);
        const Map m{left + kPad - e.x0 * k_plan, base, k_plan, false};
        std::string panel = "<g class=\"line " + std::string(side ? "faired" : "measured") + "\" data-name=\"" +
                            lines[side][n].name + "\" data-origin-x=\"" + px(m.ox) + "\" data-origin-y=\"" +
                            px(m.oy) + "\">\n";
        panel += "<rect x=\"" + px(left) + "\" y=\"" + px(y) + "\" width=\"" + px(kPanel) + "\" height=\"" +
                 px(depth) + "\" fill=\"none\" stroke=\"" + kGrid + "\"/>\n";
        panel += "<line stroke=\"" + std::string(kGrid) + "\" x1=\"" + px(left) + "\" y1=\"" + px(base) + "\" x2=\"" +
                 px(left + kPanel) + "\" y2=\"" + px(base) + "\"/>\n";
        panel += text(left + 6, y + 14, "start",
                      lines[side][n].name + " · 曲率の符号の変化 " + std::to_string(sign_changes(lines[side][n].points)),
                      " font-size=\"12\" fill=\"#404040\"");
        std::string combs;
        for (const std::vector<Pt>& piece : pieces(lines[side][n], low)) combs += line_with_comb(piece, m, per_curvature);
        panel += "<g fill=\"none\" stroke=\"" + std::string(kComb) + "\" stroke-width=\"0.8\">\n" + combs + "</g>\n";
        body += panel + "</g>\n";
      }
      y += depth + kStripGap;
    }
    body += "</g>\n";
  }

  // The sections in two body plans: the measured and the faired, the aft
  // half of the hull left of the centreline, the fore half right of it.
  const double k_body = std::min((kPanel - 2 * kLongest) / (2 * e.half), kBodyHeight / (e.high - e.low));
  const double middle = (e.x0 + e.x1) / 2;
  auto body_map = [&](double left, double top, const hull::Offsets& off, const hull::Section& sec) {
    return Map{left + kPanel / 2, top + kLongest + e.high * k_body, k_body,
               hull::station_x(sec.CSD, off.LPP) < middle};
  };
  const double body_depth = (e.high - e.low) * k_body + 2 * kLongest;
  auto body_frame = [&](double left, double top) {
    const double cx = left + kPanel / 2, base = top + kLongest + (e.high - e.low) * k_body;
    return "<rect x=\"" + px(left) + "\" y=\"" + px(top) + "\" width=\"" + px(kPanel) + "\" height=\"" +
           px(body_depth) + "\" fill=\"none\" stroke=\"" + kGrid + "\"/>\n" + "<line stroke=\"" + kGrid + "\" x1=\"" +
           px(left) + "\" y1=\"" + px(base) + "\" x2=\"" + px(left + kPanel) + "\" y2=\"" + px(base) + "\"/>\n" +
           "<line stroke=\"" + kGrid + "\" stroke-dasharray=\"14 3 3 3\" x1=\"" + px(cx) + "\" y1=\"" + px(top) +
           "\" x2=\"" + px(cx) + "\" y2=\"" + px(top + body_depth) + "\"/>\n";
  };
  {
    std::vector<std::vector<Pt>> faired_pieces;
    for (size_t i = 0; i < faired.sections.size() && i < fair.sections.size(); ++i)
      if (drawn(faired.sections[i]))
        for (std::vector<Pt>& p : section_pieces(faired.sections[i], fair.sections[i])) faired_pieces.push_back(std::move(p));
    comb_curvature[2] = round_up(usual_curvature(faired_pieces, e.x1 - e.x0));
    const double per_curvature = kTooth / comb_curvature[2];
    y += kHeading;
    body += heading(y - 10, "断面の曲率の櫛 (正面線図、左 船尾側 · 右 船首側)");
    body += "<g id=\"sections\" data-px-per-m=\"" + px(k_body) + "\">\n";
    for (int side = 0; side < 2; ++side) {
      const double left = column_x(side);
      body += "<g class=\"body-plan " + std::string(side ? "faired" : "measured") + "\" data-origin-x=\"" +
              px(left + kPanel / 2) + "\" data-origin-y=\"" + px(y + kLongest + e.high * k_body) + "\">\n";
      body += body_frame(left, y);
      std::string combs;
      const hull::Offsets& off = *offs[side];
      for (size_t i = 0; i < off.sections.size() && i < fair.sections.size(); ++i) {
        if (!drawn(off.sections[i])) continue;
        const Map m = body_map(left, y, off, off.sections[i]);
        for (const std::vector<Pt>& piece : section_pieces(off.sections[i], fair.sections[i]))
          combs += line_with_comb(piece, m, per_curvature);
      }
      body += "<g fill=\"none\" stroke=\"" + std::string(kComb) + "\" stroke-width=\"0.8\">\n" + combs + "</g>\n</g>\n";
    }
    body += "</g>\n";
    y += body_depth + kStripGap;
  }

  // Every measured point's deviation: from its place on the faired section
  // along the surface's outward normal, as the table gives it, to the
  // needle's scale; outward red, inward blue, an outlier ringed, a point
  // kept as measured a dot.
  const double needle_mm = round_up(fair.tolerance * 1000);
  const double per_mm = kNeedle / needle_mm;
  y += kHeading;
  body += heading(y - 10, "測定点の偏差 (フェアリング後の正面線図、偏差は拡大)");
  {
    const double left = column_x(0);
    body += "<g id=\"deviations\" data-px-per-m=\"" + px(k_body) + "\" data-px-per-mm=\"" + px(per_mm) +
            "\" data-origin-x=\"" + px(left + kPanel / 2) + "\" data-origin-y=\"" + px(y + kLongest + e.high * k_body) +
            "\">\n";
    body += body_frame(left, y);
    std::string curves, needles, marks;
    for (size_t i = 0; i < faired.sections.size() && i < fair.sections.size(); ++i) {
      const hull::Section& sec = faired.sections[i];
      if (sec.Y3D.empty() || fair.sections[i].points.size() != sec.Y3D.size()) continue;
      const Map m = body_map(left, y, faired, sec);
      std::vector<Pt> curve;
      for (size_t j = 0; j < sec.Y3D.size(); ++j) curve.push_back({sec.Z3D[j], sec.Y3D[j]});
      curves += polyline("section", curve, m);
      const size_t n = sec.Y3D.size();
      for (size_t j = 0; j < n; ++j) {
        const PointFit& p = fair.sections[i].points[j];
        const double x = m.x(sec.Z3D[j]), yy = m.y(sec.Y3D[j]);
        const std::string id = std::to_string(i + 1) + "-" + std::to_string(j + 1);
        if (p.state == PointState::kHeld) {
          marks += "<circle class=\"held\" data-point=\"" + id + "\" cx=\"" + px(x) + "\" cy=\"" + px(yy) +
                   "\" r=\"1.5\" fill=\"#000000\"/>\n";
          continue;
        }
        // The girth's outward normal, as the fit takes it: the tangent
        // between the neighbours turned a right angle away from the inside.
        const size_t a = j > 0 ? j - 1 : j, c = j + 1 < n ? j + 1 : j;
        double tz = double(sec.Z3D[c]) - sec.Z3D[a], ty = double(sec.Y3D[c]) - sec.Y3D[a];
        const double len = std::sqrt(tz * tz + ty * ty);
        if (len > 0) tz /= len, ty /= len;
        double reach = p.deviation * 1000 * per_mm;
        const bool clipped = std::fabs(reach) > kLongest;
        if (clipped) reach = std::copysign(kLongest, reach);
        // The normal (ty, -tz) in half-breadth and height, to the picture's x
        // (mirrored on the left) and y (down).
        const double nx = (m.mirror ? -ty : ty), ny = tz;
        needles += "<line class=\"needle" + std::string(clipped ? " clipped" : "") + "\" data-point=\"" + id +
                   "\" data-deviation=\"" + mm(p.deviation) + "\" stroke=\"" + (p.deviation >= 0 ? kOutward : kInward) +
                   "\" x1=\"" + px(x) + "\" y1=\"" + px(yy) + "\" x2=\"" + px(x + reach * nx) + "\" y2=\"" +
                   px(yy + reach * ny) + "\"" + (clipped ? " stroke-dasharray=\"3 2\"" : "") + "/>\n";
        if (p.state == PointState::kOutlier)
          marks += "<circle class=\"outlier\" data-point=\"" + id + "\" cx=\"" + px(x) + "\" cy=\"" + px(yy) +
                   "\" r=\"5\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.2\"/>\n";
      }
    }
    body += "<g fill=\"none\" stroke=\"#808080\" stroke-width=\"0.8\">\n" + curves + "</g>\n";
    body += "<g stroke-width=\"1.2\">\n" + needles + "</g>\n" + marks + "</g>\n";
  }

  // The legend beside the deviations.
  {
    const double left = column_x(1) + 10;
    double ly = y + 24;
    std::string legend = "<g id=\"legend\">\n";
    legend += text(left, ly, "start", "曲率の櫛 (測定とフェアリング後は同じ尺度)", " font-size=\"13\" font-weight=\"bold\"");
    ly += 34;
    const char* kinds[3] = {"水線", "バトック", "断面"};
    const char* ids[3] = {"comb-scale-waterlines", "comb-scale-buttocks", "comb-scale-sections"};
    for (int kind = 0; kind < 3; ++kind, ly += 28) legend += comb_scale(ids[kind], left + 8, ly, kinds[kind], comb_curvature[kind]);
    legend += text(left, ly, "start",
                   "歯は曲線に直角、曲率の中心と反対の側へ。側が変わるところが変曲点", " font-size=\"12\"");
    ly += 18;
    legend += text(left, ly, "start",
                   "破線の歯と針: 尺度の " + px(kLongest / kTooth) + " 倍の長さで切ったもの", " font-size=\"12\"");
    ly += 34;
    legend += text(left, ly, "start", "偏差の針 (測定点 − フェアな面、面の法線に沿って)",
                   " font-size=\"13\" font-weight=\"bold\"");
    ly += 30;
    legend += "<line id=\"needle-scale\" data-mm=\"" + rt::number_text(float(needle_mm)) + "\" stroke=\"" + kOutward +
              "\" stroke-width=\"1.2\" x1=\"" + px(left + 8) + "\" y1=\"" + px(ly) + "\" x2=\"" + px(left + 8 + kNeedle) +
              "\" y2=\"" + px(ly) + "\"/>\n";
    legend += text(left + 16 + kNeedle, ly + 4, "start",
                   "この長さが偏差 " + rt::number_text(float(needle_mm)) + " mm (許容差 " + mm(fair.tolerance) + " mm)",
                   " font-size=\"12\"");
    ly += 22;
    legend += text(left, ly, "start",
                   "赤 外へ (測定点が面の外) · 青 内へ · ○ 外れ点 (当てはめから除外) · ● 測ったまま残した点",
                   " font-size=\"12\"");
    ly += 34;
    legend += text(left, ly, "start",
                   "図の縮尺: 半幅線図・側面図 1 m = " + px(k_plan) + "、正面線図 1 m = " + px(k_body) + " (図の長さ)",
                   " font-size=\"12\"");
    body += legend + "</g>\n";
  }
  y += body_depth + 24;

  int outliers = 0;
  for (const SectionFit& sec : fair.sections)
    for (const PointFit& p : sec.points) outliers += p.state == PointState::kOutlier;
  std::string out = svg::open(kWidth, y + svg::kTitleHeight + 12, "フェアリング " + svg::xml_text(hull::own_name(measured.SFN)));
  out += body;
  out += svg::title_block(kWidth, y, "フェアリング 曲率の櫛と偏差 " + svg::hull_name(measured, file_name),
                          svg::dimensions(measured) + " · 断面 " + std::to_string(measured.sections.size()),
                          "測定の雑音 " + mm(fair.noise) + " mm · 許容差 " + mm(fair.tolerance) + " mm · 最大の偏差 " +
                              mm(fair.largest) + " mm · 偏差の二乗平均平方根 " + mm(fair.rms) + " mm · 外れ点 " +
                              std::to_string(outliers));
  return out + "</svg>\n";
}

}  // namespace hullfair
