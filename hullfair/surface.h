#pragma once
// The fair surface through all the measured sections: one smooth surface
// over the length and the girth, fitted to every section at once by
// penalised least squares, so that the measuring noise, which spoils the
// fairness along the length most, is taken out of all the lines together.
//
// The surface is a grid of nodes: one row per fitted section along the
// length, and along each section's girth the same number of nodes, which
// the section's points meet by their girth (the steps between them along
// the girth's direction, averaged over their neighbours'). The section's keel point
// (its first), its sheer point (its last) and its knuckles cut the girth
// into pieces; each piece has its share of the nodes in every section, so
// a knuckle is a row of nodes along the length, the chine line, faired
// along the length but never rounded across. Height and half-breadth are
// each a grid of values, fitted to the points (by linear interpolation
// between the nodes of their section) with penalties on their third
// differences along the girth (none across a knuckle) and along the length
// (divided differences, by the sections' spacing), weighted for the number
// of nodes and sections, so that a hull measured at more points is
// smoothed no less, and then as little more as the points bear: where
// neighbours' deviations go together the surface misses a shape the points
// have (a cutup, a bilge of a coarse table), and the smoothing is lowered
// until they are about as independent as noise. Third differences of a
// parabola vanish, so the penalty leaves a form that is a parabola in
// either direction, as a Wigley hull's are, as it is, to its ends.
//
// What stays as measured: every section's keel and sheer points (the keel
// line and the sheer), the sections on the centreline (the stem and stern
// profiles), a transom end section, and a section whose knuckles are not
// the other sections' (a chine that fades out is not guessed at).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "hull/offsets_file.h"

namespace hullfair {

// Least sections with breadth, and points in each, that a fit needs.
inline constexpr int kLeastSections = 4;
inline constexpr int kLeastPoints = 4;

enum class PointState { kFitted, kHeld, kOutlier };

struct PointFit {
  float height = 0, half_breadth = 0;  // on the faired surface
  double deviation = 0;  // m, measured less faired, along the surface's outward normal
  PointState state = PointState::kFitted;
  bool knuckle = false;
};

enum class SectionState { kFitted, kProfile, kTransom, kOtherKnuckles };

struct SectionFit {
  SectionState state = SectionState::kFitted;
  std::vector<PointFit> points;  // in girth order, as measured
};

struct Fair {
  std::vector<SectionFit> sections;  // in file order
  int knuckles = 0;  // per fitted section
  double noise = 0;      // m: the measuring noise as the fit sees it (from the median deviation)
  double tolerance = 0;  // m: the one given, or else 2 mm or four times the noise
  double largest = 0;  // m: the largest deviation of a point not left out
  size_t largest_section = 0, largest_point = 0;
  double rms = 0;  // m, of every point not left out
  // The smoothing along the girth and the length: the penalties' weights
  // against the points', from the number of nodes and sections, lowered
  // where the points' deviations go together.
  double girth_smoothing = 0, length_smoothing = 0;
};

// The surface through `off`, with knuckles where neighbouring chords turn
// by more than `knuckle_deg`, points farther than the tolerance (m: the one
// given, or else 2 mm, or four times the noise the first fit leaves where
// that is more) from it left out of the fit. Too few sections or points, or a fit that cannot
// meet the tolerance, is an rt::Fault saying so.
Fair fair_surface(const hull::Offsets& off, std::optional<double> tolerance, double knuckle_deg);

// The faired hull: `off` with every point moved onto the surface.
hull::Offsets faired_offsets(const hull::Offsets& off, const Fair& fair, const std::string& name);

}  // namespace hullfair
