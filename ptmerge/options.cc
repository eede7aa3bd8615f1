#include "ptmerge/options.h"

namespace ptmerge {

Options parse_options(const std::vector<std::string_view>& args) {
  Options options{rt::parse_command_line(kProgram, args)};
  if (options.has("--fit")) options.alignment = Alignment::kFit;
  return options;
}

}  // namespace ptmerge
