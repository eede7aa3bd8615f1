#pragma once

#include "hullsect/state.h"
#include "runtime/runtime.h"

namespace hullsect {

// Sets up the console window, the constants and the arrays.
void set_up(State& s, rt::Runtime& rt);
// One whole run of the converter; returns the exit status. `args` are the
// command line's point-list name and option, as given.
int run(rt::Runtime& rt, Arguments args = {});

}  // namespace hullsect
