#include "runtime/command_line.h"

#include <algorithm>

#include "runtime/charset.h"
#include "runtime/utf8.h"
#include "runtime/visible_text.h"

namespace rt {

namespace {

constexpr Option kCommon[] = {
    {"--help", "この説明を表示して終わる"},
    {"--version", "版を表示して終わる"},
};

// An option as the usage line and the help show it, with its value.
std::string shown(const Option& option) {
  return std::string(option.name) + (option.value.empty() ? "" : " " + std::string(option.value));
}

// Wrapped under the first option where one line would not fit the
// console's 80 columns.
std::string usage_line(const Program& program) {
  constexpr int kColumns = 80;
  std::vector<std::string> parts;
  for (const Option& option : program.options) parts.push_back("[" + shown(option) + "]");
  if (!program.operands.empty()) parts.emplace_back(program.operands);
  std::string line = "使い方: " + std::string(program.name);
  const int indent = text_columns(line) + 1;
  int column = indent - 1;
  for (const std::string& part : parts) {
    const int width = text_columns(part);
    if (column > indent && column + 1 + width > kColumns) {
      line += "\n" + std::string(size_t(indent - 1), ' ');
      column = indent - 1;
    }
    line += " " + part;
    column += 1 + width;
  }
  return line;
}

// The option lines: each name in a column as wide as the longest, its help
// beside it, the help's further lines under the first.
std::string option_lines(const Program& program) {
  std::vector<Option> all(program.options.begin(), program.options.end());
  all.insert(all.end(), std::begin(kCommon), std::end(kCommon));
  size_t width = 0;
  for (const Option& option : all) width = std::max(width, shown(option).size());
  const std::string indent(2 + width + 2, ' ');
  std::string out;
  for (const Option& option : all) {
    out += "  " + shown(option) + std::string(width + 2 - shown(option).size(), ' ');
    std::string_view help = option.help;
    for (size_t end; (end = help.find('\n')) != std::string_view::npos; help.remove_prefix(end + 1))
      out += std::string(help.substr(0, end)) + "\n" + indent;
    out += std::string(help) + "\n";
  }
  return out;
}

std::string help_text(const Program& program) {
  return usage_line(program) + "\n\n" + std::string(program.about) + "\n" + option_lines(program);
}

CommandLine usage_error(const Program& program, std::string_view what, std::string_view arg) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.message = std::string(program.name) + ": " + std::string(what) + ": " + visible_text(arg) + "\n" +
                 usage_line(program) + "  (説明は " + std::string(program.name) + " --help)\n";
  return line;
}

}  // namespace

bool CommandLine::has(std::string_view option) const {
  return std::find(options.begin(), options.end(), option) != options.end();
}

std::optional<std::string> CommandLine::value(std::string_view option) const {
  for (const auto& given : values)
    if (given.first == option) return given.second;
  return std::nullopt;
}

CommandLine parse_command_line(const Program& program, const std::vector<std::string_view>& args) {
  CommandLine line;
  bool only_names = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!only_names && arg.size() > 1 && arg.starts_with('-')) {
      if (arg == "--") {
        only_names = true;
        continue;
      }
      if (arg == "--help") return {CommandLine::Action::kHelp, {}, {}, help_text(program), {}};
      if (arg == "--version") {
        return {CommandLine::Action::kVersion, {}, {}, std::string(program.name) + " " + std::string(kVersion) + "\n", {}};
      }
      auto own = std::find_if(program.options.begin(), program.options.end(),
                              [&](const Option& option) { return option.name == arg; });
      if (own == program.options.end()) return usage_error(program, "知らないオプションです", arg);
      // Given twice, one of the two would be dropped unseen.
      if (line.has(arg)) return usage_error(program, "二度指定されたオプションです", arg);
      line.options.emplace_back(arg);
      if (!own->value.empty()) {
        if (i + 1 == args.size()) return usage_error(program, "値が指定されていないオプションです", arg);
        line.values.emplace_back(arg, args[++i]);
      }
      continue;
    }
    if (int(line.names.size()) >= program.names) return usage_error(program, "余分な引数です", arg);
    line.names.emplace_back(arg);
  }
  return line;
}

std::vector<std::string> arguments(int argc, char** argv, Charset& charset) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(from_terminal(charset, argv[i]));
  return args;
}

std::optional<int> answer_without_run(const CommandLine& line, Terminal& terminal, Charset& charset) {
  switch (line.action) {
    case CommandLine::Action::kRun:
      return std::nullopt;
    case CommandLine::Action::kHelp:
    case CommandLine::Action::kVersion: {
      terminal.write_out(to_terminal(charset, line.message));
      // Help that never reached its reader (a full disk, a closed pipe) is
      // no success.
      std::string why;
      if (!terminal.output_failed(why)) return 0;
      terminal.write_err(to_terminal(charset, "標準出力に書き込めません (" + why + ")\n"));
      return 2;
    }
    case CommandLine::Action::kUsageError:
      terminal.write_err(to_terminal(charset, line.message));
      return 2;
  }
  return std::nullopt;
}

}  // namespace rt
