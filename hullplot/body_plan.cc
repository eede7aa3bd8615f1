#include "hullplot/body_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

#include "hull/offsets_input.h"
#include "hull/svg.h"
#include "runtime/number_text.h"
#include "runtime/text.h"

namespace hullplot {

namespace {

using svg::kTitleHeight;
using svg::line;
using svg::px;
using svg::text;

// The drawing area at its largest, in pixels; the hull is scaled to fill it
// in one direction.
constexpr double kMaxDrawWidth = 900;
constexpr double kMaxDrawHeight = 600;
constexpr double kMinWidth = 560;   // room for the title block
constexpr double kMarginX = 60;     // beside the drawing: height labels and station labels
constexpr double kMarginTop = 40;   // above it: station labels
constexpr double kLabelTop = 8;     // the highest a station label may reach before the picture grows
constexpr double kBelow = 40;       // under the lowest point: breadth labels
constexpr double kLabelSize = 12;   // station labels' font size, pixels
constexpr double kTickSize = 11;    // tick labels'
// Labels are kept apart by boxes that hold their text in any of the fonts
// named below: a digit, a point or a minus at most 0.642 em wide, rising at
// most 0.75 em above the baseline and reaching 0.25 em below it (binary
// fractions, so that labels stack at whole pixels).
constexpr double kCharEm = 0.642;
constexpr double kAscentEm = 0.75;
constexpr double kDescentEm = 0.25;
constexpr double kGapX = 2, kGapY = 1;  // between two labels' boxes

constexpr const char* kCurveColour = "#0030c0";
constexpr double kCurveWidth = 1.2;
constexpr double kMiddleWidth = 3;

// A station value as a label: two decimals at most.
std::string station_label(float CSD) { return px(double(CSD)); }

// Where the drawing puts the plane of half-breadth and height.
struct Frame {
  double half = 0;           // half-breadth shown on each side, metres
  double low = 0, high = 0;  // heights shown, metres
  double scale = 0;          // pixels per metre
  double centre_x = 0;       // the centreline
  double base_y = 0;         // the baseline
  double width = 0, height = 0;
  double step = 0;   // labelled ticks, metres
  double minor = 0;  // unlabelled ticks between them, or 0 for none

