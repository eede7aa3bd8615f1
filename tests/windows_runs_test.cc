// The Windows programs, run under wine, against the Linux ones: the same
// answers piped in leave the same files, the same log on standard output,
// the same text on standard error and the same exit status, byte for byte.
// Run by `make test-windows`, which gives the folder of the Windows build in
// WINDOWS_PROGRAMS and the wine prefix in WINEPREFIX.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runtime/test_binary.h"

namespace {

namespace fs = std::filesystem;

// One run of one program, and how it must end on Linux.
struct Step {
  std::string program;
  std::vector<std::string> args;
  std::string answers;
  int status;
};

struct Case {
  std::string name;
  std::map<std::string, std::string> inputs;  // a file of the folder, by its source
  std::vector<Step> steps;                    // in one folder, one after the other
};

const std::string kWigley = EXAMPLES "/wigley.csv";
const std::string kViewA = EXAMPLES "/views/view_a.csv";
const std::string kViewB = EXAMPLES "/views/view_b.csv";
const std::string kTilted = EXAMPLES "/views/view_b_tilted.csv";

const Case kCases[] = {
    {"the sample hull to its body plan and hydrostatics, bow to the right",
     {{"wigley.csv", kWigley}},
     {{"hullsect", {}, "wigley.csv\n2\ny\nwigley.OFF\n", 0},
      {"hullplot", {"wigley.OFF"}, "", 0},
      {"hullstat", {"--draught", "0.2", "wigley.OFF"}, "", 0}}},
    {"bow to the left, answers with CR LF as Notepad saves them, the draught asked",
     {{"wigley.csv", kWigley}},
     {{"hullsect", {}, "wigley.csv\r\n1\r\ny\r\nwigley.OFF\r\n", 0}, {"hullstat", {"wigley.OFF"}, "0.25\r\n", 0}}},
    {"two views by the measured turns, then the merged list converted and drawn",
     {{"view_a.csv", kViewA}, {"view_b.csv", kViewB}},
     {{"ptmerge", {}, "view_a.csv\nview_b.csv\nmerged.csv\n", 0},
      {"hullsect", {}, "merged.csv\n2\ny\nmerged.OFF\n", 0},
      {"hullplot", {"merged.OFF"}, "", 0}}},
    {"the tilted view by the fit",
     {{"view_a.csv", kViewA}, {"view_b_tilted.csv", kTilted}},
     {{"ptmerge", {"--fit"}, "view_a.csv\nview_b_tilted.csv\nmerged_fit.csv\n", 0}}},
    {"the tilted view by the measured turns, with the hint of --fit",
     {{"view_a.csv", kViewA}, {"view_b_tilted.csv", kTilted}},
     {{"ptmerge", {}, "view_a.csv\nview_b_tilted.csv\nmerged.csv\n", 0}}},
    {"Japanese file names, read, written and given as an argument",
     {{"船体.csv", kWigley}},
     {{"hullsect", {}, "船体.csv\n2\ny\n船体の線図.OFF\n", 0}, {"hullplot", {"船体の線図.OFF"}, "", 0}}},
    {"files in a folder, with / between the names",
     {{"data/wigley.csv", kWigley}},
     {{"hullsect", {}, "data/wigley.csv\n2\ny\ndata/wigley.OFF\n", 0},
      {"hullplot", {"data/wigley.OFF"}, "", 0}}},
    {"a cancelled dialog ends the merger with status 1 and writes nothing",
     {{"view_a.csv", kViewA}},
     {{"ptmerge", {}, "view_a.csv\n\n", 1}}},
    {"input that ends at the bow-side question",
     {{"wigley.csv", kWigley}},
     {{"hullsect", {}, "wigley.csv\n", 2}}},
    {"a file that is not there, and a folder given as the file to read",
     {{"view_a.csv", kViewA}},
     {{"ptmerge", {}, "view_a.csv\nnone.csv\n", 2}, {"ptmerge", {}, "view_a.csv\n.\n", 2}}},
    {"a field that is not a number",
     {{"points.csv", EXAMPLES "/views/view_a.csv"}},
     {{"hullsect", {}, "points.csv\n2\ny\nhull.OFF\n", 2}}},
    {"saving into a folder that is not there",
     {{"wigley.csv", kWigley}},
     {{"hullsect", {}, "wigley.csv\n2\ny\nnone/wigley.OFF\n", 2}}},
    {"help, version and a refused command line",
     {},
     {{"hullsect", {"--help"}, "", 0},
      {"ptmerge", {"--version"}, "", 0},
      {"hullplot", {"a.OFF", "b.OFF"}, "", 2},
      {"hullstat", {"--draught"}, "", 2}}},
};

std::string linux_program(const std::string& name) {
  const std::map<std::string, std::string> built = {
      {"hullsect", HULLSECT_BIN}, {"ptmerge", PTMERGE_BIN}, {"hullplot", HULLPLOT_BIN}, {"hullstat", HULLSTAT_BIN}};
  return built.at(name);
}

class WindowsRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* programs = std::getenv("WINDOWS_PROGRAMS");
    const char* prefix = std::getenv("WINEPREFIX");
    ASSERT_TRUE(programs && prefix) << "run by make test-windows, which names the Windows build and the wine prefix";
    programs_ = programs;
    // Arguments and file names pass between Linux and wine in the locale's
    // character set: UTF-8 for both builds.
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("WINEDEBUG", "-all", 1);
  }

  // The Windows program of that name run under wine.
  rt::Finished run_windows(const rt::Scratch& here, const Step& step) const {
    std::vector<std::string> args = {(programs_ / step.program / (step.program + ".exe")).string()};
    args.insert(args.end(), step.args.begin(), step.args.end());
    return here.run("wine", {.args = args, .answers = step.answers, .timeout_s = 120});
  }

  fs::path programs_;
};

TEST_F(WindowsRuns, LeaveTheLinuxBuildsBytes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    rt::Scratch on_linux, on_windows;
    for (const auto& [name, source] : c.inputs) {
      for (const rt::Scratch* here : {&on_linux, &on_windows}) {
        fs::create_directories((here->folder() / name).parent_path());
        fs::copy_file(source, here->folder() / name);
      }
    }
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.program + " answered \"" + step.answers + "\"");
      const rt::Finished expected = on_linux.run(linux_program(step.program), {.args = step.args, .answers = step.answers});
      ASSERT_EQ(expected.status, step.status) << expected.err;
      const rt::Finished got = run_windows(on_windows, step);
      EXPECT_EQ(got.status, expected.status) << got.err;
      EXPECT_EQ(got.out, expected.out);
      EXPECT_EQ(got.err, expected.err);
    }
    EXPECT_EQ(on_windows.files(), on_linux.files());
  }
}

}  // namespace
