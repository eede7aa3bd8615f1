#include <optional>
#include <string_view>
#include <vector>

#include "hullstat/driver.h"
#include "hullstat/options.h"
#include "runtime/ports.h"

int main(int argc, char** argv) {
  rt::SystemTerminal terminal;
  const rt::CommandLine line = hullstat::parse_options(std::vector<std::string_view>(argv + 1, argv + argc));
  if (std::optional<int> status = rt::answer_without_run(line, terminal)) return *status;
  rt::SystemDisk disk;
  rt::Runtime rt("hullstat", terminal, disk);
  return hullstat::run(rt, line);
}
