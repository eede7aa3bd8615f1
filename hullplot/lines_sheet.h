#pragma once
// The lines drawing's sheet: the frame, the largest standard scale at which
// the views fit on it and where they then go, the graphic scale and the
// title block. The views themselves are drawn by lines_drawing.cc.

#include <string>
#include <vector>

#include "hull/offsets_file.h"
#include "hullplot/drawing_kit.h"
#include "hullplot/lines.h"
#include "hullplot/sheet.h"

namespace hullplot {

// Between the views, in millimetres on the paper, as the layout leaves room.
inline constexpr double kGapDown = 7;   // between the profile's baseline and the plan: its title
inline constexpr double kMinView = 20;  // the least width of a view, for its title

// The denominator of the next standard scale after 1:`denominator`: 1, 2,
// 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000... (1, 2, 2.5 and 5 in each
// decade from ten on).
double next_scale(double denominator);

// What the views take on the sheet, in metres: the length of the profile and
// the plan, the depth of the profile and the body plan, the half-breadth of
// the plan (and, twice over, the body plan's breadth); and the width in
// millimetres of the widest label of a level.
struct Extent {
  double length = 0, depth = 0, half_breadth = 0;
  double label_mm = 0;
};

// Where the views go on the sheet; lengths on the paper in millimetres, the
// SVG's units.
struct Layout {
  double scale = 1;   // the drawing is at 1:scale
  double k = 1000;    // millimetres on the paper per metre of the hull
  double left = 0;    // the profile's and the plan's left end, where x is `Extent` 0
  double base = 0;    // the profile's and the body plan's baseline
  double plan_centreline = 0;  // the plan's centreline, at its foot
  double body_centreline = 0;  // the body plan's
  bool fits = false;  // false only when not even the smallest scale tried fits
};

// The largest standard scale at which the views and their labels fit on
// `sheet` within its frame, clear of the title block in its lower right
// corner, and where they then go.
Layout layout_for(const Extent& extent, const Sheet& sheet);

// The frame, 20 mm from the left edge (for filing) and 10 from the others.
std::string sheet_frame(const Sheet& sheet);

// A graphic scale above the title block, its labels put into `labels`.
std::string scale_bar(const Sheet& sheet, const Layout& l, std::vector<Label>& labels);

// The title block in the frame's lower right corner. `file_name` is the
// file that was read, named beside the name the file carries when the two
// differ; `date` goes in as it is.
std::string title_block(const hull::Offsets& off, const Lines& lines, const Sheet& sheet, const Layout& l,
                        const std::string& file_name, const std::string& date);

}  // namespace hullplot
