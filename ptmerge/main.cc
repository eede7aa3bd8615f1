#include <optional>
#include <string_view>
#include <vector>

#include "ptmerge/driver.h"
#include "ptmerge/options.h"
#include "runtime/ports.h"

int main(int argc, char** argv) {
  rt::SystemTerminal terminal;
  const ptmerge::Options options = ptmerge::parse_options(std::vector<std::string_view>(argv + 1, argv + argc));
  if (std::optional<int> status = rt::answer_without_run(options, terminal)) return *status;
  rt::SystemDisk disk;
  rt::Runtime rt("ptmerge", terminal, disk);
  return ptmerge::run(rt, options.alignment);
}
