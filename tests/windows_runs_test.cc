// The Windows programs, run under wine, against the Linux ones: the same
// answers piped in leave the same files, the same log on standard output,
// the same text on standard error and the same exit status, byte for byte.
// Run by `make test-windows`, which gives the folder of the Windows build in
// WINDOWS_PROGRAMS and the wine prefix in WINEPREFIX.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/testkit/tmux_session.h"
#include "tests/program_runs.h"

namespace {

namespace fs = std::filesystem;

using runs::Case;
using runs::kTilted;
using runs::kViewA;
using runs::kViewB;
using runs::kWigley;
using runs::linux_program;
using runs::Step;

// A measured Wigley hull of 100000 points, the most the converter reads: 100
// sections of 1000 points from keel to sheer, with measuring noise, shuffled.
std::string large_list() {
  constexpr double L = 4000, B = 400, T = 250;
  std::mt19937 rng(100000);
  std::normal_distribution<double> noise(0, 0.3);
  std::vector<std::string> lines;
  char line[96];
  for (int s = 0; s < 100; ++s) {
    const double x = L * (0.5 + s) / 100, xi = 2 * x / L - 1;
    for (int i = 0; i < 1000; ++i) {
      const double zeta = i / 999.0;
      const double z = B / 2 * (1 - xi * xi) * (1 - zeta * zeta);
      std::snprintf(line, sizeof line, "%.3f,%.3f,%.3f\n", x + noise(rng), T * (1 - zeta) + noise(rng),
                    std::max(0.0, z + noise(rng)));
      lines.push_back(line);
    }
  }
  std::shuffle(lines.begin(), lines.end(), rng);
  std::string text;
  for (const std::string& l : lines) text += l;
  return text;
}

// Beside the golden cases, which are held to testdata/golden as well.
const Case kCases[] = {
    {"bow to the left, answers with CR LF as Notepad saves them, the draught asked",
     {{"wigley.csv", kWigley}},
     {{"hullsect", {}, "wigley.csv\r\n1\r\ny\r\nwigley.OFF\r\n", 0}, {"hullstat", {"wigley.OFF"}, "0.24\r\n", 0}}},
    {"two views by the measured turns, then the merged list converted and drawn",
     {{"view_a.csv", kViewA}, {"view_b.csv", kViewB}},
     {{"ptmerge", {}, "view_a.csv\nview_b.csv\nmerged.csv\n", 0},
      {"hullsect", {}, "merged.csv\n2\ny\nmerged.OFF\n", 0},
      {"hullplot", {"merged.OFF"}, "", 0}}},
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
    {"100000 points to the body plan and the hydrostatics",
     {},
     {{"hullsect", {}, "large.csv\n2\ny\nlarge.OFF\n", 0},
      {"hullplot", {"large.OFF"}, "", 0},
      {"hullstat", {"--draught", "0.2", "large.OFF"}, "", 0}},
     {{"large.csv", large_list}}},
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
    {"a mesh with a Japanese name cut at given stations, to port, and the same mesh cut short",
     {{"船体.obj", runs::kWigleyMesh}},
     {{"hullslice", {"--at", "1,5,9.5", "--side", "port", "船体.obj"}, "", 0},
      {"hullslice", {"short.stl"}, "", 2},
      {"hullslice", {"--units", "ft", "船体.obj"}, "", 2}},
     {{"short.stl", [] { return runs::dtmb5415_mesh().substr(0, 5000); }}}},
    {"a point list with a Japanese name converted, faired within a wider tolerance, and the faired hull drawn",
     {{"船体.csv", kWigley}},
     {{"hullsect", {}, "船体.csv\n2\ny\n船体.OFF\n", 0},
      {"hullfair", {"--tolerance", "5", "船体.OFF"}, "", 0},
      {"hullplot", {"船体-faired.OFF"}, "", 0}}},
    {"the fairing refused: a tolerance no surface keeps to, a file that is not there, a knuckle angle out of range",
     {{"wigley.csv", kWigley}},
     {{"hullsect", {}, "wigley.csv\n2\ny\nwigley.OFF\n", 0},
      {"hullfair", {"--tolerance", "0.01", "wigley.OFF"}, "", 2},
      {"hullfair", {}, "none.OFF\n", 2},
      {"hullfair", {"--knuckle", "200", "wigley.OFF"}, "", 2}}},
    {"help, version and a refused command line",
     {},
     {{"hullsect", {"--help"}, "", 0},
      {"ptmerge", {"--version"}, "", 0},
      {"hullplot", {"a.OFF", "b.OFF"}, "", 2},
      {"hullstat", {"--draught"}, "", 2},
      {"hullslice", {"--help"}, "", 0},
      {"hullslice", {"a.stl", "b.stl"}, "", 2},
      {"hullfair", {"--help"}, "", 0},
      {"hullfair", {"--version"}, "", 0}}},
};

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

