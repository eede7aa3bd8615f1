#pragma once
// The fairing program's stages, in the order the driver runs them.

#include "hullfair/state.h"
#include "runtime/runtime.h"

namespace hullfair {

// --tolerance and --knuckle, where one that is no number or out of its
// range is a fault before anything is read.
void CHECK_OPTIONS(State& s, rt::Runtime& rt);
// The file named on the command line, or else the one chosen in the open
// dialog; a cancel ends the run.
void CHOOSE_OFFSETS(State& s, rt::Runtime& rt);
void READ_OFFSETS(State& s, rt::Runtime& rt);
// The fair surface, the points beyond the tolerance left out; too few
// sections or points, or a fit that cannot meet the tolerance, a fault.
void FAIR_SURFACE(State& s, rt::Runtime& rt);
// The noise, the deviations, the outliers and the lines' fairness before
// and after, on the console.
void REPORT_FAIRING(State& s, rt::Runtime& rt);
// The faired offsets file, the deviations' table and their picture beside
// the offsets file, together: a failure leaves each earlier file as it was.
void SAVE_FILES(State& s, rt::Runtime& rt);

}  // namespace hullfair
