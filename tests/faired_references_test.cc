// The published hulls faired: Series 60 and DTMB 5415, converted from their
// point lists as the operator converts them. Both tables are fair already
// (resampled from published lines), so a fair of them may move no point by
// more than a fraction of a millimetre and may leave nothing out: DTMB's keel
// rising 225 mm over its last two stations to the transom is the hull's
// shape, which a surface smoothed as for measuring noise cut off (17 points
// named outliers, Series 60 moved by up to 20 mm).

#include <gtest/gtest.h>

#include <cmath>

#include "hull/offsets_fixture.h"
#include "hullfair/surface.h"
#include "tests/testkit/reference_plans.h"

namespace {

TEST(FairedReferences, MoveNoPointOfAPublishedTableByMoreThanAFractionOfAMillimetre) {
  for (const hullplot::ReferenceCloud& cloud : hullplot::reference_clouds()) {
    const hull::Offsets off = hull::offsets_of("hull.OFF", hullplot::converted_offsets(cloud));
    const hullfair::Fair fair = hullfair::fair_surface(off, std::nullopt, 30);
    EXPECT_LE(fair.largest, 0.0005) << cloud.hull;
    EXPECT_LE(fair.rms, 0.0001) << cloud.hull;
    EXPECT_EQ(fair.tolerance, 0.002) << cloud.hull;
    for (size_t i = 0; i < fair.sections.size(); ++i) {
      EXPECT_NE(fair.sections[i].state, hullfair::SectionState::kOtherKnuckles) << cloud.hull << ", section " << i + 1;
      for (size_t j = 0; j < fair.sections[i].points.size(); ++j)
        EXPECT_NE(fair.sections[i].points[j].state, hullfair::PointState::kOutlier)
            << cloud.hull << ", section " << i + 1 << ", point " << j + 1;
    }
  }
}

}  // namespace
