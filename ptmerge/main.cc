#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ptmerge/driver.h"
#include "ptmerge/options.h"
#include "runtime/ports.h"

int main(int argc, char** argv) {
  rt::SystemTerminal terminal;
  const std::vector<std::string> args = rt::arguments(argc, argv, terminal);
  const ptmerge::Options options = ptmerge::parse_options(std::vector<std::string_view>(args.begin(), args.end()));
  if (std::optional<int> status = rt::answer_without_run(options, terminal)) return *status;
  rt::SystemDisk disk;
  rt::Runtime rt("ptmerge", terminal, disk);
  return ptmerge::run(rt, options.alignment);
}
