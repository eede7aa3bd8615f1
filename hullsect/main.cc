/*
 * Parses the arguments, returns at once when the command line can be answered without a run, and
 * otherwise exits with the run's status.
 */
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hullsect/driver.h"
#include "hullsect/options.h"
#include "runtime/posix/system.h"

int main(int argc, char** argv) {
  rt::PosixSystem system;
  const std::vector<std::string> args = rt::arguments(argc, argv, system.charset);
  // The views borrow from args, which lives until main returns.
  const rt::CommandLine line = hullsect::parse_options(std::vector<std::string_view>(args.begin(), args.end()));
  if (std::optional<int> status = rt::answer_without_run(line, system.terminal, system.charset)) return *status;
  rt::Runtime rt("hullsect", system.ports());
  return hullsect::run(rt);
}
