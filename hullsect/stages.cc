#include "hullsect/stages.h"

// The stages' bodies come one by one; until then each leaves the state as
// it found it.
namespace hullsect {

void READ_POINTS(State&, rt::Runtime& rt) { rt.clear(); }
void SAVE_RAW(State&, rt::Runtime&) {}
void TRANSFORM_FRAME(State&, rt::Runtime&) {}
void SORT_BY_X(State&, rt::Runtime&) {}
void DROP_REPEATS(State&, rt::Runtime&) {}
void NORMALISE_FRAME(State&, rt::Runtime&) {}
void GROUP_SECTIONS(State&, rt::Runtime&) {}
void ORDER_GIRTH(State&, rt::Runtime&) {}
void WRITE_CHECK_OFFSETS(State&, rt::Runtime&) {}
void FORCE_RISING_Y(State&, rt::Runtime&) {}
void SAVE_OFFSETS(State&, rt::Runtime&) {}

}  // namespace hullsect
