#include "runtime/command_line.h"

#include <gtest/gtest.h>

#include "runtime/display.h"
#include "runtime/screen.h"
#include "runtime/testkit/legacy_charset.h"
#include "runtime/testkit/testing.h"

namespace rt {
namespace {

using Action = CommandLine::Action;

constexpr Option kOptions[] = {
    {"--fit", "あてはめで重ねる。\n指定しないときは\n測った角で重ねる"},
    {"--dry", "書き出さない"},
};
constexpr Program kTakesOne = {"prog", "[ファイル]", "説明の1行目\n説明の2行目\n", kOptions, 1};
constexpr Program kTakesNone = {"bare", "", "何もとらない\n", {}, 0};

TEST(CommandLine, ArgumentsAreReadInOrderUntilOneDecides) {
  struct Case {
    const Program* program;
    std::vector<std::string_view> args;
    Action action;
    std::vector<std::string> options, names;
    std::string message_start;
  };
  const Case cases[] = {
      {&kTakesOne, {}, Action::kRun, {}, {}, ""},
      {&kTakesOne, {"hull.OFF", "--dry", "--fit"}, Action::kRun, {"--dry", "--fit"}, {"hull.OFF"}, ""},
      {&kTakesOne, {"hull.OFF", "--dry", "--fit", "--dry"}, Action::kUsageError, {}, {}, "prog: 二度指定されたオプションです: --dry\n"},
      {&kTakesOne, {"-"}, Action::kRun, {}, {"-"}, ""},
      {&kTakesOne, {"--", "--fit"}, Action::kRun, {}, {"--fit"}, ""},  // a file named like an option
      {&kTakesOne, {"--fit", "--", "-x.OFF"}, Action::kRun, {"--fit"}, {"-x.OFF"}, ""},
      {&kTakesOne, {"a.OFF", "b.OFF"}, Action::kUsageError, {}, {}, "prog: 余分な引数です: b.OFF\n"},
      {&kTakesOne, {"--", "a", "b"}, Action::kUsageError, {}, {}, "prog: 余分な引数です: b\n"},
      {&kTakesOne, {"--FIT"}, Action::kUsageError, {}, {}, "prog: 知らないオプションです: --FIT\n"},
      // An argument from outside is shown, never obeyed by the terminal.
      {&kTakesOne, {"--\x1b]0;x\x07"}, Action::kUsageError, {}, {}, "prog: 知らないオプションです: --\\x1B]0;x\\x07\n"},
      {&kTakesNone, {"a\xE2\x80\xAE.csv"}, Action::kUsageError, {}, {}, "bare: 余分な引数です: a\\u202E.csv\n"},
      {&kTakesOne, {"-f", "--help"}, Action::kUsageError, {}, {}, "prog: 知らないオプションです: -f\n"},
      {&kTakesOne, {"a", "b", "--help"}, Action::kUsageError, {}, {}, "prog: 余分な引数です: b\n"},
      {&kTakesOne, {"--help", "-f"}, Action::kHelp, {}, {}, "使い方: prog [--fit] [--dry] [ファイル]\n"},
      {&kTakesOne, {"a.OFF", "--version", "--help"}, Action::kVersion, {}, {}, "prog 1.0\n"},
      {&kTakesOne, {"--", "--help"}, Action::kRun, {}, {"--help"}, ""},
      {&kTakesNone, {}, Action::kRun, {}, {}, ""},
      {&kTakesNone, {"points.csv"}, Action::kUsageError, {}, {}, "bare: 余分な引数です: points.csv\n使い方: bare  (説明は bare --help)\n"},
      {&kTakesNone, {"--fit"}, Action::kUsageError, {}, {}, "bare: 知らないオプションです: --fit\n"},
      {&kTakesNone, {"--help"}, Action::kHelp, {}, {}, "使い方: bare\n\n何もとらない\n\n  --help"},
      {&kTakesNone, {"--version"}, Action::kVersion, {}, {}, "bare 1.0\n"},
  };
  for (const Case& c : cases) {
    std::string args;
    for (std::string_view arg : c.args) args += " " + std::string(arg);
    SCOPED_TRACE(std::string(c.program->name) + args);
    CommandLine line = parse_command_line(*c.program, c.args);
    EXPECT_EQ(line.action, c.action);
    if (line.action == Action::kRun) {
      EXPECT_EQ(line.options, c.options);
      EXPECT_EQ(line.names, c.names);
      EXPECT_EQ(line.message, "");
    }
    EXPECT_EQ(line.message.substr(0, c.message_start.size()), c.message_start);
  }
}

// An option with a value takes the next argument as it is, one that looks
// like an option or a negative number too; given twice, it is a usage
// error, whatever the values.
constexpr Option kValued[] = {{"--depth", "深さ (m)", "D"}, {"--fit", "あてはめ"}};
constexpr Program kTakesAValue = {"prog", "[ファイル]", "説明\n", kValued, 1};

TEST(CommandLine, AnOptionWithAValueTakesTheArgumentAfterIt) {
  const CommandLine line = parse_command_line(kTakesAValue, {"--depth", "--fit", "a.OFF"});
  EXPECT_EQ(line.action, Action::kRun);
  EXPECT_EQ(line.value("--depth"), "--fit");
  EXPECT_EQ(line.value("--fit"), std::nullopt);
  EXPECT_FALSE(line.has("--fit"));
  EXPECT_EQ(line.names, std::vector<std::string>{"a.OFF"});
  EXPECT_EQ(parse_command_line(kTakesAValue, {"--depth", "-1"}).value("--depth"), "-1");
  EXPECT_EQ(parse_command_line(kTakesAValue, {}).value("--depth"), std::nullopt);
  for (const std::vector<std::string_view>& twice :
       {std::vector<std::string_view>{"--depth", "5", "--depth", "6"}, {"--depth", "5", "a.OFF", "--depth", "5"}})
    EXPECT_EQ(parse_command_line(kTakesAValue, twice).message,
              "prog: 二度指定されたオプションです: --depth\n"
              "使い方: prog [--depth D] [--fit] [ファイル]  (説明は prog --help)\n");
  EXPECT_EQ(parse_command_line(kTakesAValue, {"a.OFF", "--depth"}).message,
            "prog: 値が指定されていないオプションです: --depth\n"
            "使い方: prog [--depth D] [--fit] [ファイル]  (説明は prog --help)\n");
  EXPECT_EQ(parse_command_line(kTakesAValue, {"--help"}).message,
            "使い方: prog [--depth D] [--fit] [ファイル]\n"
            "\n"
            "説明\n"
            "\n"
            "  --depth D  深さ (m)\n"
            "  --fit      あてはめ\n"
            "  --help     この説明を表示して終わる\n"
            "  --version  版を表示して終わる\n");
}

TEST(CommandLine, HelpListsTheProgramsOptionsThenHelpAndVersion) {
  EXPECT_EQ(parse_command_line(kTakesOne, {"--help"}).message,
            "使い方: prog [--fit] [--dry] [ファイル]\n"
            "\n"
            "説明の1行目\n"
            "説明の2行目\n"
            "\n"
            "  --fit      あてはめで重ねる。\n"
            "             指定しないときは\n"
            "             測った角で重ねる\n"
            "  --dry      書き出さない\n"
            "  --help     この説明を表示して終わる\n"
            "  --version  版を表示して終わる\n");
  EXPECT_EQ(parse_command_line(kTakesOne, {"-x"}).message,
            "prog: 知らないオプションです: -x\n使い方: prog [--fit] [--dry] [ファイル]  (説明は prog --help)\n");
}

// A usage line that would pass the console's 80 columns goes on under the
// program's name, never breaking an option from its value; wide characters
// count two columns.
TEST(CommandLine, AUsageTooWideForTheConsoleIsWrapped) {
  static constexpr Option kMany[] = {
      {"--waterline-spacing", "", "MM"}, {"--buttock-spacing", "", "MM"}, {"--sheet", "", "A3|A2"}, {"--fit", ""}};
  constexpr Program kWide = {"program", "[オフセットファイル]", "", kMany, 1};
  EXPECT_EQ(parse_command_line(kWide, {"-x"}).message,
            "program: 知らないオプションです: -x\n"
            "使い方: program [--waterline-spacing MM] [--buttock-spacing MM] [--sheet A3|A2]\n"
            "                [--fit] [オフセットファイル]  (説明は program --help)\n");
}

TEST(CommandLine, OnlyARunGoesOnHelpAndVersionToStandardOutputAUsageErrorToStandardError) {
  struct Case {
    std::vector<std::string_view> args;
    std::optional<int> status;
    bool out, err;
  };
  const Case cases[] = {
      {{"a.OFF"}, std::nullopt, false, false},
      {{"--help"}, 0, true, false},
      {{"--version"}, 0, true, false},
      {{"--bogus"}, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    ScriptedTerminal term;
    CommandLine line = parse_command_line(kTakesOne, c.args);
    EXPECT_EQ(answer_without_run(line, term, term.charset), c.status);
    EXPECT_EQ(term.out, c.out ? line.message : "");
    EXPECT_EQ(term.err, c.err ? line.message : "");
  }
  // In the locale's own character set, like everything else the programs show.
  LegacyCharset euc;
  ScriptedTerminal term;
  term.charset = &euc;
  CommandLine help = parse_command_line(kTakesOne, {"--help"});
  answer_without_run(help, term, term.charset);
  EXPECT_EQ(term.out, to_terminal(euc, help.message));
  EXPECT_NE(term.out, help.message);
}

// Arguments come in the locale's bytes; a name among them is held, shown and
// handed to the disk as any other name.
TEST(CommandLine, ArgumentsAreDecodedFromTheLocale) {
  LegacyCharset euc;
  ScriptedTerminal term;
  term.charset = &euc;
  std::string name = to_terminal(euc, "船体.OFF"), option = "--fit";
  char program[] = "prog";
  char* argv[] = {program, option.data(), name.data()};
  EXPECT_EQ(arguments(3, argv, term.charset), (std::vector<std::string>{"--fit", "船体.OFF"}));
  term.charset = nullptr;
  EXPECT_EQ(arguments(3, argv, term.charset), (std::vector<std::string>{"--fit", name}));
}

TEST(CommandLine, HelpThatCannotBeWrittenIsAFailure) {
  ScriptedTerminal term;
  term.out_room = 0;  // a full disk behind standard output
  EXPECT_EQ(answer_without_run(parse_command_line(kTakesOne, {"--help"}), term, term.charset), 2);
  EXPECT_EQ(term.err, "標準出力に書き込めません (ディスクに空きがありません)\n");
}

}  // namespace
}  // namespace rt
