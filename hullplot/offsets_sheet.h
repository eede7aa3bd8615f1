#pragma once
// The table of offsets as a drawing sheet (船体寸法表), in millimetres on an
// A-series sheet: a column for each section in station order, headed by its
// station; rows of the half-breadth at each
// waterline, the height at each buttock, and each section's keel height,
// sheer height and sheer half-breadth. A level that crosses a section more
// than once gives its crossings in girth order, parted by "/" (neighbours in
// girth order that round to the same millimetre once); a cell with
// no crossing holds a dash, so a section that no level crosses still has
// its column. The columns go on in further blocks under the first where the
// sheet is too narrow for them.

#include <string>
#include <vector>

#include "hull/offsets_file.h"
#include "hullplot/lines.h"
#include "hullplot/sheet.h"

namespace hullplot {

// The lowest waterline the table gives: the lowest that crosses two
// sections or more. Under it a waterline meets one section at most, at the
// hull's lowest point (a keel measured a little low), and is no line; the
// keel's own row gives the sections' bottoms. 0 when none crosses two.
size_t first_waterline(const Lines& lines);

// The texts of the table, row by row: the header rows (the stations, aft to
// fore as the drawing numbers them, and their x), then one row for each
// waterline from the highest down to the first (first_waterline), the
// keel, each buttock, the sheer height and the sheer half-breadth; the
// first cell of each row is its label.
std::vector<std::vector<std::string>> offsets_cells(const Lines& lines);

std::string offsets_sheet_svg(const hull::Offsets& off, const Lines& lines, const Sheet& sheet, const std::string& file_name);

}  // namespace hullplot