  // The Windows program of that name run under wine, under `wrapper`'s
  // shell words.
  rt::Finished run_windows(const rt::Scratch& here, const Step& step, const std::string& wrapper = "") const {
    std::vector<std::string> args = {(programs_ / step.program / (step.program + ".exe")).string()};
    args.insert(args.end(), step.args.begin(), step.args.end());
    return here.run("wine", {.args = args, .answers = step.answers, .wrapper = wrapper, .timeout_s = 120});
  }

  fs::path programs_;
};

TEST_F(WindowsRuns, LeaveTheLinuxBuildsBytes) {
  std::vector<Case> cases(std::begin(kCases), std::end(kCases));
  cases.insert(cases.end(), runs::kGoldenCases.begin(), runs::kGoldenCases.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::Scratch on_linux, on_windows;
    runs::lay_out(c, on_linux);
    runs::lay_out(c, on_windows);
    std::vector<rt::Finished> finished;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.program + " answered \"" + step.answers + "\"");
      const rt::Finished expected = on_linux.run(linux_program(step.program), {.args = step.args, .answers = step.answers});
      ASSERT_EQ(expected.status, step.status) << expected.err;
      const rt::Finished got = run_windows(on_windows, step);
      EXPECT_EQ(got.status, expected.status) << got.err;
      EXPECT_EQ(got.out, expected.out);
      EXPECT_EQ(got.err, expected.err);
      finished.push_back(got);
    }
    EXPECT_EQ(on_windows.files(), on_linux.files());
    // A fault in both builds alike shows against the files checked in.
    if (!c.golden.empty()) {
      EXPECT_TRUE(runs::outputs(c, on_windows, finished) == runs::golden_files(c.golden))
          << "the Windows build's files differ from testdata/golden/" << c.golden;
    }
  }
}

// The echo of a Japanese command prompt pipes code page 932. Under wine in a
// Japanese locale (its ANSI code page 932, and no console on a pipe) those
// answers are taken as the Linux build takes the same answers in UTF-8,
// while a line in UTF-8 among them stays UTF-8. make test-windows gives the
// folder of a compiled Japanese locale in JAPANESE_LOCPATH.
TEST_F(WindowsRuns, AnswersInTheCodePageOfAJapaneseCommandPrompt) {
  const char* locales = std::getenv("JAPANESE_LOCPATH");
  ASSERT_TRUE(locales) << "run by make test-windows, which compiles the Japanese locale";
  const std::string japanese = "env LOCPATH=" + rt::shell_quoted(locales) + " LC_ALL=ja_JP.UTF-8";
  struct Case {
    std::string name;
    std::map<std::string, std::string> inputs;
    std::string program, utf8, cp932;
  };
  const Case cases[] = {
      {"the point list and the offsets file named in Japanese, CR LF as the echo ends lines",
       {{"船体.csv", kWigley}},
       "hullsect",
       "船体.csv\n2\ny\n船体の線図.OFF\n",
       "\x91\x44\x91\xcc.csv\r\n2\r\ny\r\n\x91\x44\x91\xcc\x82\xcc\x90\xfc\x90\x7d.OFF\r\n"},
      {"one name in code page 932, one in UTF-8 from a file, and the merged list in 932",
       {{"ビューA.csv", kViewA}, {"ビューB.csv", kViewB}},
       "ptmerge",
       "ビューA.csv\nビューB.csv\n合成.csv\n",
       "\x83\x72\x83\x85\x81\x5b\x41.csv\nビューB.csv\n\x8d\x87\x90\xac.csv\n"},
      // ﾃｽ in code page 932 is c3 bd, UTF-8 ý too: the file that is there
      // tells which was meant, and a name to save in the same folder follows
      // the code page, or the input's encoding once the open has shown it.
      {"half-width kana in code page 932 that are UTF-8 too, to open and to save",
       {{"ﾃｽ.csv", kWigley}},
       "hullsect",
       "ﾃｽ.csv\n2\ny\nﾃｽ.OFF\n",
       "\xc3\xbd.csv\r\n2\r\ny\r\n\xc3\xbd.OFF\r\n"},
      {"the same bytes from a UTF-8 file, and a UTF-8 name to save that code page 932 reads too",
       {{"ý.csv", kWigley}},
       "hullsect",
       "ý.csv\n2\ny\n船.OFF\n",
       "ý.csv\n2\ny\n船.OFF\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::Scratch on_linux, on_windows;
    for (const auto& [name, source] : c.inputs)
      for (const rt::Scratch* here : {&on_linux, &on_windows}) fs::copy_file(source, here->folder() / name);
    const rt::Finished expected = on_linux.run(linux_program(c.program), {.answers = c.utf8});
    ASSERT_EQ(expected.status, 0) << expected.err;
    const rt::Finished got = run_windows(on_windows, {c.program, {}, c.cp932, 0}, japanese);
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, expected.out);
    EXPECT_EQ(got.err, expected.err);
    EXPECT_EQ(on_windows.files(), on_linux.files());
  }
}

}  // namespace

