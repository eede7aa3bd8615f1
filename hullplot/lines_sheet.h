#pragma once
// The lines drawing's sheet: the frame, the largest standard scale at which
// the views fit on it and where they then go, the graphic scale and the
// title block. The views themselves are drawn by lines_drawing.cc.

#include <optional>
#include <string>
#include <utility>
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
// the plan (and, twice over, the body plan's breadth); the width in
// millimetres of the widest label of a level; and the body plan's station
// labels, how many on each side of its centreline and the widest.
struct Extent {
  double length = 0, depth = 0, half_breadth = 0;
  double label_mm = 0;
  int left_sections = 0, right_sections = 0;
  double section_label_mm = 0;
  // The stations' labels under the plan: each station's x from the views'
  // left end, in metres, and its text, in station order; the widest.
  std::vector<std::pair<double, std::string>> stations;
  double station_label_mm = 0;
};

// The stations' labels under the plan: level in one row, staggered over
// two, turned to read upwards in one row, or turned in two rows staggered;
// the first of these in which no label meets another at the drawing's
// scale. Under them the perpendiculars' row.
enum class StationRows { kLevel, kStaggered, kTurned, kTurnedStaggered };

// The labels `wanted`, one a station in station order, each with its x and
// its text (the rest as it comes), put under the plan's centreline at
// `centreline` as `rows` has them: those that meet no other there, and
// whether that is every one.
struct StationLabels {
  std::vector<Label> labels;
  bool every = true;
};
StationLabels station_labels(std::vector<Label> wanted, StationRows rows, double centreline, double label_mm);

// The baseline of the perpendiculars' row under the plan's centreline.
double perpendicular_row(StationRows rows, double label_mm);

// Above the body plan, from the top of its grid up: its station labels,
// turned to read upwards over leaders down to the sections' tops, in
// `Layout::body_label_rows` rows, each as high as the widest label.
inline constexpr double kLeaderRoom = 1.5;
inline constexpr double kTurnedGap = 0.8;  // between two turned labels side by side
double body_band(int rows, double label_mm);

// Where the views go on the sheet; lengths on the paper in millimetres, the
// SVG's units. The profile is on top, the plan under it sharing its
// lengths; the body plan beside the profile sharing its heights where that
// lets the drawing be as large, else under the plan.
struct Layout {
  double scale = 1;   // the drawing is at 1:scale
  double k = 1000;    // millimetres on the paper per metre of the hull
  double left = 0;    // the profile's and the plan's left end, where x is `Extent` 0
  double base = 0;    // the profile's baseline
  double plan_centreline = 0;  // the plan's centreline, at its foot
  double body_centreline = 0;  // the body plan's
  double body_base = 0;        // the body plan's baseline: the profile's when beside it
  bool body_below = false;     // the body plan under the plan
  int body_label_rows = 1;     // rows of the body plan's station labels
  double body_band = 0;        // their height
  StationRows station_rows = StationRows::kLevel;
  double below_plan = 0;       // the plan's centreline to the foot of its labels
  bool fits = false;  // false only when not even the smallest scale tried fits
};

// The rows of turned labels that `count` sections of one side of the body
// plan take over `room` mm: one where they fit side by side, else two,
// staggered, so that the upper row's leaders pass between the lower's
// labels (beyond that the labels spread past the room).
int section_label_rows(int count, double room);

// The largest standard scale at which the views and their labels fit on
// `sheet` within its frame, clear of the title block in its lower right
// corner, and where they then go.
Layout layout_for(const Extent& extent, const Sheet& sheet);

// The frame, 20 mm from the left edge (for filing) and 10 from the others.
std::string sheet_frame(const Sheet& sheet);

// A graphic scale above the title block, its labels put into `labels`.
std::string scale_bar(const Sheet& sheet, const Layout& l, std::vector<Label>& labels);

// The title block in the frame's lower right corner. `amidships` is the
// station of the section drawn as amidships, empty for none; `file_name` is
// the file that was read, named beside the name the file carries when the
// two differ; `date` goes in as it is.
std::string title_block(const hull::Offsets& off, const Lines& lines, const Sheet& sheet, const Layout& l,
                        const std::string& amidships, const std::string& file_name, const std::string& date);

}  // namespace hullplot
