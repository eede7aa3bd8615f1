#pragma once

#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace hullplot {

// One whole run of the body-plan program on the command line's arguments;
// returns the exit status.
int run(rt::Runtime& rt, std::vector<std::string> args);

}  // namespace hullplot
