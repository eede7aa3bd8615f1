#include "hullsect/options.h"

#include <gtest/gtest.h>

namespace hullsect {
namespace {

using Action = rt::CommandLine::Action;

// The converter asks for its files in the dialogs: any argument besides
// --help and --version is refused before a run starts.
TEST(Options, HelpAndVersionOnlyNoFileNames) {
  const std::pair<std::vector<std::string_view>, Action> cases[] = {
      {{}, Action::kRun},
      {{"--help"}, Action::kHelp},
      {{"--version"}, Action::kVersion},
      {{"points.csv"}, Action::kUsageError},
      {{"--", "points.csv"}, Action::kUsageError},
      {{"--fit"}, Action::kUsageError},
      {{"-h"}, Action::kUsageError},
  };
  for (const auto& [args, action] : cases) {
    SCOPED_TRACE(args.empty() ? "(none)" : std::string(args.back()));
    EXPECT_EQ(parse_options(args).action, action);
  }
  EXPECT_EQ(parse_options({"points.csv"}).message,
            "hullsect: 余分な引数です: points.csv\n使い方: hullsect  (説明は hullsect --help)\n");
  EXPECT_EQ(parse_options({"--version"}).message, "hullsect 1.0\n");
  const std::string help = parse_options({"--help"}).message;
  EXPECT_EQ(help.substr(0, help.find('\n')), "使い方: hullsect");
  EXPECT_NE(help.find("TEST0.dat"), std::string::npos);
}

}  // namespace
}  // namespace hullsect
