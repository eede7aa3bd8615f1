#pragma once
// The table of offsets: every crossing of a section with a waterline or a
// buttock, as a CSV file beside the offsets file.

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

}  // namespace hullplot
