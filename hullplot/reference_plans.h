#pragma once
// For tests: the body plans of the published hull forms of
// testdata/reference, made the operator's way, in memory: the hull's points
// through the converter to an offsets file, and that through hullplot.

#include <string>
#include <vector>

namespace hullplot {

struct ReferencePlan {
  std::string hull;     // which one, for messages
  std::string offsets;  // the converter's offsets file
  std::string svg;      // hullplot's picture of it
};

// Series 60 and DTMB 5415.
std::vector<ReferencePlan> reference_plans();

}  // namespace hullplot
