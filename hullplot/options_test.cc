#include "hullplot/options.h"

#include <gtest/gtest.h>

namespace hullplot {
namespace {

using Action = rt::CommandLine::Action;

// Two lines: one would pass the console's 80 columns.
const std::string kUsage =
    "使い方: hullplot [--draught T] [--waterline-spacing MM] [--buttock-spacing MM]\n"
    "                 [--sheet A3|A2|A1|A0] [--date YYYY-MM-DD] [オフセットファイル]";

// One offsets file name at most and the options of the lines, besides
// --help and --version; anything else is refused before a run starts,
// never taken as a file name. An option's value is taken as it is: the run
// says what is wrong with it.
TEST(Options, OneOptionalFileNameAndTheOptionsOfTheLines) {
  struct Case {
    std::vector<std::string_view> args;
    Action action;
    Arguments given;
    std::string message;
  };
  const Case cases[] = {
      {{}, Action::kRun, {}, ""},
      {{"out/hull.OFF"}, Action::kRun, {"out/hull.OFF"}, ""},
      {{"--", "-hull.OFF"}, Action::kRun, {"-hull.OFF"}, ""},
      {{"--draught", "0.2", "--sheet", "A1", "hull.OFF", "--waterline-spacing", "25", "--buttock-spacing", "-1"},
       Action::kRun,
       {"hull.OFF", "0.2", "25", "-1", "A1"},
       ""},
      {{"--sheet", "A4", "--sheet", "A2"}, Action::kUsageError, {},
       "hullplot: 二度指定されたオプションです: --sheet\n" + kUsage + "  (説明は hullplot --help)\n"},
      {{"--date", "2026-12-26", "hull.OFF"}, Action::kRun, {"hull.OFF", {}, {}, {}, {}, "2026-12-26"}, ""},
      {{"--version"}, Action::kVersion, {}, "hullplot 1.0\n"},
      {{"a.OFF", "b.OFF"}, Action::kUsageError, {},
       "hullplot: 余分な引数です: b.OFF\n" + kUsage + "  (説明は hullplot --help)\n"},
      {{"-o", "hull.svg"}, Action::kUsageError, {},
       "hullplot: 知らないオプションです: -o\n" + kUsage + "  (説明は hullplot --help)\n"},
      {{"hull.OFF", "--draught"}, Action::kUsageError, {},
       "hullplot: 値が指定されていないオプションです: --draught\n" + kUsage + "  (説明は hullplot --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : std::string(c.args.front()));
    rt::CommandLine line = parse_options(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.message, c.message);
    if (line.action != Action::kRun) continue;
    const Arguments got = arguments_of(line);
    EXPECT_EQ(got.named, c.given.named);
    EXPECT_EQ(got.draught, c.given.draught);
    EXPECT_EQ(got.waterline_spacing, c.given.waterline_spacing);
    EXPECT_EQ(got.buttock_spacing, c.given.buttock_spacing);
    EXPECT_EQ(got.sheet, c.given.sheet);
    EXPECT_EQ(got.date, c.given.date);
  }
  const std::string help = parse_options({"hull.OFF", "--help"}).message;
  EXPECT_EQ(help.substr(0, kUsage.size() + 1), kUsage + "\n");
  EXPECT_NE(help.find("  --version  "), std::string::npos);
}

}  // namespace
}  // namespace hullplot
