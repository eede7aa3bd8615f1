#pragma once
// The command line: --draught T, --help, --version and at most one offsets
// file name.

#include <string_view>
#include <vector>

#include "runtime/command_line.h"

namespace hullstat {

// The arguments after the program's name.
rt::CommandLine parse_options(const std::vector<std::string_view>& args);

}  // namespace hullstat
