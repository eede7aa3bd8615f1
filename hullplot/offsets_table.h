#pragma once
// The table of offsets as CSV files beside the offsets file: every crossing
// of a section with a waterline or a buttock, one a row in metres, and the
// same crossings laid out as a loftsman reads them, a row a section and a
// column a line, in whole millimetres.

#include <string>

#include "hullplot/lines.h"

namespace hullplot {

inline constexpr const char* kOffsetsTableHeader = "section,station,x_m,line,level_m,offset_m";

// One row per crossing, the sections in file order, in each its waterlines
// and then its buttocks, each by rising level and then in girth order. A
// section that no level crosses has no row. Then one row per closure
// (lines.h), in the order of Lines::closures, its section empty: where a
// line closes on the outline between sections, at its own station and x.
std::string offsets_csv(const Lines& lines);

// The stations × lines table: the header "station,x_mm," then a column per
// waterline "WL<level in mm>" (its half-breadths), one per buttock
// "BL<level in mm>" (its heights) and "keel_mm,sheer_mm,sheer_half_breadth_mm";
// a row per section from aft to fore. Each cell in whole millimetres, empty
// where the line misses the section, and a line that crosses it more than
// once gives every crossing in girth order, joined by " / " ("83 / 160", which
// no spreadsheet takes for a date).
std::string station_table_csv(const Lines& lines);

}  // namespace hullplot
