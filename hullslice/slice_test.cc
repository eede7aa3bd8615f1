// The cut of the triangles and the outline taken from it, on shapes whose
// sections are known exactly.

#include "hullslice/slice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "hullslice/mesh_fixture.h"
#include "runtime/testkit/testing.h"

namespace hullslice {
namespace {

// The fixture's meshes are in the project's frame already when y is taken
// across and z up: X, Y (up), Z (across) in that order.
fixture::Soup framed(const fixture::Soup& t) {
  fixture::Soup out(t.size());
  for (std::size_t i = 0; i < t.size(); i += 3) {
    out[i] = t[i];
    out[i + 1] = t[i + 2];
    out[i + 2] = t[i + 1];
  }
  return out;
}

Outline outline_at(const fixture::Soup& t, float x) {
  const Cuts cuts = cut_triangles(framed(t), {x}, 2);
  return hull_outline(cuts.at[0], 1.0f);
}

std::vector<Point> section(const fixture::Soup& t, float x) { return thin(outline_at(t, x).side, 1e-6); }

const std::vector<Point> kBoxHalf = {{0, 0}, {0, 0.5f}, {0.75f, 0.5f}};

TEST(Slice, ABoxAtAnyResolutionGivesItsBottomAndSide) {
  for (int n : {1, 2, 3, 7, 16})
    for (float x : {0.1f, 1.0f, 2.0f, 3.99f}) {
      const Outline o = outline_at(fixture::box(4, 1, 0.75f, n), x);
      EXPECT_EQ(thin(o.side, 1e-6), kBoxHalf) << n << " parts at x " << x;
      EXPECT_EQ(thin(o.other, 1e-6), kBoxHalf);
      EXPECT_EQ(o.others, 0);
      EXPECT_TRUE(o.bridges.empty());
    }
}

TEST(Slice, APlaneThroughCornersCutsThemOnce) {
  // x = 2 runs through the corners of a box cut in two along its length.
  const Cuts cuts = cut_triangles(framed(fixture::box(4, 1, 0.75f, 2)), {2.0f}, 2);
  ASSERT_EQ(cuts.at[0].chains.size(), 1u);
  EXPECT_TRUE(cuts.at[0].chains[0].closed);
  EXPECT_EQ(thin(hull_outline(cuts.at[0], 1).side, 1e-6), kBoxHalf);
}

TEST(Slice, ACylinderAtAnyResolutionGivesPointsOnItsCircle) {
  for (int around : {8, 24, 96})
    for (int along : {1, 3, 10}) {
      const std::vector<Point> half = section(fixture::cylinder(3, 0.5f, around, along), 1.3f);
      // Its facets' corners, from the bottom round to the top: the half of
      // the polygon the mesh is.
      ASSERT_EQ(half.size(), std::size_t(around / 2 + 1)) << around << " round, " << along << " along";
      EXPECT_EQ(half.front(), (Point{0, 0}));
      for (const Point& p : half) EXPECT_NEAR(std::sqrt(double(p.Z) * p.Z + (p.Y - 0.5) * (p.Y - 0.5)), 0.5, 1e-7);
      EXPECT_NEAR(half.back().Y, 1.0, 1e-7);
    }
}

TEST(Slice, AnOpenShellGivesTheSameHalf) {
  EXPECT_EQ(section(fixture::box(4, 1, 0.75f, 3, false), 1.1f), kBoxHalf);
}

TEST(Slice, OneSideOnlyIsTakenAndOnlyTheOtherSideMirrored) {
  // The starboard half of the box: bottom and side from y = 0 outwards.
  fixture::Soup half;
  const float c[6][3] = {{0, 0, 0}, {4, 0, 0}, {0, 0.5f, 0}, {0, 0.5f, 0.75f}, {4, 0.5f, 0}, {4, 0, 0.75f}};
  fixture::face(half, c[0], c[1], c[2], 4, 2);  // bottom
  fixture::face(half, c[2], c[4], c[3], 4, 2);  // side
  Outline o = outline_at(half, 1.5f);
  EXPECT_EQ(thin(o.side, 1e-6), kBoxHalf);
  EXPECT_TRUE(o.other.empty());
  EXPECT_FALSE(o.mirrored);
  for (std::size_t i = 1; i < half.size(); i += 3) half[i] = -half[i];  // to port
  o = outline_at(half, 1.5f);
  EXPECT_TRUE(o.mirrored);
  EXPECT_EQ(thin(o.side, 1e-6), kBoxHalf);
}

TEST(Slice, ASeparateLoopIsNamedAndTheHullsOutlineTaken) {
  fixture::Soup t = fixture::box(4, 1, 0.75f, 3);
  // A fin keel below it, apart, and a bulb touching its bottom.
  fixture::Soup keel = fixture::box(1, 0.1f, 0.3f, 2);
  for (std::size_t i = 0; i < keel.size(); i += 3) keel[i] += 1.5f, keel[i + 2] -= 0.4f;
  t.insert(t.end(), keel.begin(), keel.end());
  const Outline o = outline_at(t, 2.0f);
  EXPECT_EQ(thin(o.side, 1e-6), kBoxHalf);
  EXPECT_EQ(o.others, 1);
  EXPECT_FLOAT_EQ(o.others_width, 0.1f);
  EXPECT_FLOAT_EQ(o.others_height, 0.3f);
}

TEST(Slice, AHoleInTheSideIsBridgedStraightAndNamed) {
  fixture::Soup t = fixture::box(4, 1, 0.75f, 1);
  fixture::Soup side;
  const float c[4][3] = {{0, 0.5f, 0}, {4, 0.5f, 0}, {0, 0.5f, 0.75f}};
  fixture::face(side, c[0], c[1], c[2], 4, 6);
  // The box's own starboard side (triangles 7 and 8) out, a side with a
  // hole in: two of its rows of cells are missing between x 1 and 2.
  t.erase(t.begin() + 6 * 9, t.begin() + 8 * 9);
  fixture::Soup holed;
  for (std::size_t i = 0; i < side.size(); i += 9) {
    const double x = (side[i] + side[i + 3] + side[i + 6]) / 3.0, z = (side[i + 2] + side[i + 5] + side[i + 8]) / 3.0;
    if (x > 1 && x < 2 && z > 0.25 && z < 0.5) continue;
    holed.insert(holed.end(), side.begin() + std::ptrdiff_t(i), side.begin() + std::ptrdiff_t(i + 9));
  }
  t.insert(t.end(), holed.begin(), holed.end());
  const Outline o = outline_at(t, 1.5f);
  EXPECT_EQ(thin(o.side, 1e-6), kBoxHalf);
  ASSERT_EQ(o.bridges.size(), 1u);
  EXPECT_FLOAT_EQ(o.bridges[0].size, 0.25f);
  EXPECT_FLOAT_EQ(o.bridges[0].Z, 0.5f);
}

TEST(Slice, RepeatedAndDegenerateTrianglesAreSkipped) {
  fixture::Soup t = fixture::box(4, 1, 0.75f, 2);
  const fixture::Soup once = t;
  t.insert(t.end(), once.begin(), once.begin() + 5 * 9);  // bottom triangles again
  const float a[3] = {1, 0, 0}, b[3] = {3, 0, 0}, c[3] = {2, 0, 0};
  fixture::triangle(t, a, b, c);  // on one line
  fixture::triangle(t, a, b, b);  // two corners alike
  const Cuts cuts = cut_triangles(framed(t), {1.5f}, 2);
  EXPECT_EQ(cuts.degenerate, 2);
  EXPECT_GT(cuts.at[0].repeated, 0);
  EXPECT_EQ(thin(hull_outline(cuts.at[0], 1).side, 1e-6), kBoxHalf);
}

TEST(Slice, ThePlanesOfTheEndsCutTheEndsAsSeenFromInsideAndNoneBeyond) {
  const Cuts cuts = cut_triangles(framed(fixture::box(4, 1, 0.75f, 2)), {0.0f, 4.0f, -0.5f, 4.5f}, 2);
  EXPECT_EQ(thin(hull_outline(cuts.at[0], 1).side, 1e-6), kBoxHalf);
  EXPECT_EQ(thin(hull_outline(cuts.at[1], 1).side, 1e-6), kBoxHalf);
  EXPECT_TRUE(cuts.at[2].chains.empty());
  EXPECT_TRUE(cuts.at[3].chains.empty());
}

TEST(Slice, TheSidesCompared) {
  const std::vector<Point> a = {{0, 0}, {0, 0.5f}, {1, 0.5f}}, b = {{0, 0}, {0, 0.4f}, {1, 0.6f}};
  const Difference d = side_difference(a, b);
  EXPECT_NEAR(d.size, 0.1, 1e-6);
  EXPECT_EQ(side_difference(a, a).size, 0);
}

}  // namespace
}  // namespace hullslice

