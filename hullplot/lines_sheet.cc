#include "hullplot/lines_sheet.h"

#include <algorithm>
#include <limits>

#include "hull/svg.h"

namespace hullplot {

namespace {

using svg::px;

// The sheet, in millimetres: the frame 20 from the left edge (for filing)
// and 10 from the others, as drawing sheets have it; the title block in the
// frame's lower right corner.
constexpr double kFrameLeft = 20, kFrameOther = 10;
constexpr double kTitleWidth = 180, kTitleHeight = 36;
constexpr double kScaleBarRoom = 9;  // above the title block: the graphic scale
constexpr double kPad = 4;        // between the frame and the views
constexpr double kTop = 6;        // above the profile and the body plan: their titles
constexpr double kGapAcross = 10;  // between the profile and the body plan: the design waterline's mark
constexpr double kBelowBody = 5;  // under the body plan: the buttocks' labels

struct Frame {
  double x0, y0, x1, y1;
};

Frame frame_of(const Sheet& sheet) {
  return {kFrameLeft, kFrameOther, sheet.width_mm - kFrameOther, sheet.height_mm - kFrameOther};
}

Box title_box(const Frame& f) { return {f.x1 - kTitleWidth, f.y1 - kTitleHeight, f.x1, f.y1}; }

// What the views keep clear of: the title block and the graphic scale on it.
Box corner_box(const Frame& f) {
  Box b = title_box(f);
  b.y0 -= kScaleBarRoom;
  return b;
}

// The views' sizes on the paper at `k` millimetres a metre.
struct Sizes {
  double label, profile_width, body_width, depth, half_breadth;
  int body_rows;
  double band;  // the body plan's station labels
  StationRows station_rows;
  double under_plan;  // the plan's labels, from its centreline down
  double body_height() const { return kTop + band + depth + kBelowBody; }
  double body_group_width() const { return body_width + kLabelGap + label; }
  double views_width() const { return label + kLabelGap + profile_width; }
  double width(bool below) const {
    return below ? std::max(views_width(), label + kLabelGap + body_group_width())
                 : views_width() + kGapAcross + body_group_width();
  }
  double height(bool below) const {
    const double views = depth + kGapDown + half_breadth + under_plan;
    return below ? kTop + views + body_height() : kTop + band + views;
  }
};

Sizes sizes_at(const Extent& e, double k) {
  const double body = std::max(kMinView, 2 * e.half_breadth * k);
  // A side's labels may reach a little past it, over the gap beside it.
  const double room = body / 2 + kLabelGap;
  const int rows = std::max(section_label_rows(e.left_sections, room), section_label_rows(e.right_sections, room));
  // The first arrangement of the stations' labels in which none meets another.
  std::vector<Label> wanted;
  for (const auto& [x, text] : e.stations) wanted.push_back({x * k, 0, 0, kLabelSize, text, "station"});
  StationRows station_rows = StationRows::kTurnedStaggered;
  for (StationRows r : {StationRows::kLevel, StationRows::kStaggered, StationRows::kTurned})
    if (station_labels(wanted, r, 0, e.station_label_mm).every) {
      station_rows = r;
      break;
    }
  return {e.label_mm,
          std::max(kMinView, e.length * k),
          body,
          e.depth * k,
          e.half_breadth * k,
          rows,
          body_band(rows, e.section_label_mm),
          station_rows,
          perpendicular_row(station_rows, e.station_label_mm) + 1.5};
}

// The views with their group's top left corner at (ox, oy).
Layout placed(const Sizes& s, double scale, bool below, double ox, double oy) {
  Layout l;
  l.scale = scale;
  l.k = 1000 / scale;
  l.body_below = below;
  l.body_label_rows = s.body_rows;
  l.body_band = s.band;
  l.station_rows = s.station_rows;
  l.below_plan = s.under_plan;
  l.left = ox + s.label + kLabelGap;
  l.base = oy + (below ? kTop : kTop + s.band) + s.depth;
  l.plan_centreline = l.base + kGapDown + s.half_breadth;
  if (below) {
    l.body_centreline = l.left + s.body_width / 2;
    l.body_base = l.plan_centreline + s.under_plan + kTop + s.band + s.depth;
  } else {
    l.body_centreline = l.left + s.profile_width + kGapAcross + s.body_width / 2;
    l.body_base = l.base;
  }
  return l;
}

// Whether the plan with its labels, or the body plan with its, would lie on
// the title block.
bool clashes(const Layout& l, const Sizes& s, const Box& title) {
  const Box plan{l.left - kLabelGap - s.label, l.base, l.left + s.profile_width, l.plan_centreline + s.under_plan};
  const double body_left = l.body_centreline - s.body_width / 2 - (l.body_below ? kLabelGap + s.label : kGapAcross / 2);
  const Box body{body_left, l.body_base - s.depth - s.band - kTop,
                 l.body_centreline + s.body_width / 2 + kLabelGap + s.label, l.body_base + kBelowBody};
  return plan.meets(title) || body.meets(title);
}

}  // namespace

namespace {

// Labels along a row, in station order, each in the first of `rows` rows
// (`row_y` apart) where it keeps `gap` clear of every label there, left
// out where it meets one in every row. In station order a label can meet
// an earlier one of its row only where that row reaches past its start, so
// each row keeps only how far it reaches.
StationLabels in_rows(std::vector<Label> wanted, int rows, double row_y, double gap) {
  std::vector<double> reach(static_cast<size_t>(rows), -std::numeric_limits<double>::infinity());
  StationLabels out;
  for (Label& l : wanted) {
    const Box b = l.box();
    int r = 0;
    while (r < rows && reach[size_t(r)] + gap > b.x0) ++r;
    if (r == rows) {
      out.every = false;
      continue;
    }
    reach[size_t(r)] = b.x1;
    l.y += r * row_y;
    out.labels.push_back(std::move(l));
  }
  return out;
}

constexpr double kLevelRow = 3.6, kStaggeredRow = 6.8;  // level labels' baselines under the centreline
constexpr double kTurnedTop = 1.2;                      // turned labels' tops

}  // namespace

StationLabels station_labels(std::vector<Label> wanted, StationRows rows, double centreline, double label_mm) {
  const bool turned = rows == StationRows::kTurned || rows == StationRows::kTurnedStaggered;
  for (Label& l : wanted) {
    l.turned = turned;
    l.anchor = turned ? -1 : 0;
    // A turned label's digits centred on its station.
    if (turned) l.x += 0.36 * kLabelSize;
    l.y = centreline + (turned ? kTurnedTop : kLevelRow);
  }
  switch (rows) {
    case StationRows::kLevel: return in_rows(std::move(wanted), 1, 0, 0.8);
    case StationRows::kStaggered: return in_rows(std::move(wanted), 2, kStaggeredRow - kLevelRow, 0.8);
    case StationRows::kTurned: return in_rows(std::move(wanted), 1, 0, 0.5);
    case StationRows::kTurnedStaggered: break;
  }
  return in_rows(std::move(wanted), 2, label_mm + 0.8, 0.5);
}

double perpendicular_row(StationRows rows, double label_mm) {
  double foot = 0;  // of the stations' labels
  switch (rows) {
    case StationRows::kLevel: foot = kLevelRow + 0.25 * kLabelSize; break;
    case StationRows::kStaggered: foot = kStaggeredRow + 0.25 * kLabelSize; break;
    case StationRows::kTurned: foot = kTurnedTop + label_mm; break;
    case StationRows::kTurnedStaggered: foot = kTurnedTop + 2 * label_mm + 0.8; break;
  }
  return foot + 0.8 + 0.75 * kLabelSize;
}

double body_band(int rows, double label_mm) { return kLeaderRoom + rows * (label_mm + kTurnedGap); }

int section_label_rows(int count, double room) { return count * (kLabelSize + kTurnedGap) > room ? 2 : 1; }

double next_scale(double denominator) {
  double decade = 1;
  // Bounded: the scales pass any finite denominator long before the end.
  for (int i = 0; i < 400; ++i, decade *= 10) {
    for (double m : {1.0, 2.0, 2.5, 5.0}) {
      if (decade == 1 && m == 2.5) continue;
      if (m * decade > denominator) return m * decade;
    }
  }
  return denominator * 10;
}

Layout layout_for(const Extent& extent, const Sheet& sheet) {
  const Frame f = frame_of(sheet);
  const Box title = corner_box(f);
  const double room_x = f.x1 - f.x0 - 2 * kPad, room_y = f.y1 - f.y0 - 2 * kPad;
  double scale = 1;
  for (int i = 0; i < 400; ++i, scale = next_scale(scale)) {
    const Sizes s = sizes_at(extent, 1000 / scale);
    // The body plan beside the profile, as lines plans have it, unless only
    // under the plan does it let this scale fit.
    for (bool below : {false, true}) {
      // At the top left the views lie farthest from the title block: if they
      // clash there, they clash wherever they go.
      if (s.width(below) > room_x || s.height(below) > room_y ||
          clashes(placed(s, scale, below, f.x0 + kPad, f.y0 + kPad), s, title))
        continue;
      // Centred in the frame if they stay clear of the title block there, else
      // centred above it, else at the top left.
      const double ox = f.x0 + (f.x1 - f.x0 - s.width(below)) / 2;
      Layout l = placed(s, scale, below, ox, f.y0 + (f.y1 - f.y0 - s.height(below)) / 2);
      if (clashes(l, s, title))
        l = placed(s, scale, below, ox, std::max(f.y0 + kPad, f.y0 + (title.y0 - f.y0 - s.height(below)) / 2));
      if (clashes(l, s, title)) l = placed(s, scale, below, f.x0 + kPad, f.y0 + kPad);
      l.fits = true;
      return l;
    }
  }
  return placed(sizes_at(extent, 1000 / scale), scale, false, f.x0 + kPad, f.y0 + kPad);
}

std::string sheet_frame(const Sheet& sheet) {
  const Frame f = frame_of(sheet);
  return "<rect id=\"frame\" x=\"" + px(f.x0) + "\" y=\"" + px(f.y0) + "\" width=\"" + px(f.x1 - f.x0) +
         "\" height=\"" + px(f.y1 - f.y0) + "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.7\"/>\n";
}

namespace {

// A cell's text in the title block, pressed to the cell's width where it
// might run past it.
std::string cell_text(double x, double y, double width, double size, const std::string& text,
                      std::string_view attrs = "") {
  std::string more = " font-size=\"" + px(size) + "\"" + std::string(attrs);
  if (text_em(text) * size > width) more += " textLength=\"" + px(width) + "\" lengthAdjust=\"spacingAndGlyphs\"";
  return svg::text(x, y, "start", text, more);
}

}  // namespace

// A graphic scale above the title block's right end, for a print at another
// size: a round length (1, 2 or 5 × a power of ten metres, at most 60 mm on
// the paper) in five parts, black and white by turns, its ends labelled.
std::string scale_bar(const Sheet& sheet, const Layout& l, std::vector<Label>& labels) {
  constexpr double kLongest = 60;
  double length = 0.001;  // metres
  // Bounded: the lengths pass any finite scale's 60 mm long before the end.
  for (int i = 0; i < 400; ++i) {
    const double next = length * (i % 3 == 1 ? 2.5 : 2);  // 1, 2, 5, 10, 20, 50...
    if (next * l.k > kLongest) break;
    length = next;
  }
  const Box t = title_box(frame_of(sheet));
  const double right = t.x1 - 6, left = right - length * l.k, top = t.y0 - 3, height = 1.2;
  std::string out;
  for (int part = 0; part < 5; ++part) {
    const double x0 = left + (right - left) * part / 5, x1 = left + (right - left) * (part + 1) / 5;
    out += "<rect x=\"" + px(x0) + "\" y=\"" + px(top) + "\" width=\"" + px(x1 - x0) + "\" height=\"" + px(height) +
           "\" fill=\"" + (part % 2 ? "#ffffff" : "#000000") + "\"/>\n";
  }
  labels.push_back({left, top - 0.8, 0, kLabelSize, "0", "scale"});
  labels.push_back({right, top - 0.8, 0, kLabelSize, number(float(length)) + " m", "scale"});
  return group("scale-bar", "stroke=\"#000000\" stroke-width=\"0.15\"", out);
}

std::string title_block(const hull::Offsets& off, const Lines& lines, const Sheet& sheet, const Layout& l,
                        const std::string& amidships, const std::string& file_name, const std::string& date) {
  const Box t = title_box(frame_of(sheet));
  const Levels& lv = lines.levels;
  const double rows[] = {t.y0, t.y0 + 10, t.y0 + 16.5, t.y0 + 23, t.y0 + 29.5, t.y1};
  std::string out = "<rect x=\"" + px(t.x0) + "\" y=\"" + px(t.y0) + "\" width=\"" + px(kTitleWidth) +
                    "\" height=\"" + px(kTitleHeight) + "\" fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"0.5\"/>\n";
  std::string rules;
  for (int r = 1; r < 5; ++r) rules += svg::line(t.x0, rows[r], t.x1, rows[r]);
  const double quarter = kTitleWidth / 4;
  for (int c = 1; c < 4; ++c) rules += svg::line(t.x0 + c * quarter, rows[2], t.x0 + c * quarter, rows[3]);
  rules += svg::line(t.x0 + kTitleWidth / 2, rows[3], t.x0 + kTitleWidth / 2, rows[4]);
  out += group("title-rules", stroke("#000000", 0.25), rules);

  const double pad = 2, size = 3;
  auto in_row = [&](int r, double x, double width, const std::string& text) {
    return cell_text(x + pad, rows[r + 1] - 2, width - 2 * pad, size, text);
  };
  out += cell_text(t.x0 + pad, rows[1] - 3, kTitleWidth - 2 * pad, 5, "線図 " + svg::hull_name(off, file_name),
                   " font-weight=\"bold\"");
  // The draught asked for, else the file's; none when neither is given.
  std::optional<float> draught = svg::file_draught(off);
  if (lv.design_waterline) draught = lv.waterlines[*lv.design_waterline];
  out += in_row(1, t.x0, kTitleWidth,
                "主要寸法 " + svg::dimensions(off) + (draught ? " · d " + svg::metres(*draught) : "") + " · 断面 " +
                    std::to_string(off.sections.size()));
  const std::string cells[] = {"尺度 1:" + number(float(l.scale)), "用紙 " + std::string(sheet.name) + " 横",
                               "単位 m (間隔は mm)", "日付 " + (date.empty() ? std::string("不明") : date)};
  for (int c = 0; c < 4; ++c) out += in_row(2, t.x0 + c * quarter, quarter, cells[c]);
  std::string water = "水線 " + std::to_string(lv.waterlines.size()) + " 本 · 間隔 " +
                      number(lv.waterline_spacing_mm) + " mm";
  if (lv.design_waterline) water += " · 計画水線 " + svg::metres(lv.waterlines[*lv.design_waterline]);
  out += in_row(3, t.x0, kTitleWidth / 2, water);
  out += in_row(3, t.x0 + kTitleWidth / 2, kTitleWidth / 2,
                "バトック " + std::to_string(lv.buttocks.size()) + " 本 · 間隔 " + number(lv.buttock_spacing_mm) +
                    " mm");
  out += in_row(4, t.x0, kTitleWidth,
                "青 水線 · 赤 バトック · 黒 キール線・シア線・舷端線 · ○ 交点 · 正面線図 左 St. 0 側、右 St. 10 側" +
                    (amidships.empty() ? std::string() : "、太線 中央 St. " + amidships + " (両側)"));
  return group("title-block", "", out);
}

}  // namespace hullplot
