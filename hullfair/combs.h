#pragma once
// Curvature combs, as a loftsman judges a line's fairness by them: at each
// inner point of a line, a tooth normal to the line, as long as the line's
// curvature there times a length, on the side away from the centre of
// curvature; the outline through the teeth's tips shows the curvature's
// run at a glance, a fair line's outline smooth, an inflection where the
// teeth change sides.

#include <vector>

namespace hullfair {

struct Pt {
  double u = 0, v = 0;
};

struct Tooth {
  Pt root, tip;
  double curvature = 0;  // 1/m: positive where the line turns anticlockwise (to its left)
  bool clipped = false;  // longer than the longest drawn, and drawn that long
};

// The curvature at `b` of the circle through `a`, `b` and `c`, signed as a
// tooth's; 0 where two of them meet or the three are in line.
double curvature(const Pt& a, const Pt& b, const Pt& c);

// A tooth at each inner point of `line`, along the radius of the circle
// through it and its neighbours, `length` × its curvature long (`length` in the line's units
// times metres), at most `longest`.
std::vector<Tooth> comb(const std::vector<Pt>& line, double length, double longest);

}  // namespace hullfair
