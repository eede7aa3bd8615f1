#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hullsect/driver.h"
#include "hullsect/options.h"
#include "runtime/ports.h"

int main(int argc, char** argv) {
  rt::SystemTerminal terminal;
  const std::vector<std::string> args = rt::arguments(argc, argv, terminal);
  const rt::CommandLine line = hullsect::parse_options(std::vector<std::string_view>(args.begin(), args.end()));
  if (std::optional<int> status = rt::answer_without_run(line, terminal)) return *status;
  rt::SystemDisk disk;
  rt::Runtime rt("hullsect", terminal, disk);
  return hullsect::run(rt);
}
