#pragma once
// The hull's outline as its measured sections give it: the keel line
// through each section's lowest point, the sheer line through each
// section's highest point (its height in the profile, its half-breadth the
// deck edge in the plan), and at each end what closes the hull there: a
// stem or stern profile on the centreline, a transom, or nothing measured.
// The lines drawing closes its waterlines and buttocks on this outline and
// draws the transom; hullstat ends its waterlines at a transom by the same
// rule (ends_at_transom).
//
// Heights are measured from the base, the lowest point of all the sections
// (the keel, as hullstat measures draughts); half-breadths from the
// centreline; positions along the length from station 0 (station_x). All
// lengths are metres. The file's stations run from one end to the other,
// but which end is the bow it does not say, so the ends are named by their
// stations: `low` at the smallest station value, `high` at the largest.

#include <cstddef>
#include <optional>
#include <vector>

#include "hull/offsets_file.h"

namespace hull {

// One section at one waterline, as the transom rule takes it.
struct Station {
  double x = 0;        // m from station 0
  double bottom = 0;   // the height of its lowest point, measured as the waterline's level is
  double breadth = 0;  // its waterline breadth, both sides
  bool wet = false;    // some point lies below the waterline
};

// Where the waterline at `level`, in the water at the section `wet` and
// clear of the water at its neighbour `dry` along the length, meets the
// hull between them: where the line through the two sections' lowest
// points rises through the level (the keel, or an end's profile).
double closing_x(const Station& wet, const Station& dry, double level);

// The transom rule: the waterline at `level` ends at `wet` itself, cut
// square across at a transom, when the bottom rises from `wet` to `dry`
// more steeply than it runs (the section beyond stands higher above it than
// it lies beyond it) and the waterline would close on the way more bluntly
// than a right angle (closing_x lies nearer to `wet` than its half-breadth).
// Otherwise it closes at closing_x. A counter rising gently is no transom.
bool ends_at_transom(const Station& wet, const Station& dry, double level);

// Whether a section is a run of points on the centreline, a stem or stern
// profile measured on its own: its largest half-breadth is at most
// kOnCentreline of its height range (so that a millimetre of noise on a
// stem 2.6 m high leaves it a profile). A section without points is none.
inline constexpr double kOnCentreline = 0.01;
bool on_centreline(const Section& sec);

// A point of the keel or the sheer line.
struct EdgePoint {
  size_t section = 0;    // its place in the offsets file, from 0
  double x = 0;          // m from station 0
  float height = 0;      // above the base
  float half_breadth = 0;
};

// A point of an end's profile on the centreline.
struct ProfilePoint {
  double x = 0;
  float height = 0;
};

enum class EndShape {
  // Closed by a profile on the centreline: the sections at this end (one or
  // more in a row) lie on the centreline.
  kProfile,
  // Cut square across by a transom: the end section has breadth and its
  // lowest point stands above the base by more than kTransomRise of the
  // depth, the keel having risen to it. Where nothing lies beyond the end
  // section, the transom rule's waterline ends there at every level the
  // section is wet; that the keel rose to it tells a transom from an end
  // left unmeasured.
  kTransom,
  // Not measured: the end section has breadth down to the base, and what
  // closes the hull beyond it is not in the file. Nothing is invented for
  // it; the drawing says so.
  kOpen,
  // No section with points.
  kNone,
};
inline constexpr double kTransomRise = 0.05;

struct End {
  EndShape shape = EndShape::kNone;
  // The end section: its place in the offsets file, and along the length.
  size_t section = 0;
  double x = 0;
  // kProfile: every point of the centreline sections at this end, by
  // rising height (the points of one height from the inside out), from the
  // forefoot or the heel up to the stem or stern head. kTransom and kOpen:
  // the end section's lowest and highest points, where the keel and sheer
  // lines end (a transom's edge in the profile).
  std::vector<ProfilePoint> profile;
  // The centreline sections of a kProfile end, in file order.
  std::vector<size_t> profile_sections;
  // kTransom: its shape as the body plan shows it, one side in girth order
  // from its lowest point: the end section's points (half-breadth, height).
  std::vector<EdgePoint> transom;
};

struct Outline {
  double base = 0;   // the height in the file of the lowest point of all the sections
  float depth = 0;   // the highest point above the base
  // The sections with breadth (not on the centreline) and with points,
  // along the length (stable, by rising station value), their lowest point
  // (the first in girth order of equal heights) and highest (the last):
  // the keel and sheer lines between the ends' profiles.
  std::vector<EdgePoint> keel, sheer;
  End low, high;  // at the smallest station value, and at the largest
};

Outline outline_of(const Offsets& off);

// Where the profile of a kProfile end reaches `height`: its place along the
// length, by linear interpolation between its points by rising height (the
// last of several at that height); none outside its heights, or for another
// shape of end.
std::optional<double> profile_x_at(const End& end, float height);

}  // namespace hull
