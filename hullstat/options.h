#pragma once
// The command line: an offsets file, --draught T, --help and --version.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hullstat {

struct Options {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::string offsets;                // the file named, or empty for the open dialog
  std::optional<std::string> draught;  // --draught's text, read by the run
  std::string message;                // what to print for help, version or a usage error
};

// The arguments after the program's name.
Options parse_options(const std::vector<std::string_view>& args);

}  // namespace hullstat
