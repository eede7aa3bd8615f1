#pragma once
// NAME-fair.svg: what the fairing changed, as a loftsman looks for it. The
// curvature combs of waterlines, buttocks and sections, measured on the
// left and faired on the right, at one scale for each kind of line so that
// the two sides compare; under them the body plan of the faired sections
// with every measured point's deviation from the fair surface as a needle
// along the surface's normal, to its own scale; a legend of both scales and
// the title block.

#include <string>

#include "hull/offsets_file.h"
#include "hullfair/surface.h"

namespace hullfair {

// `measured` as read from `file_name`, `faired` as fair_surface and
// faired_offsets made it from `fair`.
std::string fair_svg(const hull::Offsets& measured, const hull::Offsets& faired, const Fair& fair,
                     const std::string& file_name);

}  // namespace hullfair
