#include "hullstat/options.h"

#include <gtest/gtest.h>

namespace hullstat {
namespace {

using Action = rt::CommandLine::Action;

TEST(Options, AFileADraughtHelpAndVersion) {
  struct Case {
    std::vector<std::string_view> args;
    Action action;
    std::vector<std::string> names;
    std::optional<std::string> draught;
    std::string message_start;
    std::optional<std::string> density = std::nullopt;
    std::optional<std::string> base = std::nullopt;
  };
  const Case cases[] = {
      {{}, Action::kRun, {}, std::nullopt, ""},
      {{"--draught", "0.2", "hull.OFF"}, Action::kRun, {"hull.OFF"}, "0.2", ""},
      // The draught is the argument after it, whatever it looks like: the
      // run says what is wrong with it.
      {{"hull.OFF", "--draught", "-1"}, Action::kRun, {"hull.OFF"}, "-1", ""},
      {{"--density", "1.0", "hull.OFF", "--draught", "0.2"}, Action::kRun, {"hull.OFF"}, "0.2", "", "1.0"},
      {{"--base", "0.5", "hull.OFF"}, Action::kRun, {"hull.OFF"}, std::nullopt, "", std::nullopt, "0.5"},
      {{"--help"}, Action::kHelp, {}, std::nullopt, "使い方: hullstat [--draught T] [--heel-step DEG] [--kg KG] [--trim M] [--lcg X]\n"},
      {{"--draught"}, Action::kUsageError, {}, std::nullopt,
       "hullstat: 値が指定されていないオプションです: --draught\n"},
      {{"a.OFF", "b.OFF"}, Action::kUsageError, {}, std::nullopt, "hullstat: 余分な引数です: b.OFF\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message_start.empty() ? "run" : c.message_start);
    const rt::CommandLine line = parse_options(c.args);
    EXPECT_EQ(line.action, c.action);
    if (line.action == Action::kRun) {
      EXPECT_EQ(line.names, c.names);
      EXPECT_EQ(line.value("--draught"), c.draught);
      EXPECT_EQ(line.value("--density"), c.density);
      EXPECT_EQ(line.value("--base"), c.base);
    }
    EXPECT_EQ(line.message.substr(0, c.message_start.size()), c.message_start);
  }
}

}  // namespace
}  // namespace hullstat
