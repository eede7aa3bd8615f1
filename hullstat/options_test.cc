#include "hullstat/options.h"

#include <gtest/gtest.h>

namespace hullstat {
namespace {

using Action = Options::Action;

TEST(Options, AFileADraughtHelpAndVersion) {
  struct Case {
    std::vector<std::string_view> args;
    Action action;
    std::string offsets;
    std::optional<std::string> draught;
    std::string message_start;
  };
  const Case cases[] = {
      {{}, Action::kRun, "", std::nullopt, ""},
      {{"hull.OFF"}, Action::kRun, "hull.OFF", std::nullopt, ""},
      {{"--draught", "0.2", "hull.OFF"}, Action::kRun, "hull.OFF", "0.2", ""},
      // The draught is the next argument, whatever it looks like: the run
      // says what is wrong with it.
      {{"hull.OFF", "--draught", "-1"}, Action::kRun, "hull.OFF", "-1", ""},
      {{"--draught", "0.2", "--draught", "0.3"}, Action::kRun, "", "0.3", ""},
      {{"--help"}, Action::kHelp, "", std::nullopt, "使い方: hullstat [--draught 喫水] [オフセットファイル]\n"},
      {{"hull.OFF", "--version", "--bogus"}, Action::kVersion, "", std::nullopt, "hullstat 1.0\n"},
      {{"--draught"}, Action::kUsageError, "", std::nullopt, "hullstat: --draught のあとに喫水がありません\n"},
      {{"-d", "0.2"}, Action::kUsageError, "", std::nullopt, "hullstat: 知らないオプションです: -d\n"},
      {{"a.OFF", "b.OFF"}, Action::kUsageError, "", std::nullopt, "hullstat: 余分な引数です: b.OFF\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message_start.empty() ? c.offsets : c.message_start);
    const Options o = parse_options(c.args);
    EXPECT_EQ(o.action, c.action);
    if (o.action == Action::kRun) {
      EXPECT_EQ(o.offsets, c.offsets);
      EXPECT_EQ(o.draught, c.draught);
    }
    EXPECT_EQ(o.message.substr(0, c.message_start.size()), c.message_start);
  }
}

TEST(Options, HelpNamesEveryOptionAndAUsageErrorPointsToIt) {
  const std::string help = parse_options({"--help"}).message;
  for (const char* option : {"--draught", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  EXPECT_NE(parse_options({"-x"}).message.find("hullstat --help"), std::string::npos);
}

}  // namespace
}  // namespace hullstat
