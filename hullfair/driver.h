#pragma once

#include "runtime/command_line.h"
#include "runtime/runtime.h"

namespace hullfair {

// One whole run of the fairing program on the command line's offsets file
// (the open dialog's without one); returns the exit status.
int run(rt::Runtime& rt, const rt::CommandLine& line);

}  // namespace hullfair
