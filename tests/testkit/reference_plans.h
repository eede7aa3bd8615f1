#pragma once
// For tests: the points and the body plans of the published hull forms of
// testdata/reference, made the operator's way, in memory: the hull's points
// through the converter to an offsets file, and that through hullplot.

#include <string>
#include <vector>

namespace hullplot {

// A published hull's points as the operator measures them: a point list in
// millimetres, and the answer to the bow-side question that goes with it.
struct ReferenceCloud {
  std::string hull;    // which one, for messages
  std::string points;  // the point list's text
  std::string bow;     // "1" bow on the left, "2" on the right
};

// Series 60 and DTMB 5415.
std::vector<ReferenceCloud> reference_clouds();

// The README's sample (examples/wigley.csv), and the whole Series 60 form,
// all 21 stations at 0.2 m a unit (6.3 m), its first and last rows the
// stern's and the stem's profiles.
ReferenceCloud sample_cloud();
ReferenceCloud whole_series60_cloud();

// A cloud through the converter: its offsets file.
std::string converted_offsets(const ReferenceCloud& cloud);

struct ReferencePlan {
  std::string hull;     // which one, for messages
  std::string offsets;  // the converter's offsets file
  std::string svg;      // hullplot's picture of it
};

// Series 60 and DTMB 5415.
std::vector<ReferencePlan> reference_plans();

}  // namespace hullplot
