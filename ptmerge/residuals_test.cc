#include <gtest/gtest.h>

#include <cmath>

#include "ptmerge/test_views.h"

namespace ptmerge {
namespace {

using testing::Aligner;
using testing::Point;
using testing::Points;
using testing::turned;

void measured_alignment(Aligner& al) {
  al.stages({FIND_SHIFT, SHIFT_VIEW_B, ANGLE_ABOUT_X, ROTATE_ABOUT_X, ANGLE_ABOUT_Z, ROTATE_ABOUT_Z, ANGLE_ABOUT_Y,
             ROTATE_ABOUT_Y});
}

// The report's lines after the five angles.
std::string report(Aligner& al) {
  std::string text = al.rt.screen().text();
  size_t at = text.find("測った");
  return at == std::string::npos ? "" : text.substr(at);
}

// A turn about one axis with the targets placed for it is undone by the
// measured turns: nothing is left at the targets but rounding.
TEST(Residuals, ZeroForAPureTurnAboutOneAxis) {
  const std::pair<int, Points> cases[] = {
      {0, {{1000, 200, 50}, {2500, 900, -600}, {3200, -300, 700}, {1800, 1100, 400}}},
      {2, {{1000, 200, 50}, {2500, 900, 50}, {3200, -300, 50}, {1800, 1100, 400}}},
      {1, {{1000, 200, 50}, {2500, 200, -600}, {3200, 200, 700}, {1800, 200, 400}}},
  };
  for (const auto& [axis, a] : cases) {
    SCOPED_TRACE(axis);
    Aligner al(a, turned(a, axis, 0.2, a[0], {-75, 310, 12.5f}));
    measured_alignment(al);
    al.stages({SHOW_RESIDUALS});
    for (float d : al.s.RES_D) EXPECT_LT(d, 1e-3f);
    EXPECT_LT(al.s.RES_RMS, 1e-3f);
    EXPECT_EQ(report(al).substr(0, report(al).find('\n')),
              "測った回転角で重ねたときの基準点のずれ (ビューファイルの単位)");
  }
}

// The same measurement in double, written out step by step: the turn
// angles from the targets' projections, each undone about view A's target 0.
std::array<double, 4> expected_gaps(const Points& a, const Points& b) {
  using V = std::array<double, 3>;
  V av[4], bv[4];
  for (int k = 0; k < 4; ++k) {
    av[k] = {a[k].x, a[k].y, a[k].z};
    bv[k] = {double(b[k].x) - b[0].x + a[0].x, double(b[k].y) - b[0].y + a[0].y, double(b[k].z) - b[0].z + a[0].z};
  }
  auto angle = [&](int k, int p, int q) {
    double ap = av[k][p] - av[0][p], aq = av[k][q] - av[0][q];
    double bp = bv[k][p] - av[0][p], bq = bv[k][q] - av[0][q];
    return std::asin((ap * bq - aq * bp) / (std::hypot(ap, aq) * std::hypot(bp, bq)));
  };
  auto undo = [&](int p, int q, double theta) {
    for (int k = 1; k < 4; ++k) {
      double dp = bv[k][p] - av[0][p], dq = bv[k][q] - av[0][q];
      bv[k][p] = av[0][p] + std::cos(theta) * dp + std::sin(theta) * dq;
      bv[k][q] = av[0][q] - std::sin(theta) * dp + std::cos(theta) * dq;
    }
  };
  undo(1, 2, (angle(1, 1, 2) + angle(2, 1, 2)) / 2);
  undo(0, 1, angle(3, 0, 1));
  undo(2, 0, angle(3, 2, 0));
  std::array<double, 4> gaps;
  for (int k = 0; k < 4; ++k)
    gaps[k] = std::hypot(bv[k][0] - av[k][0], bv[k][1] - av[k][1], bv[k][2] - av[k][2]);
  return gaps;
}

TEST(Residuals, ACompoundTurnLeavesTheGapsTheMeasuredTurnsPredict) {
  Points a = {{1000, 200, 50}, {2500, 900, -600}, {3200, -300, 700}, {1800, 1100, 400}, {2000, 0, 0}};
  // Turned about Y, then Z, then X: the order in which the stages undo it.
  Point o = a[0];
  Points b = turned(turned(turned(a, 1, 0.04, o), 2, -0.03, o), 0, 0.05, o, {400, -20, 35});
  Aligner al(a, b);
  measured_alignment(al);
  std::vector<float> before(al.s.X3D_B.begin(), al.s.X3D_B.end());
  al.stages({SHOW_RESIDUALS});
  std::array<double, 4> want = expected_gaps(a, b);
  double sum = 0;
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(al.s.RES_D[k], want[k], 2e-3) << k;
    sum += want[k] * want[k];
  }
  EXPECT_EQ(want[0], 0.0);
  EXPECT_GT(want[3], 5.0);  // the turns are not recovered: a real gap is shown
  EXPECT_NEAR(al.s.RES_RMS, std::sqrt(sum / 4), 2e-3);
  std::string lines = report(al);
  EXPECT_NE(lines.find("\n基準点 3       : " + rt::number_text(al.s.RES_D[3]) + "\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("\n二乗平均平方根 : " + rt::number_text(al.s.RES_RMS) + "\n"), std::string::npos) << lines;
  // The report moves no point.
  EXPECT_EQ(std::vector<float>(al.s.X3D_B.begin(), al.s.X3D_B.end()), before);
}

}  // namespace
}  // namespace ptmerge
