#pragma once
// How fair a hull's lines are, as a loftsman first judges it: along each
// waterline and buttock, how many times the curvature changes its sign (a
// fair convex waterline none, a measured one wherever the noise wobbles).

#include <string>
#include <vector>

#include "hull/offsets_file.h"

namespace hullfair {

struct LineFairness {
  std::string name;  // "WL 50 mm", "BL 100 mm": its height or offset from the base and centreline, mm
  int sign_changes = 0;
};

// The waterlines at the tenths of the depth (the first to the ninth) and
// the buttocks at the quarters of the half-breadth, across the sections
// with breadth in order along the length: each section's first crossing in
// girth order, the sign of the second divided differences along the line.
std::vector<LineFairness> fairness(const hull::Offsets& off);

}  // namespace hullfair
