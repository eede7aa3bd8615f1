#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hullplot/driver.h"
#include "hullplot/options.h"
#include "runtime/posix/system.h"

int main(int argc, char** argv) {
  rt::PosixSystem system;
  const std::vector<std::string> args = rt::arguments(argc, argv, system.charset);
  const rt::CommandLine line = hullplot::parse_options(std::vector<std::string_view>(args.begin(), args.end()));
  if (std::optional<int> status = rt::answer_without_run(line, system.terminal, system.charset)) return *status;
  rt::Runtime rt("hullplot", system.ports());
  return hullplot::run(rt, line.names.empty() ? "" : line.names.front());
}
