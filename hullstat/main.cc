#include <optional>
#include <string_view>
#include <vector>

#include "hullstat/driver.h"
#include "hullstat/options.h"
#include "runtime/posix/system.h"

int main(int argc, char** argv) {
  rt::PosixSystem system;
  const rt::CommandLine line = hullstat::parse_options(std::vector<std::string_view>(argv + 1, argv + argc));
  if (std::optional<int> status = rt::answer_without_run(line, system.terminal, system.charset)) return *status;
  rt::Runtime rt("hullstat", system.ports());
  return hullstat::run(rt, line);
}
