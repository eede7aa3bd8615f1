#include "hullfair/combs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hullfair {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Points on a circle of radius r about (cu, cv), at the angles given in
// degrees: anticlockwise where they rise.
std::vector<Pt> arc(double cu, double cv, double r, const std::vector<double>& degrees) {
  std::vector<Pt> out;
  for (double d : degrees) out.push_back({cu + r * std::cos(d * kPi / 180), cv + r * std::sin(d * kPi / 180)});
  return out;
}

double length(const Tooth& t) { return std::sqrt((t.tip.u - t.root.u) * (t.tip.u - t.root.u) + (t.tip.v - t.root.v) * (t.tip.v - t.root.v)); }

TEST(Combs, ACirclesTeethAreOneLengthAndPointAwayFromItsCentreWhateverTheSpacing) {
  const struct {
    const char* what;
    std::vector<double> degrees;
    double radius, curvature;
  } cases[] = {
      {"even, anticlockwise", {0, 10, 20, 30, 40, 50, 60}, 2, 0.5},
      {"uneven, anticlockwise", {0, 3, 17, 20, 41, 44, 90}, 0.25, 4},
      {"clockwise", {90, 70, 50, 30, 10, -10}, 0.5, -2},
  };
  for (const auto& c : cases) {
    const std::vector<Pt> line = arc(1, -1, c.radius, c.degrees);
    const std::vector<Tooth> teeth = comb(line, 0.1, 10);
    ASSERT_EQ(teeth.size(), line.size() - 2) << c.what;
    for (size_t j = 0; j < teeth.size(); ++j) {
      const Tooth& t = teeth[j];
      EXPECT_NEAR(t.curvature, c.curvature, 1e-9) << c.what << " " << j;
      EXPECT_NEAR(length(t), 0.1 * std::fabs(c.curvature), 1e-9) << c.what << " " << j;
      EXPECT_FALSE(t.clipped);
      // Outward: the tip as far again from the centre as the radius and the tooth.
      EXPECT_NEAR(std::hypot(t.tip.u - 1, t.tip.v + 1), c.radius + length(t), 1e-3 * length(t)) << c.what << " " << j;
      EXPECT_EQ(t.root.u, line[j + 1].u);
      EXPECT_EQ(t.root.v, line[j + 1].v);
    }
  }
}

TEST(Combs, AStraightLineAndMetPointsHaveNoTeeth) {
  const std::vector<std::vector<Pt>> lines = {
      {{0, 0}, {1, 0.5}, {3, 1.5}, {3.5, 1.75}},  // straight, uneven
      {{0, 0}, {1, 1}, {1, 1}, {2, 2.5}},          // two points met
      {{0, 0}, {0, 0}, {0, 0}},                    // one point thrice
  };
  for (const std::vector<Pt>& line : lines)
    for (const Tooth& t : comb(line, 5, 10)) {
      EXPECT_EQ(t.curvature, 0);
      EXPECT_EQ(length(t), 0);
    }
}

TEST(Combs, TeethChangeSidesAtAnInflectionAndStopAtTheLongest) {
  // A cubic's S: turning right left of 0, left right of it.
  std::vector<Pt> s;
  for (int k = -5; k <= 5; ++k) s.push_back({k * 0.2, std::pow(k * 0.2, 3)});
  const std::vector<Tooth> teeth = comb(s, 0.05, 0.03);
  for (const Tooth& t : teeth) {
    if (t.root.u < -1e-9) {
      EXPECT_LT(t.curvature, 0) << t.root.u;
      EXPECT_GT(t.tip.v, t.root.v) << t.root.u;  // away from a centre below
    } else if (t.root.u > 1e-9) {
      EXPECT_GT(t.curvature, 0) << t.root.u;
      EXPECT_LT(t.tip.v, t.root.v) << t.root.u;
    }
    EXPECT_LE(length(t), 0.03 + 1e-12);
    EXPECT_EQ(t.clipped, 0.05 * std::fabs(t.curvature) > 0.03) << t.root.u;
  }
  int clipped = 0;
  for (const Tooth& t : teeth) clipped += t.clipped;
  EXPECT_GT(clipped, 0);
  EXPECT_LT(clipped, int(teeth.size()) - 1);
}

}  // namespace
}  // namespace hullfair