  double x(double Z, bool left) const { return centre_x + (left ? -Z : Z) * scale; }
  double y(double Y) const { return base_y - Y * scale; }
};

// The principal dimensions set the frame; points beyond them (a hand-made
// file) widen it so that nothing falls outside the picture.
Frame frame_for(const hull::Offsets& off) {
  Frame f;
  f.half = std::max(0.0, double(off.BRTH) / 2);
  f.high = std::max(0.0, double(off.DPTH));
  for (const hull::Section& s : off.sections) {
    for (float Z : s.Z3D) f.half = std::max(f.half, std::abs(double(Z)));
    for (float Y : s.Y3D) {
      f.high = std::max(f.high, double(Y));
      f.low = std::min(f.low, double(Y));
    }
  }
  double inf = std::numeric_limits<double>::infinity();
  double by_width = f.half > 0 ? kMaxDrawWidth / (2 * f.half) : inf;
  double by_height = f.high > f.low ? kMaxDrawHeight / (f.high - f.low) : inf;
  f.scale = std::min(by_width, by_height);
  if (f.scale == inf) f.scale = kMaxDrawHeight;  // a hull of one point: a metre fills the height

  f.width = std::ceil(std::max(kMinWidth, 2 * kMarginX + 2 * f.half * f.scale));
  f.centre_x = f.width / 2;
  f.base_y = kMarginTop + f.high * f.scale;
  f.height = std::ceil(f.base_y - f.low * f.scale + kBelow + kTitleHeight + 12);
  const double extent = std::max(f.half, f.high - f.low);
  f.step = tick_step(extent);
  // Tenths of a metre between whole metres, while they stay readable.
  if (f.step == 1 && extent <= 6) f.minor = 0.1;
  return f;
}

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The box of a text of digits, points and minus signs set at `size` pixels
// with its anchor at (x, y) on its baseline; `anchor` is -1 for its end, 0
// for its middle, 1 for its start.
Box text_box(double x, double y, int anchor, size_t chars, double size) {
  const double width = double(chars) * kCharEm * size;
  const double x0 = anchor > 0 ? x : anchor < 0 ? x - width : x - width / 2;
  return {x0, y - kAscentEm * size, x0 + width, y + kDescentEm * size};
}

// A label of an axis: a number beside its tick.
struct TickLabel {
  double x = 0, y = 0;
  int anchor = 0;
  std::string text;
  Box box() const { return text_box(x, y, anchor, text.size(), kTickSize); }
  std::string svg() const { return svg::text(x, y, anchor < 0 ? "end" : "middle", text); }
};


// The ticks of one axis between `from` and `to` metres, as multiples of
// `step`; a hair of slack keeps an end that rounding left just short.
std::vector<double> ticks(double from, double to, double step) {
  std::vector<double> out;
  const long first = std::lround(std::ceil(from / step - 1e-9)), last = std::lround(std::floor(to / step + 1e-9));
  for (long k = first; k <= last; ++k) out.push_back(double(k) * step);
  return out;
}

// The heights on the left of the drawing, the half-breadths under the
// baseline, both ways from the centreline's 0.
std::vector<TickLabel> tick_labels(const Frame& f) {
  std::vector<TickLabel> out;
  for (double h : ticks(f.low, f.high, f.step)) out.push_back({f.x(f.half, true) - 8, f.y(h) + 4, -1, svg::tick_text(h)});
  for (double z : ticks(f.step, f.half, f.step))
    for (bool mirrored : {true, false}) out.push_back({f.x(z, mirrored), f.base_y + 20, 0, svg::tick_text(z)});
  out.push_back({f.centre_x, f.base_y + 20, 0, "0"});
  return out;
}

// The buttock lines at every `step` of half-breadth on both sides, through
// the drawing's height into `grid`, each with a mark `mark` long down from
// the baseline into `marks`.
void buttock_lines(const Frame& f, double step, double mark, std::string& grid, std::string& marks) {
  const double top = f.y(f.high), bottom = f.y(f.low);
  for (double z : ticks(step, f.half, step)) {
    for (bool mirrored : {true, false}) {
      double x = f.x(z, mirrored);
      grid += line(x, top, x, bottom);
      marks += line(x, f.base_y, x, f.base_y + mark);
    }
  }
}

// Light waterlines and buttock lines at every tick, the baseline and the
// centreline, and the ticks with their labels.
std::string axes(const Frame& f) {
  const double left = f.x(f.half, true), right = f.x(f.half, false);
  const double top = f.y(f.high), bottom = f.y(f.low);

  std::string minor_grid = "<g id=\"minor-grid\" stroke=\"#ececec\" stroke-width=\"1\">\n";
  std::string grid = "<g id=\"grid\" stroke=\"#c8c8c8\" stroke-width=\"1\">\n";
  std::string marks = "<g id=\"ticks\" stroke=\"#000000\" stroke-width=\"1\">\n";
  std::string minor_marks = "<g id=\"minor-ticks\" stroke=\"#000000\" stroke-width=\"0.6\">\n";
  std::string labels = "<g id=\"tick-labels\" font-size=\"" + px(kTickSize) + "\" fill=\"#404040\">\n";
  if (f.minor > 0) {
    for (double h : ticks(f.low, f.high, f.minor)) {
      double y = f.y(h);
      minor_grid += line(left, y, right, y);
      minor_marks += line(f.centre_x - 3, y, f.centre_x + 3, y);
    }
    buttock_lines(f, f.minor, 3, minor_grid, minor_marks);
  }
  for (double h : ticks(f.low, f.high, f.step)) {
    double y = f.y(h);
    if (h != 0) grid += line(left, y, right, y);
    marks += line(f.centre_x - 5, y, f.centre_x + 5, y);
  }
  buttock_lines(f, f.step, 6, grid, marks);
  for (const TickLabel& t : tick_labels(f)) labels += t.svg();

  std::string lines = "<g id=\"axes\" stroke=\"#000000\">\n";
  lines += "<line id=\"baseline\" stroke-width=\"1.5\" x1=\"" + px(left) + "\" y1=\"" + px(f.base_y) + "\" x2=\"" +
           px(right) + "\" y2=\"" + px(f.base_y) + "\"/>\n";
  // A chain line, as a centreline is drawn.
  lines += "<line id=\"centreline\" stroke-width=\"1\" stroke-dasharray=\"14 3 3 3\" x1=\"" + px(f.centre_x) +
           "\" y1=\"" + px(top - 16) + "\" x2=\"" + px(f.centre_x) + "\" y2=\"" + px(bottom + 8) + "\"/>\n";
  const std::string end = "</g>\n";
  return minor_grid + end + grid + end + lines + end + minor_marks + end + marks + end + labels + end;
}

// A station label beside the top end of its curve, outward from the
// centreline, or moved up clear of other labels.
struct Label {
  double x = 0, y = 0;            // the text's anchor at its baseline
  double end_x = 0, end_y = 0;    // the curve's end it names
  bool left = false, middle = false;
  std::string text;
  Box box() const { return text_box(x, y, left ? -1 : 1, text.size(), kLabelSize); }
};

// The baselines a station label may not take, column by column of whole
// pixels: for each column, disjoint open intervals, merged as they grow, so
// that a stack of labels is one interval, passed in one step however tall.
class Room {
 public:
  Room(long first, long columns) : first_(first), taken_(size_t(columns)) {}

