#pragma once
// The exact cut of a mesh's triangles by the station planes, and the hull's
// outline taken from each cut. Coordinates are in the project's frame, in
// metres: X along the length, Y up, Z across towards the side written.

#include <cstddef>
#include <vector>

namespace hullslice {

struct Point {
  float Y = 0, Z = 0;
  bool operator==(const Point&) const = default;
};

// A run of points where the cut's segments join end to end.
struct Chain {
  std::vector<Point> points;
  bool closed = false;  // its last point joins its first
};

// One station plane's cut.
struct Cut {
  std::vector<Chain> chains;
  int repeated = 0;  // segments cut twice from one place: repeated triangles
};

struct Cuts {
  std::vector<Cut> at;  // one for each X asked for, in the order asked
  int degenerate = 0;   // triangles without area, not cut
};

// `T` holds nine numbers a triangle (X, Y, Z of each corner). A corner on a
// plane counts as lying on the side of it away from `middle` (the middle of
// the length), so every crossing edge has one corner on each side, the two
// triangles of an edge cut it at the same point, and a plane through an end
// of the mesh cuts the end as seen from inside. Linear in the triangles and
// the segments cut.
Cuts cut_triangles(const std::vector<float>& T, const std::vector<float>& X, float middle);

// A gap of the hull's outline bridged straight: where it starts and its size.
struct Bridge {
  float Y = 0, Z = 0;
  float size = 0;
};

// The hull's outline at one station.
struct Outline {
  // The side's half, from its lowest point on the centre plane (Z = 0) up to
  // its highest point, in girth order.
  std::vector<Point> side;
  // The other side's, mirrored (Z ≥ 0), for the comparison of the two.
  std::vector<Point> other;
  std::vector<Bridge> bridges;
  bool mirrored = false;  // the side had no part: the other side's half is taken
  // The chains that are not the hull's (a keel, a rudder, a detached bulb).
  int others = 0;
  float others_width = 0, others_height = 0;  // the largest of them
};

// The hull's chain is the widest; gaps of the outline up to `bridge_limit`
// are bridged straight.
Outline hull_outline(const Cut& cut, float bridge_limit);

// The points less those within `tolerance` of the line their kept
// neighbours make (Douglas and Peucker): a flat side's many cut points
// become its two ends. The ends stay.
std::vector<Point> thin(const std::vector<Point>& points, double tolerance);

// The largest difference of half-breadths between the two halves at one
// height, and that height; 0 when either has fewer than two points.
struct Difference {
  double size = 0;
  double height = 0;
};
Difference side_difference(const std::vector<Point>& a, const std::vector<Point>& b);

}  // namespace hullslice
