#pragma once

#include "runtime/command_line.h"
#include "runtime/runtime.h"

namespace hullslice {

// One whole run of the slicer; returns the exit status.
int run(rt::Runtime& rt, const rt::CommandLine& line);

}  // namespace hullslice
