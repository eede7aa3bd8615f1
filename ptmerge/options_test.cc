#include "ptmerge/options.h"

#include <gtest/gtest.h>

namespace ptmerge {
namespace {

using Action = Options::Action;

TEST(Options, TheOnlyOptionsAreFitMaxRmsHelpAndVersion) {
  struct Case {
    std::vector<std::string_view> args;
    Action action;
    Alignment alignment;
    std::string message_start;
  };
  const Case cases[] = {
      {{}, Action::kRun, Alignment::kMeasured, ""},
      {{"--fit"}, Action::kRun, Alignment::kFit, ""},
      {{"--max-rms", "2.5", "--fit"}, Action::kRun, Alignment::kFit, ""},
      {{"--fit", "--fit"}, Action::kUsageError, Alignment::kFit, "ptmerge: 二度指定されたオプションです: --fit\n"},
      {{"--help"}, Action::kHelp, Alignment::kMeasured, "使い方: ptmerge [--fit] [--max-rms D]\n"},
      {{"--fit", "--help", "--bogus"}, Action::kHelp, Alignment::kFit, "使い方: ptmerge [--fit] [--max-rms D]\n"},
      {{"--version"}, Action::kVersion, Alignment::kMeasured, "ptmerge 1.0\n"},
      {{"--fit", "-f"}, Action::kUsageError, Alignment::kFit, "ptmerge: 知らないオプションです: -f\n"},
      {{"--FIT"}, Action::kUsageError, Alignment::kMeasured, "ptmerge: 知らないオプションです: --FIT\n"},
      {{"view_a.csv"}, Action::kUsageError, Alignment::kMeasured, "ptmerge: 余分な引数です: view_a.csv\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Options o = parse_options(c.args);
    EXPECT_EQ(o.action, c.action) << c.message_start;
    if (o.action == Action::kRun) {
      EXPECT_EQ(o.alignment, c.alignment);
    }
    EXPECT_EQ(o.message.substr(0, c.message_start.size()), c.message_start);
  }
}

TEST(Options, TheBoundTakesTheArgumentAfterIt) {
  EXPECT_EQ(parse_options({"--max-rms", "2.5"}).value("--max-rms"), "2.5");
  EXPECT_EQ(parse_options({}).value("--max-rms"), std::nullopt);
}

TEST(Options, HelpNamesEveryOptionAndAUsageErrorPointsToIt) {
  std::string help = parse_options({"--help"}).message;
  for (const char* option : {"--fit", "--max-rms", "--help", "--version"}) EXPECT_NE(help.find(option), std::string::npos) << option;
  EXPECT_NE(parse_options({"-x"}).message.find("ptmerge --help"), std::string::npos);
}

}  // namespace
}  // namespace ptmerge
