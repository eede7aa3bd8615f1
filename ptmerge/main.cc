#include <string_view>
#include <vector>

#include "ptmerge/driver.h"
#include "ptmerge/options.h"
#include "runtime/ports.h"

int main(int argc, char** argv) {
  rt::SystemTerminal terminal;
  const ptmerge::Options options = ptmerge::parse_options(std::vector<std::string_view>(argv + 1, argv + argc));
  switch (options.action) {
    case ptmerge::Options::Action::kHelp:
    case ptmerge::Options::Action::kVersion:
      terminal.write_out(options.message);
      return 0;
    case ptmerge::Options::Action::kUsageError:
      terminal.write_err(options.message);
      return 2;
    case ptmerge::Options::Action::kRun:
      break;
  }
  rt::SystemDisk disk;
  rt::Runtime rt("ptmerge", terminal, disk);
  return ptmerge::run(rt, options.alignment);
}
