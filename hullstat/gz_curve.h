#pragma once
// The curve of righting levers as an SVG picture: GZ against the heel from
// 0 to 90 degrees, the tangent of the initial GM to one radian, the angles
// of the area criteria and the largest lever marked, and a title block as
// the body plan has it; the flooding angle, when known, a line of its own.

#include <string>

#include "hull/offsets_file.h"
#include "hullstat/hydrostatics.h"
#include "hullstat/stability.h"

namespace hullstat {

// The curve and its axes without the title block, in a box of
// gz_plot_width() by gz_plot_height() units from the origin: the picture
// and the report page both draw it. The frame spans heels 0 to 90 from
// x = 80 to 680 and the levers from y = 40 to 360.
std::string gz_plot(const Stability& st);
double gz_plot_width();
double gz_plot_height();

// `row` is the table's row at the draught asked for; `file_name` the file
// that was read.
std::string gz_svg(const hull::Offsets& off, const std::string& file_name, const Particulars& row,
                   const Stability& st);

}  // namespace hullstat
