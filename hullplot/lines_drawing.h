#pragma once
// The lines drawing (線図) of a measured hull, to true scale on an A-series
// sheet: the profile (側面線図) with the buttocks, the keel line and the
// sheer line; under it, sharing its lengths, the half-breadth plan (半幅線図)
// with the waterlines and the deck edge; beside the profile, sharing its
// heights, the body plan (正面線図) with the sections on the waterline and
// buttock grid; the sections' stations as a grid through the profile and
// the plan; and a title block in Japanese. Each line is a smooth curve
// (fair_curve.h) through its crossings, and every crossing is marked with a
// ring, so that the eye can judge the hull's fairness: a ring off a smooth
// run is a measured point out of line. The sheet (its scale, frame, title
// block and graphic scale) is laid out by lines_sheet.h.

#include <string>

#include "hull/offsets_file.h"
#include "hullplot/lines.h"
#include "hullplot/lines_sheet.h"
#include "hullplot/sheet.h"

namespace hullplot {

// The whole drawing. `file_name` is the file that was read, named beside
// the name the file carries when the two differ; `date` goes into the title
// block as it is.
std::string lines_drawing_svg(const hull::Offsets& off, const Lines& lines, const Sheet& sheet,
                              const std::string& file_name, const std::string& date);

}  // namespace hullplot
