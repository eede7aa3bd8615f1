#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hullsect/stages.h"
#include "hullsect/test_support.h"

namespace hullsect {
namespace {

TEST(TransformFrame, ZeroParametersLeaveEveryCoordinateAsItWas) {
  const std::vector<Point> points = {
      {0.1255f, -0.25f, 0},
      {3.4e35f, -3.4e35f, 1e-38f},
      {std::numeric_limits<float>::denorm_min(), 7.0000005f, -123.456f},
      {1, 2, 3},
  };
  Harness h;
  h.points(points);
  // Whatever they held, the stage sets its six parameters to zero first.
  h.s.FAI = h.s.SITA = h.s.PSAI = 0.5f;
  h.s.XG = h.s.YG = h.s.ZG = 1;
  TRANSFORM_FRAME(h.s, h.rt);
  EXPECT_EQ(h.points(), points);
  for (float p : {h.s.FAI, h.s.SITA, h.s.PSAI, h.s.XG, h.s.YG, h.s.ZG}) EXPECT_EQ(p, 0);
  EXPECT_EQ(h.rt.screen().text(), "");
}

TEST(TransformFrame, EmptyListLeavesPointOneAtZero) {
  Harness h;
  TRANSFORM_FRAME(h.s, h.rt);
  EXPECT_EQ(h.s.X3D[1], 0);
  EXPECT_EQ(h.s.Y3D[1], 0);
  EXPECT_EQ(h.s.Z3D[1], 0);
  EXPECT_TRUE(h.disk.files.empty());
}

}  // namespace
}  // namespace hullsect
