#pragma once
// How fair a hull's lines are, as a loftsman first judges it: along each
// waterline and buttock, how many times the curvature changes its sign (a
// fair convex waterline none, a measured one wherever the noise wobbles).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hull/offsets_file.h"

namespace hullfair {

// A waterline's or a buttock's points along the length: at each section
// with breadth, in order along the length, its station's x (m) and there
// the half-breadth (a waterline) or the height (a buttock), none where the
// line does not cross the section.
struct FairnessLine {
  std::string name;  // "WL 50 mm", "BL 100 mm": its height or offset from the base and centreline, mm
  bool waterline = true;
  double level = 0;  // m: its height, or its offset from the centreline
  std::vector<std::pair<double, std::optional<double>>> points;
};

// The waterlines at the tenths of the depth (the first to the ninth) and
// the buttocks at the quarters of the half-breadth, across the sections
// with breadth in order along the length: each section's first crossing in
// girth order. None where fewer than three sections have breadth. With
// `like`, the lines at its levels and with its names instead, so that a
// faired hull's lines compare with the measured hull's at the same places.
std::vector<FairnessLine> fairness_lines(const hull::Offsets& off, const std::vector<FairnessLine>& like = {});

// Sign changes of the curvature along a line's points; a run of sections
// the line does not cross breaks it. Second differences smaller than a
// micrometre over the spacing are no curvature.
int sign_changes(const std::vector<std::pair<double, std::optional<double>>>& line);

struct LineFairness {
  std::string name;  // "WL 50 mm", "BL 100 mm": its height or offset from the base and centreline, mm
  int sign_changes = 0;
};

// Along each of the lines above, the sign of the second divided
// differences.
std::vector<LineFairness> fairness(const hull::Offsets& off);

}  // namespace hullfair
