/*
 * Parses the arguments and returns early with a status when the command line alone settles the
 * matter, so the Runtime is built only for a run that goes ahead.
 */
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hullfair/driver.h"
#include "hullfair/options.h"
#include "runtime/program.h"
#include "runtime/runtime.h"

int rt::program_main(const std::vector<std::string>& args, const rt::Ports& ports) {
  const rt::CommandLine line = hullfair::parse_options(std::vector<std::string_view>(args.begin(), args.end()));
  if (std::optional<int> status = rt::answer_without_run(line, ports.terminal, ports.charset)) return *status;
  rt::Runtime rt("hullfair", ports);
  return hullfair::run(rt, line);
}
