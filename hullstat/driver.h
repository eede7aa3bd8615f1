#pragma once

#include "hullstat/options.h"
#include "runtime/runtime.h"

namespace hullstat {

// One whole run of the hydrostatics program on the command line's file and
// draught; returns the exit status.
int run(rt::Runtime& rt, const Options& options);

}  // namespace hullstat