  // The columns a box's reach touches, its gap to the right included: two
  // reaches that come near share one (or, within a pixel, come near).
  std::pair<long, long> columns(const Box& b) const {
    return {long(std::floor(b.x0)) - first_, long(std::ceil(b.x1 + kGapX)) - first_};
  }

  // The lowest baseline at or above y that is free in columns [c0, c1).
  double free_from(std::pair<long, long> c, double y) const {
    // Each step ends on a free edge of one column's interval, so no free
    // baseline is passed. Intervals that interleave across columns could
    // make many passes; after a few the label goes above them all.
    for (int pass = 0; pass < kPasses; ++pass) {
      bool moved = false;
      for (long k = c.first; k < c.second; ++k) {
        const auto& t = taken_[size_t(k)];
        auto in = t.upper_bound(y);
        if (in != t.end() && in->second < y) {
          y = in->second;
          moved = true;
        }
      }
      if (!moved) return y;
    }
    for (long k = c.first; k < c.second; ++k) {
      const auto& t = taken_[size_t(k)];
      if (!t.empty()) y = std::min(y, t.begin()->second);
    }
    return y;
  }

  // Baselines in (lo, hi) taken in columns [c0, c1).
  void take(std::pair<long, long> c, double lo, double hi) {
    for (long k = c.first; k < c.second; ++k) {
      auto& t = taken_[size_t(k)];
      double l = lo, h = hi;
      for (auto in = t.upper_bound(lo); in != t.end() && in->second < hi; in = t.erase(in)) {
        l = std::min(l, in->second);
        h = std::max(h, in->first);
      }
      t.emplace(h, l);
    }
  }

