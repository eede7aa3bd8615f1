// The built programs' command lines: --help and --version answer at
// once and start no run, an argument a program does not take or an option
// given twice is refused on standard error, and the help fits the 80-column
// console.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/screen.h"
#include "runtime/testkit/test_binary.h"
#include "runtime/testkit/testing.h"
#include "runtime/utf8.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder holding what a whole run of each program would read: a
// program that starts a run here leaves files behind.
struct Folder {
  Folder() {
    const fs::path here = scratch.folder();
    fs::copy_file(EXAMPLES "/wigley.csv", here / "points.csv");
    fs::copy_file(EXAMPLES "/views/view_a.csv", here / "a.csv");
    fs::copy_file(EXAMPLES "/views/view_b.csv", here / "b.csv");
    fs::copy_file(EXAMPLES "/wigley.obj", here / "mesh.obj");
    fs::copy_file(GOLDEN_DIR "/sample/wigley.OFF", here / "wigley.OFF");
    scratch.write("hull.OFF", "\"hull.OFF\"\n4,4,1.2,0.8,0.8\n2\n5\n2,\"M\"\n0 0.2\n0.3 0.5\n0\n2,\"Q\"\n0 0.1\n0.3 0.4\n");
    before = scratch.files();
  }
  std::set<std::string> written() const {
    std::set<std::string> names;
    for (const auto& [name, text] : scratch.files())
      if (!before.count(name)) names.insert(name);
    return names;
  }
  rt::Scratch scratch;
  std::map<std::string, std::string> before;
};

// Each program with the answers that would carry its run to the end.
struct Program {
  std::string name, binary, answers, usage;
};
const Program kPrograms[] = {
    {"hullsect", HULLSECT_BIN, "points.csv\n2\ny\nhull.OFF\n", "使い方: hullsect [--group-tolerance MM] [点リスト]"},
    {"ptmerge", PTMERGE_BIN, "a.csv\nb.csv\nmerged.csv\n", "使い方: ptmerge [--fit] [--max-rms D]"},
    {"hullplot", HULLPLOT_BIN, "points.csv\n2\ny\nhull.OFF\n",
     "使い方: hullplot [--draught T] [--waterline-spacing MM] [--buttock-spacing MM]\n"
     "                 [--sheet A3|A2|A1|A0] [--date YYYY-MM-DD] [オフセットファイル]"},
    {"hullstat", HULLSTAT_BIN, "0.2\n", "使い方: hullstat [--draught T] [--heel-step DEG] [--kg KG] [--trim M] [--lcg X]\n"
     "                 [--flood-angle DEG] [--flood-point X,Y,Z] [--density RHO]\n"
     "                 [--base H] [オフセットファイル]"},
    {"hullslice", HULLSLICE_BIN, "mesh.obj\n",
     "使い方: hullslice [--length-axis AXIS] [--up AXIS] [--bow SIGN] [--units UNIT]\n"
     "                  [--centre-plane V] [--lpp L] [--sections N] [--at S1,S2,...]\n"
     "                  [--side SIDE] [メッシュファイル]"},
    {"hullfair", HULLFAIR_BIN, "wigley.OFF\n", "使い方: hullfair [--tolerance MM] [--knuckle DEG] [オフセットファイル]"},
};

// The file name each program takes on its command line.
std::string its_file(const Program& p) {
  if (p.name == "hullsect") return "points.csv";
  if (p.name == "hullslice") return "mesh.obj";
  if (p.name == "hullfair") return "wigley.OFF";
  return p.name == "ptmerge" ? "" : "hull.OFF";
}

TEST(CommandLine, HelpAndVersionAnswerWithoutStartingARun) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    Folder here;
    // A file name is no reason to draw or compute it when help is asked for.
    std::vector<std::string> args = {"--help"};
    if (!its_file(p).empty()) args.insert(args.begin(), its_file(p));
    const rt::Finished help = here.scratch.run(p.binary, {.args = args, .answers = p.answers});
    ASSERT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.substr(0, p.usage.size() + 1), p.usage + "\n");
    for (const char* option : {"--help", "--version"}) EXPECT_NE(help.out.find(option), std::string::npos) << option;
    for (const std::string& line : rt::lines_of(help.out)) EXPECT_LE(rt::text_columns(line), rt::Screen::kCols) << line;
    EXPECT_EQ(help.out.find('\x1b'), std::string::npos);  // no screen drawn
    EXPECT_EQ(help.out.find("【"), std::string::npos);    // no dialog shown
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(here.written().empty());

    const rt::Finished version = here.scratch.run(p.binary, {.args = {"--version"}, .answers = p.answers});
    ASSERT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, p.name + " 1.0\n");
    EXPECT_TRUE(here.written().empty());
  }
}

TEST(CommandLine, WhatAProgramDoesNotTakeIsRefusedBeforeARun) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"hullsect", {"points.csv", "points.csv"}},
      {"hullsect", {"--fit"}},
      {"ptmerge", {"a.csv"}},
      {"hullplot", {"hull.OFF", "hull.OFF"}},
      {"hullplot", {"-o"}},
      {"hullstat", {"hull.OFF", "hull.OFF"}},
      {"hullstat", {"-d"}},
      {"ptmerge", {"--max-rms", "5", "--max-rms", "6"}},
      {"hullplot", {"--sheet", "A2", "hull.OFF", "--sheet", "A2"}},
      {"hullstat", {"--draught", "0.2", "--kg", "0.2", "--draught", "0.3"}},
      {"hullslice", {"mesh.obj", "mesh.obj"}},
      {"hullslice", {"--sections", "5", "--sections", "7"}},
      {"hullfair", {"--knot"}},
      {"hullfair", {"--tolerance", "3", "wigley.OFF", "--tolerance", "3"}},
  };
  for (const auto& c : cases) {
    const std::string& name = c.first;
    const std::vector<std::string>& args = c.second;
    SCOPED_TRACE(name + " " + ::testing::PrintToString(args));
    const Program& p = *std::find_if(std::begin(kPrograms), std::end(kPrograms),
                                     [&](const Program& q) { return q.name == name; });
    Folder here;
    const rt::Finished done = here.scratch.run(p.binary, {.args = args, .answers = p.answers});
    EXPECT_EQ(done.status, 2);
    EXPECT_EQ(done.out, "");
    // A repeated option is named, not its value.
    const bool repeated = args.size() > 2;
    const std::string& named = repeated ? args[args.size() - 2] : args.back();
    const std::string what = repeated                   ? "二度指定されたオプションです: "
                             : named.starts_with("-") ? "知らないオプションです: "
                                                      : "余分な引数です: ";
    EXPECT_EQ(done.err.substr(0, done.err.find('\n')), name + ": " + what + named);
    EXPECT_NE(done.err.find(p.usage + "  (説明は " + name + " --help)\n"), std::string::npos) << done.err;
    EXPECT_TRUE(here.written().empty());
  }
}

// The same folder and answers do make files when a run starts, so the
// checks above would see one.
TEST(CommandLine, TheFolderLeavesFilesWhenARunStarts) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    Folder here;
    // hullsect's answers name its file in the dialog.
    const std::vector<std::string> args =
        p.name == "hullplot" || p.name == "hullstat" ? std::vector<std::string>{its_file(p)} : std::vector<std::string>{};
    const rt::Finished done = here.scratch.run(p.binary, {.args = args, .answers = p.answers});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_FALSE(here.written().empty());
  }
}

}  // namespace
