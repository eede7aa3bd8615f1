#pragma once
// The hydrostatics program's run state, handed on from stage to stage.

#include <optional>
#include <string>
#include <vector>

#include "hull/offsets_file.h"
#include "hullstat/area_curves.h"
#include "hullstat/hydrostatics.h"
#include "hullstat/stability.h"

namespace hullstat {

struct State {
  std::string ARG_OFN;                   // the offsets file named on the command line, or empty
  std::optional<std::string> ARG_DRAFT;  // --draught's text, when given
  std::optional<std::string> ARG_BASE;   // --base's text, when given
  std::string OFN;                       // the offsets file read
  hull::Offsets OFF;                     // what it holds
  Hull HULL;                             // its sections along the length
  float DRAFT = 0;                       // the draught asked for, m above the baseline (the keel without --base)
  std::vector<Particulars> ROWS;         // at DRAFT/10, 2 DRAFT/10, ..., DRAFT
  std::string CSV_NAME;                  // the table, beside the offsets file
  std::string SVG;                       // the curves of form
  std::string SVG_NAME;                  // their picture's name, beside the offsets file
  double DRAFT_TAKEN = 0;                // DRAFT, or the depth or reach it lies within a step above
  // Stability.
  std::optional<std::string> ARG_HEEL_STEP;  // --heel-step's text, when given
  std::optional<std::string> ARG_KG;         // --kg's text, when given
  std::optional<std::string> ARG_TRIM;       // --trim's text, when given
  std::optional<std::string> ARG_LCG;        // --lcg's text, when given
  float TRIM = 0;                            // the table's trim, m by the stern over Lpp
  std::optional<float> LCG;                  // the centre of gravity, m from station 0: free trim
  std::optional<std::string> ARG_FLOOD_ANGLE;  // --flood-angle's text, when given
  std::optional<std::string> ARG_FLOOD_POINT;  // --flood-point's text, when given
  std::optional<float> FLOOD_ANGLE;            // the flooding angle given, degrees
  std::optional<Opening> FLOOD_POINT;          // the opening given
  std::optional<float> FLOOD_POINT_ANGLE;      // the heel that puts it under, when it goes under by 90
  std::optional<float> FLOODING;               // the flooding angle the criteria take: the smaller
  std::vector<float> HEELS;                  // of the cross curves, degrees
  std::optional<float> KG;                   // the centre of gravity, m above the keel
  Trimming TRIMMING;                         // how the hull trims as it heels
  std::vector<CrossPoint> KN;                // the cross curves
  std::string KN_NAME;                       // their table, beside the offsets file
  Stability GZ;                              // the righting levers of KG at DRAFT
  std::string GZ_NAME;                       // their table
  std::string GZ_SVG;                        // their curve
  std::string GZ_SVG_NAME;                   // its picture's name
  std::string REPORT;                        // the stability report's page
  std::string REPORT_NAME;                   // its name
  // The sectional area curve at DRAFT (with LCG at the loading condition's
  // upright equilibrium), each section's Bonjean curves, their pictures.
  AreaCurve SAC;
  std::vector<BonjeanCurve> BONJEAN;
  std::string SAC_SVG, BONJEAN_SVG;
  std::optional<std::string> ARG_DENSITY;  // --density's text, when given
  float DENSITY = 0;                     // the sea water's, t/m3
};

}  // namespace hullstat
