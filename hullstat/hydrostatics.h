#pragma once
// The hydrostatics of a hull given by its transverse sections, as the
// section-offsets file holds them: each section cut at the waterline and
// closed to the centreline, the sections' integrals taken along the length.
//
// The offsets are floats; the integrals run in double, so that a long sum
// over many sections loses nothing a float would show.

#include <optional>
#include <string>
#include <vector>

#include "hull/offsets_file.h"
#include "hull/outline.h"

namespace hullstat {

inline constexpr double kSeaWater = 1.025;    // t/m3
inline constexpr double kFreshWater = 1.000;  // t/m3

// A point of a section's outline: half-breadth (to starboard) and height
// above the keel.
struct Point {
  double z, y;
};

// A piece of a section's outline: half-breadth and height above the keel
// of its two ends.
struct Segment {
  double z0, y0, z1, y1;
};

// One section at one waterline, both sides of the centreline.
struct SectionCut {
  double area = 0;     // immersed area, m2
  double moment = 0;   // its first moment about the keel, m3
  double breadth = 0;  // waterline breadth, m
  double immersed_breadth = 0;  // the largest breadth under the waterline, m
  double inertia = 0;  // second moment of the waterline's breadth about the centreline, m3
  double girth = 0;    // immersed girth, m
  bool wet = false;    // some point lies below the waterline
  // One side's wetted outline in girth order from the bottom: the girth's
  // pieces under the waterline, with the closings along the bottom and the
  // top, less any piece on the waterline.
  std::vector<Segment> wetted;
};

// One side of the section of heights `Y` and half-breadths `Z` (girth
// order, at least two points), taken from its lower end, heights measured
// from `keel`.
std::vector<Point> side_outline(const std::vector<float>& Y, const std::vector<float>& Z, double keel);

// One side's outline `side` (see side_outline) at the waterline `draught`
// above the keel. The polyline is closed to the centreline along its bottom
// and top heights and cut at the waterline. The girth counts the polyline
// wherever it runs, on the centreline too (a section of no breadth, a stem,
// is wetted on both sides), but not the centreline that closes the outline.
SectionCut cut_section(const std::vector<Point>& side, double draught);

// Weights of an integral along the length, `x` rising (equal neighbours
// allowed): the integral of f is the sum of weight × f at the sections, from
// the first section to the last. Pairs of intervals go by Simpson's rule for
// unequal spacing (the parabola through three sections) while the longer is
// less than twice the shorter; other intervals, and a last one left over, by
// the trapezoid. No weight is negative, so no section counts against the
// volume.
std::vector<double> length_weights(const std::vector<double>& x);

// The sections in order along the length, as the integrals take them: the
// offsets file's sections in the one form every computation reads.
struct Hull {
  std::vector<std::vector<Point>> sides;    // by rising station value, each as side_outline gives it
  std::vector<double> x;                    // station / 10 × LPP, m from station 0
  double lpp = 0;                           // m, station 0 to station 10
  std::vector<double> bottom;               // each section's lowest point, m above the keel
  // The height in the file that every height is measured from: the baseline,
  // `base` above the lowest point of all the sections (the keel when 0).
  double keel = 0;
  double base = 0;
  // Whether some section has area below the baseline (a dome, a fin with
  // breadth, a skeg): then Cb and Cm may exceed 1 at shallow draughts.
  bool below_base = false;
  std::string file_name;                    // for messages
  std::vector<size_t> number;               // each section's number in the file, for messages
  std::vector<float> station;               // and its station value
  // The highest draught every section reaches (the lowest of the sections'
  // tops, m above the keel), and that section's number in the file and its
  // station value.
  double reach = 0;
  size_t reach_number = 0;
  float reach_station = 0;
  // The step between neighbouring floats at the file's largest height: no
  // two heights of the file are closer than this apart.
  double resolution = 0;
};

// The hull of an offsets file, its heights measured from a baseline `base`
// above its lowest point; a file that gives no hull to integrate (fewer
// than two sections, a section of fewer than two points, no length) is an
// rt::Fault naming it, and so is a baseline below the lowest point or at or
// above the highest draught every section reaches.
Hull hull_of(const hull::Offsets& off, const std::string& file_name, float base = 0);

// The draught the particulars are computed at, for a draught asked for, or
// why none is: at or below zero, above the depth `depth` or the reach of
// some section, or smaller than ten steps of the file's resolution (the
// table's lowest draught, a tenth, would lie within one step of the keel).
// A draught above the depth or the reach by no more than one step of the
// resolution (the depth typed as 0.3 where the float depth is 0.29999998) is
// taken, at the depth or the reach.
struct Draught {
  double at = 0;
  std::string refusal;  // empty when taken
};
Draught take_draught(const Hull& hull, float depth, float asked);

// One section at one waterline, as the stretch along the length takes it.
using Station = hull::Station;

inline constexpr size_t kNothing = size_t(-1);

// The stretch the integrals along the length run over at the waterline
// `level`, `stations` in order along the length: the wet sections, and
// beyond them, towards a section above the waterline, the point where the
// line through the two sections' lowest points rises through the waterline,
// a section of nothing (kNothing); aft of a transom (hull::ends_at_transom,
// see particulars), nothing. Empty when no section is wet.
struct Stretch {
  std::vector<double> x;        // m from station 0, rising
  std::vector<size_t> section;  // the section at each place, or kNothing
};
Stretch waterline_stretch(const std::vector<Station>& stations, double level);

// The particulars at one draught. Positions along the length are measured
// from station 0, heights from the keel. The waterline ends at the outermost
// sections in the water, or, where a section beyond lies above it, between
// the two: where the line through their lowest points meets it. A wet
// section aft of which the bottom rises more steeply than it runs (the
// section beyond stands higher above it than it lies aft), and at which the
// waterline would have to close more bluntly than a right angle to meet
// that rise (within less than its half-breadth), is a transom: the waterline
// ends at it. The integrals along the length run over the same
// waterline, the ends between sections counting as sections of nothing, so
// that the coefficients are taken on the length the volume and the
// waterplane are integrated over.
struct Particulars {
  double draught = 0;          // m, at amidships
  double trim = 0;             // m by the stern over Lpp
  double volume = 0;           // m3
  double displacement = 0;     // t, sea water of the density asked for
  double displacement_fw = 0;  // t, fresh water
  double waterplane_area = 0;  // m2
  double lcb = 0, lcf = 0;     // m
  double kb = 0, bmt = 0, bml = 0, kmt = 0;  // m; BMl about the centre of flotation
  double lwl = 0, bwl = 0;     // m
  double cb = 0, cm = 0, cp = 0, cwp = 0;  // Cb and Cm on the largest immersed breadth
  double wetted_surface = 0;   // m2
  double tpc = 0;              // t/cm immersion, sea water
  double mct1cm = 0;           // t·m to change trim 1 cm: Δ · GMl / (100 Lpp), GMl taken as BMl without KG
  double kml = 0;              // m, KB + BMl
  double lcb_from_mid = 0, lcf_from_mid = 0;  // m from station 5, positive toward station 10
};

// What the particulars are computed for besides the draught.
struct Condition {
  double density = kSeaWater;  // the sea water's, t/m3
  std::optional<double> kg;    // the centre of gravity above the keel, m: MCT 1 cm on GMl = KMl − KG
  double trim = 0;             // m by the stern over Lpp, the draught taken at amidships
};

// The waterline's height at `x` m from station 0 for a draught at amidships
// and a trim by the stern over Lpp: deeper aft, shallower forward.
double level_at(const Hull& hull, double draught, double trim, double x);

// Every section cut at its own waterline, for a draught at amidships and a
// trim by the stern over Lpp, and the stretch the integrals along the
// length run over: what the particulars and the sectional area curve are
// both integrated from.
struct Waterline {
  std::vector<SectionCut> cuts;  // by section, in order along the length
  std::vector<double> levels;    // each section's waterline, m above the keel
  Stretch stretch;
};
Waterline waterline_of(const Hull& hull, double draught, double trim);

// The wetted surface is the integral along the length of each section's
// girth, each piece of it stretched by the surface's slope along the length
// there: the slope across the piece, from where the sections on either side
// have their outline at the same share of their girth.
//
// Cb and Cm are taken on the largest breadth under the waterline, which is
// the waterline breadth unless the hull has tumblehome below it. At a trim
// each section is cut at its own waterline; the waterplane's figures are
// those of its plan, Cb is taken on the mean of the draughts at the
// waterline's ends and Cm is the fullest section against its own draught.
// An
// rt::Fault when the sections below the waterline give no volume, no
// waterplane or no waterline length, or when a coefficient comes out beyond
// (0, 1].
Particulars particulars(const Hull& hull, double draught, const Condition& condition = {});

}  // namespace hullstat