namespace {

// The lines drawing is dated by the local day of the offsets file's last
// change, in the time zone that wine takes from TZ.
TEST_F(WindowsRuns, TheDrawingIsDatedByTheLocalDay) {
  const struct {
    const char* tz;
    const char* day;
  } cases[] = {{"JST-9", "2026-12-27"}, {"EST5EDT,M3.2.0,M11.1.0", "2026-12-26"}, {"UTC0", "2026-12-26"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tz);
    rt::Scratch here;
    here.write("hull.OFF", "\"hull.OFF\"\n4,4,1.2,0.8,0.8\n2\n0\n2,\"M\"\n0 0\n0.8 0.6\n10\n2,\"Q\"\n0 0\n0.8 0.5\n");
    // 23:30 on 26 December in UTC: 08:30 on the 27th in Tokyo.
    fs::last_write_time(here.folder() / "hull.OFF",
                        fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1798327800))));
    const rt::Finished got = run_windows(here, {"hullplot", {"hull.OFF"}, "", 0}, std::string("env TZ=") + c.tz);
    ASSERT_EQ(got.status, 0) << got.err;
    EXPECT_NE(here.files()["hull-lines.svg"].find(std::string(">日付 ") + c.day + "</text>"), std::string::npos);
  }
}

// Alone on a console of its own, as a double-click starts it (wine in a
// terminal gives the program such a console, with no command prompt on
// it), a program ends with a line that says how to close the window, waits
// for a key and then ends with its own status.
TEST_F(WindowsRuns, AloneOnItsConsoleARunEndsOnAKey) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
    int status;
  };
  for (const Case& c : {Case{"hullsect", {"--version"}, 0}, Case{"hullplot", {"a.OFF", "b.OFF"}, 2}}) {
    SCOPED_TRACE(c.program);
    rt::TmuxSession tmux("windows-own-console");
    std::vector<std::string> command = {"env", std::string("WINEPREFIX=") + std::getenv("WINEPREFIX"), "WINEDEBUG=-all",
                                        "wine", (programs_ / c.program / (c.program + ".exe")).string()};
    command.insert(command.end(), c.args.begin(), c.args.end());
    ASSERT_TRUE(tmux.start(command, 80, 24));
    ASSERT_TRUE(tmux.wait_for("何かキーを押すと終了します", 60000)) << tmux.screen();
    EXPECT_EQ(tmux.wait_exit(1000), -1) << "ended without a key";
    tmux.type("x");
    EXPECT_EQ(tmux.wait_exit(20000), c.status) << tmux.screen();
  }
}

}  // namespace
