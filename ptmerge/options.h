#pragma once
// The command line: --fit, --help and --version are the only options.

#include <string_view>
#include <vector>

#include "ptmerge/driver.h"
#include "runtime/command_line.h"

namespace ptmerge {

struct Options : rt::CommandLine {
  Alignment alignment = Alignment::kMeasured;
};

// The arguments after the program's name.
Options parse_options(const std::vector<std::string_view>& args);

}  // namespace ptmerge
