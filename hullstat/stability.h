#pragma once
// Stability from the transverse sections: the cross curves KN at the
// table's displacements, and the righting lever GZ of a centre of gravity
// with the general intact stability criteria.
//
// The hull heels at the table's trim (even keel unless one is asked for),
// or at free trim about a loading condition's G: at each heel the waterline
// moves, and at free trim tilts along the length, until the heeled hull
// displaces the upright volume again. Each
// section is the polygon of both its sides (its side outline and that
// mirrored), closed by a straight deck from its top point to the
// centreline, and clipped by the heeled waterline; its
// area and centroid are integrated along the length by the rule of the
// upright volume, over the stretch the heeled waterline covers. KN is the
// lever of the centre of buoyancy about the keel point on the centreline,
// measured along the heeled waterline.

#include <optional>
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
// waterline at each of the table's ten draughts: half a degree is 181
// heels, about 10 times the work of the default step of 10, under a minute
// on the largest file the reader takes; a tenth, 901 heels, took more than
// two minutes there (bench/).
inline constexpr double kFinestHeelStep = 0.5;
std::vector<float> heel_angles(double step);

// What lies under one heeled waterline: the waterline is the plane
// −z sin φ + y cos φ = level + slope (x − Lpp / 2) (heeled to starboard, the
// level rising by `slope` a metre towards station 10), the immersed part
// below it.
struct Immersion {
  double volume = 0;      // m3
  double lever = 0;       // the volume's first moment along the waterline (z cos φ + y sin φ), m4
  double rise = 0;        // its first moment of the heeled height (−z sin φ + y cos φ), m4
  double x_moment = 0;    // its first moment about station 0, m4
  double waterplane = 0;  // the heeled waterplane's area, m2 (how fast the volume grows with the level)
  double waterplane_moment = 0;   // the waterplane's first moment about station 0, m3
  double waterplane_inertia = 0;  // its second moment about station 0, m4
};

// `share`, when given, receives each section's part of the volume.
Immersion immerse(const Hull& hull, double sine, double cosine, double level, double slope = 0,
                  std::vector<double>* share = nullptr);

// The level of the waterline at the heel `heel_deg` that displaces the
// upright volume `volume` at `draught`: Newton's method from the upright
// waterline's point on the centreline, kept inside a bracket that halves
// whenever a step would leave it. Where the rule along the length makes the
// volume jump (a section coming into the water pairs the sections anew), a
// volume may be reached at more than one level; the level is one of them.
double waterline_level(const Hull& hull, double volume, double draught, double heel_deg, double slope = 0);

// A loading condition's centre of gravity, on the centreline.
struct Gravity {
  double lcg = 0;  // m from station 0
  double kg = 0;   // m above the keel
};

// How the hull trims as it heels: held at one trim, or free, at each heel
// the trim that keeps the centre of buoyancy on the vertical through G.
struct Trimming {
  double trim = 0;              // m by the stern over Lpp, when held
  std::optional<Gravity> free;  // G, when free
};

// The hull afloat at one heel.
struct Afloat {
  double level = 0;  // the waterline's level at amidships, measured as heeled heights are, m
  double trim = 0;   // m by the stern over Lpp
  double kn = 0;     // m
};

// The waterline at the heel `heel_deg` that displaces `volume`, and KN
// there. Held, the hull keeps its trim; free, the trim is found by Newton's
// method from `start_trim`, the centre of buoyancy B brought onto the normal
// of the waterplane through G: (x_B − LCG) + slope (h_B − h_G) = 0, h the
// heeled height. KN is then the lever of B along the heeled waterline
// across the hull, where GZ = KN − KG sin φ. A free trim that is not found
// (G beyond the ends of the hull) is an rt::Fault.
Afloat afloat(const Hull& hull, double volume, double draught, double heel_deg, const Trimming& trimming,
              double start_trim = 0);

// KN at even keel.
double kn(const Hull& hull, double volume, double draught, double heel_deg);

// One point of the cross curves.
struct CrossPoint {
  float volume = 0;        // m3
  float displacement = 0;  // t, as the table gives it
  float heel = 0;          // degrees
  float kn = 0;            // m
  float trim = 0;          // m by the stern over Lpp
};

// Each row's displacement at each heel, rows outside, the hull trimmed as
// `trimming` says; free, the last row (the loading condition) about G, the
// others about G moved to their own LCB.
std::vector<CrossPoint> cross_curves(const Hull& hull, const std::vector<Particulars>& rows,
                                     const std::vector<float>& heels, const Trimming& trimming = {});

// The header row `volume_m3,displacement_t,heel_deg,kn_m`, and `,trim_m`
// when `with_trim`, then a row a point; numbers as the shortest text that
// reads back as the same float.
std::string kn_table(const std::vector<CrossPoint>& points, bool with_trim = false);

// One of the general intact stability criteria: the value the curve gives,
// the least it may be, and whether it holds.
struct Criterion {
  std::string label;  // on the console: an area's range names its end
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
  // At free trim: the trim at each heel of the cross curves, and upright
  // the draughts at station 0, amidships and station 10 and the trim.
  bool free_trim = false;
  std::vector<float> trim;
  float draught_aft = 0, draught_mid = 0, draught_fore = 0, upright_trim = 0;
  // The flooding angle the areas stop at, degrees, when known; 40 stands
  // in for it otherwise, and for one beyond 40.
  std::optional<float> flooding;
};

// An opening through which water floods the hull once it reaches the
// waterline, on the side that heels under (starboard).
struct Opening {
  double x = 0;             // m from station 0
  double half_breadth = 0;  // m from the centreline
  double height = 0;        // m above the keel (the baseline with --base)
};

// The heel, in degrees, at which `opening` reaches the waterline of the
// hull afloat at `row`'s displacement and trimmed as `trimming` says (free:
// at each heel the trim of the loading condition), or nothing when it
// stays dry to 90 degrees. The opening's clearance above the heeled
// waterline is followed degree by degree from upright, and the first heel
// that puts it under is narrowed by halving to a millionth of a degree. An
// opening under water upright is an rt::Fault.
std::optional<double> immersion_angle(const Hull& hull, const Particulars& row, const Opening& opening,
                                      const Trimming& trimming = {});

// GZ = KN − KG sin φ at the heels of `kn_points`, the cross curves at
// `row`'s displacement, and the criteria from the curve at every whole
// degree, KN at a whole degree taken from `kn_points` where they hold it.
// Areas by Simpson's rule, up to 40° and from 30° to 40°, or to the
// flooding angle `flooding` where it is below 40° (the last piece short of
// a whole pair of degrees by the parabola through the three degrees around
// it). A flooding angle below 30° leaves no area from 30° to it: that
// criterion then fails on an area of 0, for water comes in before the
// stretch it judges begins.
// At free trim GM is KMt at the upright equilibrium waterline less KG.
Stability stability(const Hull& hull, const Particulars& row, const std::vector<CrossPoint>& kn_points, float kg,
                    const Trimming& trimming = {}, std::optional<float> flooding = {});

// The header row `heel_deg,gz_m`, and `,trim_m` at free trim, then a row a
// heel.
std::string gz_table(const Stability& st);

}  // namespace hullstat
