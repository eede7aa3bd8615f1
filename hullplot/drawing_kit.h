#pragma once
// What the lines drawing's sheet (lines_sheet.h) and its views
// (lines_drawing.h) share: the labels, their widths as fonts may set them,
// the rule that keeps them apart, and the SVG groups and strokes.

#include <string>
#include <string_view>
#include <vector>

namespace hullplot {

inline constexpr double kLabelSize = 2.5;  // labels' text height, the least a drawing's text is given
inline constexpr double kViewTitleSize = 3.5;
inline constexpr double kLabelGap = 1.5;  // between a label and what it names

// Widths in em of a text as drawing fonts may set it, never less than they
// do: digits and points as the widest sans-serif fonts set them, capitals
// broad, W and M broader, anything beyond ASCII (kana, kanji, a dash, a
// middle dot) a whole em.
double text_em(std::string_view text);

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A text of the drawing, its anchor at (x, y) on its baseline.
struct Label {
  double x = 0, y = 0;
  int anchor = 0;  // -1 its end, 0 its middle, 1 its start
  double size = kLabelSize;
  std::string text;  // SVG character data
  std::string kind;  // its class
  bool turned = false;  // a quarter turn to read upwards: the anchor then names its bottom, middle or top
  Box box() const;
  std::string svg() const;
};

// The baseline that sets a label's digits midway on a line at `y`.
double beside(double y);

// Labels of one row (along x) or one column (along y), in the order they
// are wanted most: each is kept unless its box comes within `gap` of one
// kept before it. Dense stations or levels so keep every label that has
// room and none that would touch another.
std::vector<Label> keep_apart(std::vector<Label> wanted, bool along_x, double gap = 0.8);

// A number as the drawing labels it.
std::string number(float v);

std::string group(std::string_view id, std::string_view attrs, const std::string& body);

std::string stroke(std::string_view colour, double width, std::string_view more = "");

}  // namespace hullplot
