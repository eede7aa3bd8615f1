#pragma once
// The body-plan program's stages, in the order the driver runs them.

#include "hullplot/state.h"
#include "runtime/runtime.h"

namespace hullplot {

// The file named on the command line, or else the one chosen in the open
// dialog; a cancel ends the run.
void CHOOSE_OFFSETS(State& s, rt::Runtime& rt);
void READ_OFFSETS(State& s, rt::Runtime& rt);
// Bad data named on the console, as notes: a station gap, a point far from
// the curve through its neighbours (hull/irregularities.h). The run goes on.
void NOTE_IRREGULARITIES(State& s, rt::Runtime& rt);
// The options read, the levels chosen and the crossings found; a section
// that no level crosses is named on the console.
void TAKE_OFF_LINES(State& s, rt::Runtime& rt);
void DRAW_BODY_PLAN(State& s, rt::Runtime& rt);
// The lines drawing, dated by --date or else by the offsets file's last
// change: the same file gives the same drawing on any day and machine. A
// date that is none is refused before any file is written.
void DRAW_LINES(State& s, rt::Runtime& rt);
// Writes every file beside the offsets file, together: the body plan, the
// lines drawing, the table of offsets as CSV and as a drawing sheet, the
// lines for CAD as DXF. Each earlier file is replaced only once every new
// one is complete; a failure leaves them all as they were.
void SAVE_FILES(State& s, rt::Runtime& rt);

}  // namespace hullplot
