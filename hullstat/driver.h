#pragma once

#include "runtime/command_line.h"
#include "runtime/runtime.h"

namespace hullstat {

// One whole run of the hydrostatics program on the command line's offsets
// file and draught, each asked for when the command line has none; returns
// the exit status.
int run(rt::Runtime& rt, const rt::CommandLine& line);

}  // namespace hullstat
