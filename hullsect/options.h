#pragma once
// The command line: --help and --version only. The converter takes no file
// names; it asks for its files in the dialogs.

#include <string_view>
#include <vector>

#include "runtime/command_line.h"

namespace hullsect {

// The arguments after the program's name.
rt::CommandLine parse_options(const std::vector<std::string_view>& args);

}  // namespace hullsect