namespace hullslice {
namespace {

// A mesh of a published hull's grid: each pair of neighbouring stations
// joined by two triangles between neighbouring girth points, on both sides.
struct GridMesh {
  std::vector<std::vector<double>> x, y, z;  // station by girth point: along, half-breadth, height
  fixture::Soup framed;                      // X from the aft end, Y the height, Z across
  double x_min = 0;
};

GridMesh grid_mesh(const std::string& folder, const std::string& prefix) {
  GridMesh g;
  g.x = rt::number_rows(folder + "/" + prefix + "x.dat");
  g.y = rt::number_rows(folder + "/" + prefix + "y.dat");
  g.z = rt::number_rows(folder + "/" + prefix + "z.dat");
  g.x_min = g.x[0][0];
  for (const auto& row : g.x)
    for (double v : row) g.x_min = std::min(g.x_min, double(float(v)));
  const auto corner = [&](std::size_t i, std::size_t j, float side, float out[3]) {
    out[0] = float(double(float(g.x[i][j])) - g.x_min);
    out[1] = float(g.z[i][j]);
    out[2] = side * float(g.y[i][j]) + 0.0f;
  };
  for (float side : {1.0f, -1.0f})
    for (std::size_t i = 0; i + 1 < g.x.size(); ++i)
      for (std::size_t j = 0; j + 1 < g.x[i].size(); ++j) {
        float a[3], b[3], c[3], d[3];
        corner(i, j, side, a), corner(i + 1, j, side, b), corner(i + 1, j + 1, side, c), corner(i, j + 1, side, d);
        fixture::triangle(g.framed, a, b, c);
        fixture::triangle(g.framed, a, c, d);
      }
  return g;
}

TEST(Slice, AMeshOfDtmb5415sGridGivesBackItsSections) {
  const GridMesh g = grid_mesh(REFERENCE_DIR "/dtmb5415", "main_offsets_");
  int rows = 0;
  for (std::size_t i = 1; i + 1 < g.x.size(); ++i) {
    // Stations at one x along their girth: the plane runs through them all.
    const float x = float(double(float(g.x[i][0])) - g.x_min);
    bool one_x = true;
    for (double v : g.x[i]) one_x = one_x && float(double(float(v)) - g.x_min) == x;
    if (!one_x) continue;
    ++rows;
    // Every plane fore of a middle at 0: corners on it count as fore.
    const Cuts cuts = cut_triangles(g.framed, {x}, 0);
    const Outline o = hull_outline(cuts.at[0], 1.0f);
    std::vector<Point> grid;
    for (std::size_t j = 0; j < g.x[i].size(); ++j) {
      const Point p{float(g.z[i][j]), float(g.y[i][j])};
      if (grid.empty() || !(grid.back() == p)) grid.push_back(p);
    }
    EXPECT_EQ(o.side, grid) << "station " << i;
    EXPECT_EQ(o.other, grid) << "station " << i;
    EXPECT_EQ(o.others, 0);
  }
  EXPECT_GE(rows, 10);
}

}  // namespace
}  // namespace hullslice
