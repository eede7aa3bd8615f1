#pragma once
// The sectional area curve and the Bonjean curves: each section's immersed
// area along the length at one waterline, and each section's immersed area
// and its moment about the baseline against the height of the waterline,
// from its lowest point up to its deck. With their tables and pictures.

#include <string>
#include <vector>

#include "hull/offsets_file.h"
#include "hullstat/hydrostatics.h"

namespace hullstat {

// The immersed areas along the waterline's stretch, as the volume is
// integrated from them: where the waterline closes between two sections
// (an end rising through it) a place of no area. Integrated by the rule of
// the volume (length_weights), the curve's area is the volume and its
// centroid the LCB of the particulars at the same draught and trim.
struct AreaCurve {
  double draught = 0;  // at amidships, m above the keel
  double trim = 0;     // m by the stern over Lpp
  bool loading = false;          // the loading condition's upright equilibrium, not the draught asked for
  std::vector<double> x;         // m from station 0, rising
  std::vector<double> station;   // the section's station value, or x's where the waterline closes
  std::vector<double> waterline; // the waterline's height there, m above the keel
  std::vector<double> area;      // m2, both sides
  std::vector<double> section_waterline;  // every section's waterline, in order along the length
  double volume = 0;  // m3
  double lcb = 0;     // m from station 0
};
AreaCurve sectional_area_curve(const Hull& hull, double draught, double trim);

// One section's Bonjean curves: at rising heights from its lowest point to
// its highest (the deck), the area below each and its first moment about
// the baseline.
struct BonjeanCurve {
  size_t number = 0;  // in the file
  float station = 0;
  double x = 0;  // m from station 0
  std::vector<double> height, area, moment;  // m above the keel, m2, m3
};

// The spacing of the heights every section's curves are taken at: a whole
// step (1, 2 or 5 times a power of ten) that cuts the hull's height into
// at most twenty.
double bonjean_step(const Hull& hull);

// Each section's curves in order along the length, taken at the whole
// steps of bonjean_step between its lowest and its highest point, at those
// two, and at `waterline`'s height at it (the sectional area curve's, so
// that the curves give its areas).
std::vector<BonjeanCurve> bonjean_curves(const Hull& hull, const std::vector<double>& waterline);

// The header row `x_m,station,waterline_m,area_m2`, then a row a place.
std::string sac_table(const AreaCurve& curve);
// The header row `section,station,x_m,height_m,area_m2,moment_m3`, then a
// row a height, the sections outside and the heights inside.
std::string bonjean_table(const std::vector<BonjeanCurve>& curves);

// Where a picture puts its values: x, m from station 0, across, and the
// value up.
struct PlotFrame {
  double left = 0, top = 0, width = 0, height = 0;
  double x_low = 0, x_high = 1, low = 0, high = 1;
  double x_step = 1, step = 1;  // the ticks' spacing
  double px_x(double x) const { return left + (x - x_low) / (x_high - x_low) * width; }
  double px_y(double v) const { return top + height - (v - low) / (high - low) * height; }
};

// The sectional area curve's frame: the length from station 0 (or the
// sections' aft end) to station 10 (or their fore end), the area from 0.
PlotFrame sac_frame(const Hull& hull, const AreaCurve& curve);
// The Bonjean curves' frame, the height up, and how far to the right of its
// section's place the curves put an area and a moment, in pixels a unit:
// the largest area and the largest moment each reach a tenth of Lpp.
struct BonjeanFrame {
  PlotFrame frame;
  double area_scale = 0, moment_scale = 0;  // px per m2, px per m3
};
BonjeanFrame bonjean_frame(const Hull& hull, const std::vector<BonjeanCurve>& curves);

// `condition` names the waterline in the title block (SVG character data).
std::string sac_svg(const hull::Offsets& off, const std::string& file_name, const Hull& hull, const AreaCurve& curve,
                    const std::string& condition);
std::string bonjean_svg(const hull::Offsets& off, const std::string& file_name, const Hull& hull,
                        const std::vector<BonjeanCurve>& curves, const AreaCurve& curve, const std::string& condition);

}  // namespace hullstat
