#pragma once

#include "ptmerge/state.h"
#include "runtime/runtime.h"

namespace ptmerge {

// Sets up the console window, the constants and the arrays.
void set_up(State& s, rt::Runtime& rt);
// One whole run of the merger; returns the exit status.
int run(rt::Runtime& rt);

}  // namespace ptmerge
