#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ptmerge/driver.h"
#include "ptmerge/options.h"
#include "runtime/posix/system.h"

int main(int argc, char** argv) {
  rt::PosixSystem system;
  const std::vector<std::string> args = rt::arguments(argc, argv, system.charset);
  const ptmerge::Options options = ptmerge::parse_options(std::vector<std::string_view>(args.begin(), args.end()));
  if (std::optional<int> status = rt::answer_without_run(options, system.terminal, system.charset)) return *status;
  rt::Runtime rt("ptmerge", system.ports());
  return ptmerge::run(rt, options.alignment);
}
