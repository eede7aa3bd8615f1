#include "hullplot/options.h"

#include <gtest/gtest.h>

namespace hullplot {
namespace {

using Action = rt::CommandLine::Action;

// One offsets file name at most, besides --help and --version; anything
// else is refused before a run starts, never taken as a file name.
TEST(Options, OneOptionalFileNameAndNoOtherOptions) {
  struct Case {
    std::vector<std::string_view> args;
    Action action;
    std::vector<std::string> names;
    std::string message;
  };
  const Case cases[] = {
      {{}, Action::kRun, {}, ""},
      {{"out/hull.OFF"}, Action::kRun, {"out/hull.OFF"}, ""},
      {{"--", "-hull.OFF"}, Action::kRun, {"-hull.OFF"}, ""},
      {{"--version"}, Action::kVersion, {}, "hullplot 1.0\n"},
      {{"a.OFF", "b.OFF"}, Action::kUsageError, {},
       "hullplot: 余分な引数です: b.OFF\n使い方: hullplot [オフセットファイル]  (説明は hullplot --help)\n"},
      {{"-o", "hull.svg"}, Action::kUsageError, {},
       "hullplot: 知らないオプションです: -o\n使い方: hullplot [オフセットファイル]  (説明は hullplot --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : std::string(c.args.front()));
    rt::CommandLine line = parse_options(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.names, c.names);
    EXPECT_EQ(line.message, c.message);
  }
  const std::string help = parse_options({"hull.OFF", "--help"}).message;
  EXPECT_EQ(help.substr(0, help.find('\n')), "使い方: hullplot [オフセットファイル]");
  EXPECT_NE(help.find("  --version  "), std::string::npos);
}

}  // namespace
}  // namespace hullplot