 private:
  static constexpr int kPasses = 4;
  long first_;
  std::vector<std::map<double, double>> taken_;  // per column: an interval's lower end (larger y) to its upper
};

// In file order, each label goes to the lowest place at or above its
// curve's end where it comes near no earlier label and no tick label. A
// stack at one station so keeps the file's order from the bottom up.
std::vector<Label> place_labels(const hull::Offsets& off, const Frame& f) {
  std::vector<Label> labels;
  const std::optional<size_t> middle = amidships(off);
  for (size_t i = 0; i < off.sections.size(); ++i) {
    const hull::Section& s = off.sections[i];
    if (s.Y3D.empty()) continue;
    Label l;
    l.left = on_left(s.CSD);
    l.middle = middle == i;
    l.text = station_label(s.CSD);
    l.end_x = f.x(s.Z3D.back(), l.left);
    l.end_y = f.y(s.Y3D.back());
    l.x = l.end_x + (l.left ? -4 : 4);
    l.y = l.end_y - 5;
    labels.push_back(l);
  }
  std::vector<Box> ticks;
  for (const TickLabel& t : tick_labels(f)) ticks.push_back(t.box());

  double x0 = 0, x1 = 0;
  for (const Label& l : labels) {
    x0 = std::min(x0, l.box().x0);
    x1 = std::max(x1, l.box().x1);
  }
  for (const Box& b : ticks) {
    x0 = std::min(x0, b.x0);
    x1 = std::max(x1, b.x1);
  }
  const long first = long(std::floor(x0));
  Room room(first, long(std::ceil(x1 + kGapX)) - first + 1);

  // A label's baseline comes near a box that reaches from y0 to y1 when it
  // lies in (y0 − gap − descent, y1 + gap + ascent).
  auto take = [&room](const Box& b) {
    room.take(room.columns(b), b.y0 - kGapY - kDescentEm * kLabelSize, b.y1 + kGapY + kAscentEm * kLabelSize);
  };
  for (const Box& b : ticks) take(b);
  for (Label& l : labels) {
    l.y = room.free_from(room.columns(l.box()), l.y);
    take(l.box());
  }
  return labels;
}

std::string sections(const hull::Offsets& off, const Frame& f, const std::vector<Label>& placed) {
  std::string curves = "<g id=\"sections\" fill=\"none\" stroke=\"" + std::string(kCurveColour) +
                       "\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
  const std::optional<size_t> amid = amidships(off);
  for (size_t i = 0; i < off.sections.size(); ++i) {
    const hull::Section& s = off.sections[i];
    if (s.Y3D.empty()) continue;
    const bool left = on_left(s.CSD);
    const bool middle = amid == i;
    const std::string attrs = " class=\"" + std::string(s.CSN == "M" ? "M" : "Q") +
                              (middle ? " amidships" : "") + "\" data-station=\"" + rt::number_text(s.CSD) + "\"";
    if (s.Y3D.size() == 1) {
      // One point makes no curve; a dot keeps it in sight.
      curves += "<circle" + attrs + " stroke=\"none\" fill=\"" + kCurveColour + "\" r=\"" +
                px(middle ? kMiddleWidth : 2.5) + "\" cx=\"" + px(f.x(s.Z3D[0], left)) + "\" cy=\"" +
                px(f.y(s.Y3D[0])) + "\"/>\n";
    } else {
      curves += "<polyline" + attrs + " stroke-width=\"" + px(middle ? kMiddleWidth : kCurveWidth) + "\" points=\"";
      for (size_t j = 0; j < s.Y3D.size(); ++j) {
        if (j) curves += ' ';
        curves += px(f.x(s.Z3D[j], left)) + "," + px(f.y(s.Y3D[j]));
      }
      curves += "\"/>\n";
    }
  }
  std::string leaders = "<g id=\"leaders\" stroke=\"#909090\" stroke-width=\"0.6\">\n";
  std::string labels = "<g id=\"station-labels\" font-size=\"" + px(kLabelSize) + "\" fill=\"#000000\">\n";
  for (const Label& l : placed) {
    labels += text(l.x, l.y, l.left ? "end" : "start", l.text, l.middle ? " font-weight=\"bold\"" : "");
    // A label moved up from its curve's end keeps a thin line to it.
    if (l.y < l.end_y - 5) leaders += line(l.end_x, l.end_y, l.x, l.y + 2);
  }
  return curves + "</g>\n" + leaders + "</g>\n" + labels + "</g>\n";
}

std::string title_block(const hull::Offsets& off, const std::string& file_name, const Frame& f) {
  std::string dims = svg::dimensions(off);
  if (std::optional<float> d = svg::file_draught(off)) dims += " · d " + svg::metres(*d);
  // The sides by station only: an offsets file does not say which end is the bow.
  std::string about = "断面 " + std::to_string(off.sections.size()) + " · 目盛 " + svg::tick_text(f.step) +
                      " m · 左 St. 0–5 · 右 St. 5–10";
  if (std::optional<size_t> middle = amidships(off))
    about += " · 太線 中央 St. " + station_label(off.sections[*middle].CSD);
  return svg::title_block(f.width, f.height - 12 - kTitleHeight, "正面線図 " + svg::hull_name(off, file_name), dims,
                          about);
}

}  // namespace

bool on_left(float CSD) { return CSD < 5; }

std::optional<size_t> amidships(const hull::Offsets& off) {
  std::optional<size_t> best;
  auto off_middle = [&](size_t i) { return std::abs(double(off.sections[i].CSD) - 5); };
  for (size_t i = 0; i < off.sections.size(); ++i) {
    if (off.sections[i].Y3D.empty() || off_middle(i) > 1) continue;
    if (!best || off_middle(i) < off_middle(*best) ||
        (off_middle(i) == off_middle(*best) && off.sections[i].CSD < off.sections[*best].CSD))
      best = i;
  }
  return best;
}

double tick_step(double extent) {
  double decade = 0.1;
  // Bounded: a finite extent of floats is passed well before the end.
  for (int k = 0; k < 400; ++k, decade *= 10) {
    for (double m : {1.0, 2.0, 5.0}) {
      double step = decade * m;
      if ((step >= 1 || extent < 2) && extent / step <= 30) return step;
    }
  }
  return decade;
}

std::string body_plan_svg(const hull::Offsets& off, const std::string& file_name) {
  Frame f = frame_for(off);
  std::vector<Label> labels = place_labels(off, f);
  // Labels stacked above the top get room: the whole drawing moves down.
  double highest = kLabelTop + 12;
  for (const Label& l : labels) highest = std::min(highest, l.y);
  if (highest < kLabelTop + 12) {
    double shift = std::ceil(kLabelTop + 12 - highest);
    f.base_y += shift;
    f.height += shift;
    for (Label& l : labels) {
      l.y += shift;
      l.end_y += shift;
    }
  }

  std::string out = svg::open(f.width, f.height, "正面線図 " + svg::xml_text(hull::own_name(off.SFN)));
  out += axes(f);
  out += sections(off, f, labels);
  out += title_block(off, file_name, f);
  return out + "</svg>\n";
}

std::string picture_name(const std::string& offsets_name) {
  // Only a file whose extension is ".svg" already comes back as itself.
  const std::string picture = hull::beside(offsets_name, ".svg");
  return rt::equal_ignoring_case(picture, offsets_name) ? offsets_name + ".svg" : picture;
}

}  // namespace hullplot
