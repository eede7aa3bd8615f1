#pragma once
// The fairing program's run state, handed on from stage to stage.

#include <optional>
#include <string>
#include <vector>

#include "hull/offsets_file.h"
#include "hullfair/fairness.h"
#include "hullfair/surface.h"

namespace hullfair {

struct State {
  std::string ARG_OFN;                       // the offsets file named on the command line, or empty
  std::optional<std::string> ARG_TOLERANCE;  // --tolerance's text, when given
  std::optional<std::string> ARG_KNUCKLE;    // --knuckle's text, when given
  std::optional<double> TOLERANCE;           // m, --tolerance's (the fit's own without it)
  double KNUCKLE = 0;                        // degrees
  std::string OFN;                           // the offsets file read
  hull::Offsets OFF;                         // what it holds
  Fair FAIR;                                 // the fair surface and every point's deviation from it
  hull::Offsets FAIRED;                      // the faired hull
  std::vector<LineFairness> BEFORE, AFTER;   // the lines' fairness, measured and faired
  std::string FAIRED_NAME;                   // NAME-faired.OFF, beside the offsets file
  std::string CSV_NAME;                      // NAME-fair.csv
  std::string SVG_NAME;                      // NAME-fair.svg: the combs before and after, the deviations
};

}  // namespace hullfair
