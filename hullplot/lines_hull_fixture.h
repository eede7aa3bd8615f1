#pragma once
// For the lines drawing's tests: a Wigley hull, 4 m long, 0.4 m broad and
// 0.3 m deep, as a measured offsets file gives it: `sections` sections
// evenly from station 0 to 10, each of `points` points from the keel up to
// the sheer in girth order. Its half-breadth is 0.2 (1 − ξ²)(1 − ζ²) at
// ξ = station / 5 − 1 and ζ = 1 − height / 0.3, so that its ends are lines on
// the centreline and its waterlines and buttocks are fair curves.

#include <string>

#include "hullplot/example_hull_fixture.h"

namespace hullplot {

inline hull::Offsets lines_hull(int sections, int points) {
  hull::Offsets off = example_hull("hull.OFF", {});
  off.BRTH = 0.4f;
  off.DPTH = 0.3f;
  off.DRAFT = 0.2f;
  for (int s = 0; s < sections; ++s) {
    hull::Section sec;
    sec.CSD = float(10.0 * s / (sections - 1));
    sec.CSN = s == sections / 2 ? "M" : "Q";
    const double xi = double(sec.CSD) / 5 - 1;
    for (int i = 0; i < points; ++i) {
      const double zeta = 1 - double(i) / (points - 1);
      sec.Y3D.push_back(float(0.3 * (1 - zeta)));
      sec.Z3D.push_back(float(0.2 * (1 - xi * xi) * (1 - zeta * zeta)));
    }
    off.sections.push_back(sec);
  }
  return off;
}

}  // namespace hullplot
