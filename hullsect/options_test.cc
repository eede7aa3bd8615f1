/*
 * Checks how the command line is split into an action, a point-list name and a group tolerance. A
 * table of argument lists goes through parse_options, and those that lead to a run go on through
 * arguments_of; the messages for errors, version and help are compared afterwards.
 */
#include "hullsect/options.h"

#include <gtest/gtest.h>

namespace hullsect {
namespace {

using Action = rt::CommandLine::Action;

// The point list may be named; the dialog asks for it otherwise. One name
// at most, and --group-tolerance takes the argument after it.
TEST(Options, OnePointListAndTheGroupTolerance) {
  struct Case {
    std::vector<std::string_view> args;
    Action action;
    std::string named = "";
    std::optional<std::string> tolerance = std::nullopt;
  };
  // After "--" a leading dash belongs to the name. The tolerance "x" is accepted because the
  // parser hands values on as text.
  const Case cases[] = {
      {{}, Action::kRun},
      {{"--help"}, Action::kHelp},
      {{"--version"}, Action::kVersion},
      {{"points.csv"}, Action::kRun, "points.csv"},
      {{"--", "-points.csv"}, Action::kRun, "-points.csv"},
      {{"--group-tolerance", "500", "points.csv"}, Action::kRun, "points.csv", "500"},
      {{"points.csv", "--group-tolerance", "x"}, Action::kRun, "points.csv", "x"},
      {{"a.csv", "b.csv"}, Action::kUsageError},
      {{"--group-tolerance"}, Action::kUsageError},
      {{"--fit"}, Action::kUsageError},
      {{"-h"}, Action::kUsageError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const rt::CommandLine line = parse_options(c.args);
    EXPECT_EQ(line.action, c.action);
    // Help, version and usage errors end here, as their rows give no name or tolerance to compare.
    if (c.action != Action::kRun) continue;
    const Arguments args = arguments_of(line);
    EXPECT_EQ(args.named, c.named);
    EXPECT_EQ(args.group_tolerance, c.tolerance);
  }
  EXPECT_EQ(parse_options({"a.csv", "b.csv"}).message,
            "hullsect: 余分な引数です: b.csv\n使い方: hullsect [--group-tolerance MM] [点リスト]  (説明は hullsect --help)\n");
  EXPECT_EQ(parse_options({"--version"}).message, "hullsect 1.0\n");
  const std::string help = parse_options({"--help"}).message;
  // The first line of the help is the same usage line that follows an error.
  EXPECT_EQ(help.substr(0, help.find('\n')), "使い方: hullsect [--group-tolerance MM] [点リスト]");
  for (const char* word : {"TEST0.dat", "--group-tolerance MM", "Y は高さ"}) EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace hullsect
