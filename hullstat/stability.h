#pragma once
// Stability from the transverse sections: the cross curves KN at the
// table's displacements, and the righting lever GZ of a centre of gravity
// with the general intact stability criteria.
//
// The hull heels at even keel (it takes no trim): at each heel the waterline
// moves until the heeled hull displaces the upright volume again. Each
// section is the polygon of both its sides (its side outline and that
// mirrored), closed by a straight deck from its top point to the
// centreline, and clipped by the heeled waterline; its
// area and centroid are integrated along the length by the rule of the
// upright volume, over the stretch the heeled waterline covers. KN is the
// lever of the centre of buoyancy about the keel point on the centreline,
// measured along the heeled waterline.

#include <string>
#include <vector>

#include "hull/offsets_file.h"
#include "hullstat/hydrostatics.h"

namespace hullstat {

// A fault naming the file and the section when a section does not end at its
// highest point, taken from its lower end: a straight deck from its end to
// the centreline would not close it.
void check_decks(const hull::Offsets& off, const std::string& file_name);

// The heels from 0 to 90 degrees `step` apart, when the step is from
// kFinestHeelStep to 10 and goes into 90 a whole number of times; empty
// otherwise. The step is the decimal as typed (rt::parse_typed_decimal):
// 3.0000001 does not go into 90, though the float nearest it, 3, does. Each heel costs a search for its
// waterline at each of the table's ten draughts: a tenth of a degree is 901
// heels, about 50 times the work of the default step of 10 (bench/).
inline constexpr double kFinestHeelStep = 0.1;
std::vector<float> heel_angles(double step);

// What lies under one heeled waterline: the waterline is the line
// −z sin φ + y cos φ = level (heeled to starboard), the immersed part below
// it.
struct Immersion {
  double volume = 0;      // m3
  double lever = 0;       // the volume's first moment along the waterline (z cos φ + y sin φ), m4
  double waterplane = 0;  // the heeled waterplane's area, m2 (how fast the volume grows with the level)
};

// `share`, when given, receives each section's part of the volume.
Immersion immerse(const Hull& hull, double sine, double cosine, double level,
                  std::vector<double>* share = nullptr);

// The level of the waterline at the heel `heel_deg` that displaces the
// upright volume `volume` at `draught`: Newton's method from the upright
// waterline's point on the centreline, kept inside a bracket that halves
// whenever a step would leave it. Where the rule along the length makes the
// volume jump (a section coming into the water pairs the sections anew), a
// volume may be reached at more than one level; the level is one of them.
double waterline_level(const Hull& hull, double volume, double draught, double heel_deg);

// KN at that waterline. Where no level displaces the volume (the volume
// jumps past it as the level rises: a point far out of its section's line,
// such as a breadth typed in millimetres, pairs the sections anew), an
// rt::Fault naming the file, the heel and the section most of the jump is.
double kn(const Hull& hull, double volume, double draught, double heel_deg);

// One point of the cross curves.
struct CrossPoint {
  float volume = 0;        // m3
  float displacement = 0;  // t, as the table gives it
  float heel = 0;          // degrees
  float kn = 0;            // m
};

// Each row's displacement at each heel, rows outside.
std::vector<CrossPoint> cross_curves(const Hull& hull, const std::vector<Particulars>& rows,
                                     const std::vector<float>& heels);

// The header row `volume_m3,displacement_t,heel_deg,kn_m`, then a row a
// point; numbers as the shortest text that reads back as the same float.
std::string kn_table(const std::vector<CrossPoint>& points);

// One of the general intact stability criteria: the value the curve gives,
// the least it may be, and whether it holds.
struct Criterion {
  const char* label;  // on the console
  const char* unit;
  float value = 0;
  float least = 0;
  bool holds = false;
};

// The righting levers of one centre of gravity at the draught asked for.
struct Stability {
  float KG = 0;                 // m above the keel
  float GM = 0;                 // KMt − KG, m
  std::vector<float> heel, gz;  // at the heels of the cross curves
  std::vector<float> fine_gz;   // every whole degree from 0 to 90, for the criteria and the picture
  float largest_gz = 0;         // m
  float largest_gz_heel = 0;    // degrees
  std::vector<Criterion> criteria;
};

// GZ = KN − KG sin φ at the heels of `kn_points`, the cross curves at
// `row`'s displacement, and the criteria from the curve at every whole
// degree, KN at a whole degree taken from `kn_points` where they hold it.
// Areas by Simpson's rule, the flooding angle taken as 40°.
Stability stability(const Hull& hull, const Particulars& row, const std::vector<CrossPoint>& kn_points, float kg);

// The header row `heel_deg,gz_m`, then a row a heel.
std::string gz_table(const Stability& st);

}  // namespace hullstat
