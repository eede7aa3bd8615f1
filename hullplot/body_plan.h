#pragma once
// The body plan of a section-offsets file as an SVG picture: every section
// as a curve of height against half-breadth, stations 5 to 10 on the right
// of the centreline and 0 to 5 mirrored on the left, as naval architects
// draw the two ends of a hull, the section nearest amidships heavier. Which
// end is the bow the file does not say.

#include <cstddef>
#include <optional>
#include <string>

#include "hull/offsets_file.h"

namespace hullplot {

// Sections drawn mirrored on the left: station values below 5. The middle
// station itself, exactly 5, is drawn on the right.
bool on_left(float CSD);

// The section drawn as amidships: of the sections with points, the one
// nearest station 5 (Lpp / 2), the lower station of two as near, the first
// in the file of two at one station; none when the nearest is more than a
// station (Lpp / 10) from it. Its place in the file. The file's own mark
// "M" says only which section the converter wrote in the middle of the
// file, wherever that stands.
std::optional<size_t> amidships(const hull::Offsets& off);

// Distance in metres between ticks on an axis spanning `extent` metres:
// whole metres where that gives at most 30 ticks, else the next of 2, 5, 10,
// 20... metres that does; tenths for a hull under 2 metres.
double tick_step(double extent);

// The whole picture. `file_name` is the file that was read, shown beside the
// name the file carries when the two differ.
std::string body_plan_svg(const hull::Offsets& off, const std::string& file_name);

// The picture's name: the offsets file's, with ".svg" in place of its
// extension (added to it instead when that is ".svg" already, so the picture
// never replaces the file it shows).
std::string picture_name(const std::string& offsets_name);

}  // namespace hullplot
