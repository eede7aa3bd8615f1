#include "hullplot/lines_dxf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "hull/offsets_fixture.h"
#include "hullplot/lines_hull_fixture.h"
#include "runtime/testkit/testing.h"
#include "tests/testkit/reference_plans.h"

namespace hullplot {
namespace {

// The x of every point (group code 10) of each entity on `layer`, in the
// file's order.
std::vector<std::vector<double>> xs_on(const std::string& dxf, const std::string& layer) {
  const std::vector<std::string> tags = rt::lines_of(dxf);
  std::vector<std::vector<double>> out;
  bool on = false;
  for (size_t i = 0; i + 1 < tags.size(); i += 2) {
    const std::string& code = tags[i];
    const std::string& value = tags[i + 1];
    if (code == "0") on = false;
    if (code == "8") {
      on = value == layer;
      if (on) out.emplace_back();
    }
    if (on && code == "10") out.back().push_back(std::stod(value));
  }
  return out;
}

// The body plan as a lines plan draws it: each section from station 5 on
// to the right of the centreline, each below 5 mirrored to its left, its
// keel on the centreline.
TEST(LinesDxf, TheBodyPlanPutsStationsFromFiveOnRightOfTheCentrelineAndTheRestLeft) {
  const hull::Offsets off = lines_hull(11, 9);
  const std::string dxf = lines_dxf(off, lines_of(off, levels_of(off, {}, "hull.OFF")), "hull.OFF");
  const std::vector<std::vector<double>> sections = xs_on(dxf, "STATIONS");
  ASSERT_EQ(sections.size(), off.sections.size());
  const double centreline = sections[0].front();
  int right = 0, left = 0;
  for (size_t i = 0; i < sections.size(); ++i) {
    const float station = off.sections[i].CSD;
    SCOPED_TRACE(station);
    ASSERT_EQ(sections[i].size(), off.sections[i].Y3D.size());
    EXPECT_NEAR(sections[i].front(), centreline, 1e-6);  // the keel
    for (size_t j = 1; j < sections[i].size(); ++j) {
      if (off.sections[i].Z3D[j] == 0) continue;  // an end on the centreline
      if (station >= 5) {
        EXPECT_GT(sections[i][j], centreline) << j;
        ++right;
      } else {
        EXPECT_LT(sections[i][j], centreline) << j;
        ++left;
      }
    }
  }
  EXPECT_GT(right, 20);
  EXPECT_GT(left, 20);
}

// DTMB 5415's transom as the lines drawing has it: upright in the profile and
// square across the plan at its section, and its shape in the body plan from
// the centreline round its points to the centreline.
TEST(LinesDxf, ATransomIsDrawnInAllThreeViews) {
  const hull::Offsets off = hull::offsets_of("hull.OFF", reference_plans().at(1).offsets);
  const Lines lines = lines_of(off, levels_of(off, {}, "hull.OFF"));
  const hull::End& transom = lines.outline.high;
  ASSERT_EQ(transom.shape, hull::EndShape::kTransom);
  ASSERT_EQ(lines.outline.low.shape, hull::EndShape::kOpen);
  const std::vector<std::vector<double>> outline = xs_on(lines_dxf(off, lines, "hull.OFF"), "OUTLINE");
  ASSERT_EQ(outline.size(), 6u);  // keel, sheer and deck edge, then the transom in each view
  EXPECT_NEAR(outline[3].at(0), transom.x * 1000, 1e-3);  // as the file writes it, to 1e-4 mm
  EXPECT_NEAR(outline[4].at(0), transom.x * 1000, 1e-3);
  ASSERT_EQ(outline[5].size(), transom.transom.size() + 2);
  EXPECT_EQ(outline[5].front(), outline[5].back());
  double widest = 0;
  for (double x : outline[5]) widest = std::max(widest, std::abs(x - outline[5].front()));
  EXPECT_NEAR(widest, 279, 1);  // its half-breadth at the deck, mm
}

}  // namespace
}  // namespace hullplot
