#pragma once
// The programs' command line: --help and --version for every program, the
// options a program adds and the file names it takes. Help, version and a
// usage error are answered before any run starts.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/ports.h"

namespace rt {

// The version all the programs show.
inline constexpr std::string_view kVersion = "1.0";

// An option a program adds, with its lines of help; lines after the first
// are shown indented under it.
struct Option {
  std::string_view name;  // "--fit"
  std::string_view help;
  std::string_view value = {};  // what the argument after it stands for ("T"), for an option that takes one
};

// What the command line of a program takes, and what its help says.
struct Program {
  std::string_view name;      // the module name, as typed
  std::string_view operands;  // the file names in the usage line ("[オフセットファイル]"); empty for none
  std::string_view about;     // what the program does: whole lines, each ending in '\n'
  std::span<const Option> options;
  int names = 0;  // file names it takes at most
};

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::vector<std::string> options;  // the program's own options given
  std::vector<std::string> names;    // the file names given
  std::string message;               // the help, the version or the usage error
  std::vector<std::pair<std::string, std::string>> values;  // options with their values, as given
  bool has(std::string_view option) const;
  // The value given to an option that takes one.
  std::optional<std::string> value(std::string_view option) const;
};

// The arguments after the program's name, read in order: the first --help,
// --version or argument the program does not take, or an option given a
// second time, decides. An option that
// takes a value takes the argument after it, whatever it is. After "--"
// every argument is a file name, one that starts with '-' too.
CommandLine parse_command_line(const Program& program, const std::vector<std::string_view>& args);

// The arguments after the program's name, decoded from the locale's
// character set: the programs hold names in UTF-8, as they show them.
std::vector<std::string> arguments(int argc, char** argv, Charset& charset);

// For a command line that starts no run, prints its message in the
// terminal's character set (help and version on standard output, a usage
// error on standard error) and gives the exit status: 0, or 2 for a usage
// error. Nothing for one that asks for a run.
std::optional<int> answer_without_run(const CommandLine& line, Terminal& terminal, Charset& charset);

}  // namespace rt
