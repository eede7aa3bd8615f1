#include "hullplot/fair_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace hullplot {
namespace {

Point at(const Bezier& b, double t) {
  const double u = 1 - t;
  const double a = u * u * u, c = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
  return {a * b.from.x + c * b.c1.x + d * b.c2.x + e * b.to.x, a * b.from.y + c * b.c1.y + d * b.c2.y + e * b.to.y};
}

// Runs of crossings a lines drawing meets: a fair waterline, a flat that
// ends at a knuckle, a step (a chine line jumping between two stations), a
// lone spike, crossings spaced unevenly, and measured ones with noise.
std::vector<std::pair<const char*, std::vector<Point>>> shapes() {
  std::vector<Point> noisy;
  std::mt19937 rng(22);
  std::uniform_real_distribution<double> noise(-0.3, 0.3);
  for (int i = 0; i < 40; ++i) noisy.push_back({i * 2.5 + noise(rng) * 0.5, 20 * std::sin(i / 6.0) + noise(rng)});
  std::sort(noisy.begin(), noisy.end(), [](Point a, Point b) { return a.x < b.x; });
  return {
      {"fair", {{0, 0}, {10, 30}, {20, 45}, {30, 50}, {40, 45}, {50, 30}, {60, 0}}},
      {"flat then knuckle", {{0, 10}, {10, 10}, {20, 10}, {30, 25}, {40, 60}}},
      {"step", {{0, 0}, {10, 0}, {20, 0}, {21, 40}, {30, 40}, {40, 40}}},
      {"spike", {{0, 5}, {10, 5}, {20, 50}, {30, 5}, {40, 5}}},
      {"uneven", {{0, 0}, {0.5, 3}, {20, 4}, {20.2, 30}, {60, 31}}},
      {"measured", noisy},
  };
}

TEST(FairCurve, PassesThroughEveryCrossingWithoutABreakInSlope) {
  for (const auto& [name, points] : shapes()) {
    SCOPED_TRACE(name);
    const std::vector<Bezier> pieces = fair_curve(points);
    ASSERT_EQ(pieces.size(), points.size() - 1);
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].from.x, points[i].x);
      EXPECT_EQ(pieces[i].from.y, points[i].y);
      EXPECT_EQ(pieces[i].to.x, points[i + 1].x);
      EXPECT_EQ(pieces[i].to.y, points[i + 1].y);
      // x runs evenly along each piece: it is a graph over x.
      EXPECT_NEAR(pieces[i].c1.x - pieces[i].from.x, (pieces[i].to.x - pieces[i].from.x) / 3, 1e-9);
      EXPECT_NEAR(pieces[i].to.x - pieces[i].c2.x, (pieces[i].to.x - pieces[i].from.x) / 3, 1e-9);
      if (i + 1 == pieces.size()) continue;
      // The same slope leaving a crossing as arriving at it.
      const Bezier &a = pieces[i], &b = pieces[i + 1];
      const double in = (a.to.y - a.c2.y) / (a.to.x - a.c2.x), out = (b.c1.y - b.from.y) / (b.c1.x - b.from.x);
      EXPECT_NEAR(in, out, 1e-9 * (1 + std::abs(in))) << "at crossing " << i + 1;
    }
  }
}

// Between two crossings the curve keeps within their heights and rises or
// falls as they do: no bulge past a crossing, no wave on a flat.
TEST(FairCurve, NeverOvershootsItsCrossings) {
  for (const auto& [name, points] : shapes()) {
    SCOPED_TRACE(name);
    const std::vector<Bezier> pieces = fair_curve(points);
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Bezier& b = pieces[i];
      const double lo = std::min(b.from.y, b.to.y), hi = std::max(b.from.y, b.to.y);
      double last = b.from.y;
      for (int k = 1; k <= 64; ++k) {
        const Point p = at(b, k / 64.0);
        EXPECT_GE(p.y, lo - 1e-9) << "piece " << i << " t " << k / 64.0;
        EXPECT_LE(p.y, hi + 1e-9) << "piece " << i << " t " << k / 64.0;
        if (b.to.y >= b.from.y) {
          EXPECT_GE(p.y, last - 1e-9) << "piece " << i;
        } else {
          EXPECT_LE(p.y, last + 1e-9) << "piece " << i;
        }
        last = p.y;
      }
    }
  }
}

// An end's slope is the parabola's through the first three crossings, held
// to twice the first chord's where the parabola is steeper, and turned to 0
// where it runs against the chord: the end piece stays within its heights.
TEST(FairCurve, AnEndSlopeIsHeldToTwiceItsChordAndToZeroAgainstIt) {
  const struct {
    const char* what;
    std::vector<Point> points;
    double first, last;  // the slopes at the ends
  } cases[] = {
      {"the parabola's where it is mild", {{0, 0}, {1, 1}, {2, 1.5}, {3, 1.5}, {4, 1}, {5, 0}}, 1.25, -1.25},
      {"twice the chord where the parabola is steeper", {{0, 0}, {1, 1}, {2, -5}, {3, -5}, {4, 1}, {5, 0}}, 2, -2},
      {"none against the chord", {{0, 0}, {1, 1}, {2, 5}, {3, 5}, {4, 1}, {5, 0}}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Bezier> pieces = fair_curve(c.points);
    ASSERT_EQ(pieces.size(), c.points.size() - 1);
    const Bezier &first = pieces.front(), &last = pieces.back();
    EXPECT_NEAR((first.c1.y - first.from.y) / (first.c1.x - first.from.x), c.first, 1e-12);
    EXPECT_NEAR((last.to.y - last.c2.y) / (last.to.x - last.c2.x), c.last, 1e-12);
  }
}

TEST(FairCurve, StraightCrossingsGiveAStraightLine) {
  const std::vector<Point> points = {{0, 1}, {3, 2.5}, {10, 6}, {11, 6.5}};
  for (const Bezier& b : fair_curve(points))
    for (Point c : {b.c1, b.c2}) EXPECT_NEAR(c.y, 1 + 0.5 * c.x, 1e-12);
}

TEST(FairCurve, TwoCrossingsMakeOneStraightPieceAndOneMakesNone) {
  EXPECT_TRUE(fair_curve(std::vector<Point>{}).empty());
  EXPECT_TRUE(fair_curve(std::vector<Point>{{1, 2}}).empty());
  const std::vector<Bezier> one = fair_curve(std::vector<Point>{{0, 0}, {30, 12}});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(path_data(one), "M 0 0 C 10 4 20 8 30 12");
}

}  // namespace
}  // namespace hullplot
