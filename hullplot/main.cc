#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hullplot/driver.h"
#include "hullplot/options.h"
#include "runtime/ports.h"

int main(int argc, char** argv) {
  rt::SystemTerminal terminal;
  const std::vector<std::string> args = rt::arguments(argc, argv, terminal);
  const rt::CommandLine line = hullplot::parse_options(std::vector<std::string_view>(args.begin(), args.end()));
  if (std::optional<int> status = rt::answer_without_run(line, terminal)) return *status;
  rt::SystemDisk disk;
  rt::Runtime rt("hullplot", terminal, disk);
  return hullplot::run(rt, line.names.empty() ? "" : line.names.front());
}
