#include <string_view>
#include <vector>

#include "hullstat/driver.h"
#include "hullstat/options.h"
#include "runtime/ports.h"

int main(int argc, char** argv) {
  rt::SystemTerminal terminal;
  const hullstat::Options options = hullstat::parse_options(std::vector<std::string_view>(argv + 1, argv + argc));
  switch (options.action) {
    case hullstat::Options::Action::kHelp:
    case hullstat::Options::Action::kVersion:
      terminal.write_out(options.message);
      return 0;
    case hullstat::Options::Action::kUsageError:
      terminal.write_err(options.message);
      return 2;
    case hullstat::Options::Action::kRun:
      break;
  }
  rt::SystemDisk disk;
  rt::Runtime rt("hullstat", terminal, disk);
  return hullstat::run(rt, options);
}
