#pragma once
// For the body plan's tests: the hull of the README's example offsets file,
// 4 m long, 1.2 m broad and 0.8 m deep. Drawn, it fills 900 by 600 pixels at
// 750 pixels a metre, with the centreline at x = 60 + 0.6 × 750 = 510 and
// the baseline at y = 40 + 0.8 × 750 = 640.

#include <string>
#include <utility>
#include <vector>

#include "hull/offsets_file.h"

namespace hullplot {

// The example hull in a file named `name`, with the sections a test draws.
inline hull::Offsets example_hull(std::string name, std::vector<hull::Section> sections) {
  hull::Offsets off;
  off.SFN = std::move(name);
  off.LALL = off.LPP = 4;
  off.BRTH = 1.2f;
  off.DPTH = off.DRAFT = 0.8f;
  off.sections = std::move(sections);
  return off;
}

}  // namespace hullplot
