#pragma once
// Bad data in an offsets file, found so that the programs can name it on
// the console (notes, not faults: the run goes on with the data as it is):
//
// - a station gap: two neighbouring stations more than twice the usual
//   spacing apart (the median of the spacings), as where a station was
//   never measured and the lines bridge it;
// - a point off its curve: a point of a section farther from the fair curve
//   through its neighbours than 1/20 of the section's size (the larger of
//   its height range and its half-breadth range) and than 5 times the
//   measuring noise (the median of every point's distance from its
//   neighbours' curve, over the whole hull). The curve is the cubic through
//   the two neighbours on either side (a parabola through three at the
//   second and the last but one point), by chord length. A point out of
//   line pulls its neighbours' curves towards it, and in a section of few
//   points they can lie far from them too: of neighbours, only the one
//   farthest off is named (two out of line side by side give one note, at
//   the place). A section's end points have neighbours on one side only and
//   are not judged, nor are the points of a section of fewer than four.

#include <cstddef>
#include <string>
#include <vector>

#include "hull/offsets_file.h"

namespace hull {

struct StationGap {
  float from = 0, to = 0;  // the station values either side, from < to
  double usual = 0;        // the usual spacing, in station values
};

struct OffCurve {
  size_t section = 0;   // in file order, from 0
  size_t point = 0;     // in girth order, from 0
  double distance = 0;  // m from its neighbours' curve
  double limit = 0;     // m: what counts as far in this section
};

struct Irregularities {
  std::vector<StationGap> gaps;  // aft to fore (rising station values)
  std::vector<OffCurve> off_curve;  // by section in file order, then by point
};

Irregularities irregularities(const Offsets& off);

// The console's lines for them, Japanese; the sections are named as the
// programs name them: their place in the file from 1 and their station.
std::vector<std::string> irregularity_notes(const Offsets& off, const Irregularities& found);

}  // namespace hull
