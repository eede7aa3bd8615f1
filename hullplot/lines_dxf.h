#pragma once
// The lines of a hull for CAD: a DXF drawing at 1:1 in millimetres.
//
// Three views in the plane, side by side as on a lines plan: the profile
// (x along the hull, height) with the half-breadth plan under it (x,
// half-breadth, the centreline at the bottom) and the body plan beside it
// (stations 5 to 10 right of the centreline, 0 to 5 mirrored on the left).
// Each family's curves are on its layer: the sections in the body plan on
// STATIONS, the waterlines in the plan on WATERLINES, the buttocks in the
// profile on BUTTOCKS, each a cubic spline through its crossings, the same
// curve that the lines drawing draws; the keel and sheer lines on OUTLINE;
// every straight trace of a station, waterline or buttock plane, the base
// lines and the centrelines on GRID; labels and the title on TEXT.
//
// Above them, in space, each measured section on SECTIONS_3D as one curve
// (a spline of degree 1) through exactly its points: (x along the hull from
// station 0, half-breadth, height above the base), for lofting a surface.

#include <string>

#include "hull/offsets_file.h"
#include "hullplot/lines.h"

namespace hullplot {

inline constexpr const char* kDxfLayers[] = {"STATIONS", "WATERLINES", "BUTTOCKS", "GRID",
                                             "OUTLINE",  "TEXT",       "SECTIONS_3D"};

std::string lines_dxf(const hull::Offsets& off, const Lines& lines, const std::string& file_name);

}  // namespace hullplot
