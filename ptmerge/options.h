#pragma once
// The command line: --fit, --help and --version are the only options.

#include <string>
#include <string_view>
#include <vector>

#include "ptmerge/driver.h"

namespace ptmerge {

struct Options {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  Alignment alignment = Alignment::kMeasured;
  std::string message;  // what to print for help, version or a usage error
};

// The arguments after the program's name.
Options parse_options(const std::vector<std::string_view>& args);

}  // namespace ptmerge
