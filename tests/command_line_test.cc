// The built programs' command lines: --help and --version answer at
// once and start no run, an argument a program does not take is refused on
// standard error, and the help fits the 80-column console.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/screen.h"
#include "runtime/utf8.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scratch folder holding what a whole run of each program would read, and
// the answers that would carry it to the end: a program that starts a run
// here leaves files behind.
struct Folder {
  Folder() : dir(fs::temp_directory_path() / ("command_line_" + std::to_string(std::random_device{}()))) {
    fs::create_directories(dir);
    fs::copy_file(EXAMPLES "/wigley.csv", dir / "points.csv");
    fs::copy_file(EXAMPLES "/views/view_a.csv", dir / "a.csv");
    fs::copy_file(EXAMPLES "/views/view_b.csv", dir / "b.csv");
    std::ofstream(dir / "hull.OFF")
        << "\"hull.OFF\"\n4,4,1.2,0.8,0.8\n2\n5\n2,\"M\"\n0 0.2\n0.3 0.5\n0\n2,\"Q\"\n0 0.1\n0.3 0.4\n";
    std::ofstream(dir / "answers.txt") << "points.csv\n2\ny\nhull.OFF\n";
    std::ofstream(dir / "views.txt") << "a.csv\nb.csv\nmerged.csv\n";
    std::ofstream(dir / "draught.txt") << "0.2\n";
    for (const auto& entry : fs::directory_iterator(dir)) before.insert(entry.path().filename().string());
  }
  ~Folder() { fs::remove_all(dir); }
  // Runs `command` here with the answers on standard input; its status.
  int run(const std::string& command, const std::string& answers) const {
    const std::string line = "cd '" + dir.string() + "' && " + command + " <" + answers + " >out.txt 2>err.txt";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::set<std::string> written() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (!before.count(name) && name != "out.txt" && name != "err.txt") names.insert(name);
    }
    return names;
  }
  std::string out() const { return read_file(dir / "out.txt"); }
  std::string err() const { return read_file(dir / "err.txt"); }
  fs::path dir;
  std::set<std::string> before;
};

struct Program {
  std::string name, binary, answers, usage;
};
const Program kPrograms[] = {
    {"hullsect", HULLSECT_BIN, "answers.txt", "使い方: hullsect"},
    {"ptmerge", PTMERGE_BIN, "views.txt", "使い方: ptmerge [--fit]"},
    {"hullplot", HULLPLOT_BIN, "answers.txt", "使い方: hullplot [オフセットファイル]"},
    {"hullstat", HULLSTAT_BIN, "draught.txt", "使い方: hullstat [--draught T] [オフセットファイル]"},
};

// The programs that take the offsets file's name.
bool takes_offsets(const Program& p) { return p.name == "hullplot" || p.name == "hullstat"; }

TEST(CommandLine, HelpAndVersionAnswerWithoutStartingARun) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    Folder here;
    // A file name is no reason to draw or compute it when help is asked for.
    const std::string file = takes_offsets(p) ? " hull.OFF" : "";
    ASSERT_EQ(here.run("'" + p.binary + "'" + file + " --help", p.answers), 0) << here.err();
    const std::string help = here.out();
    EXPECT_EQ(help.substr(0, help.find('\n')), p.usage);
    for (const char* option : {"--help", "--version"}) EXPECT_NE(help.find(option), std::string::npos) << option;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(rt::text_columns(line), rt::Screen::kCols) << line;
    EXPECT_EQ(help.find('\x1b'), std::string::npos);  // no screen drawn
    EXPECT_EQ(help.find("【"), std::string::npos);    // no dialog shown
    EXPECT_EQ(here.err(), "");
    EXPECT_TRUE(here.written().empty());

    ASSERT_EQ(here.run("'" + p.binary + "' --version", p.answers), 0) << here.err();
    EXPECT_EQ(here.out(), p.name + " 1.0\n");
    EXPECT_TRUE(here.written().empty());
  }
}

TEST(CommandLine, WhatAProgramDoesNotTakeIsRefusedBeforeARun) {
  const std::pair<std::string, std::string> cases[] = {
      {"hullsect", "points.csv"},  // the converter asks for its file in the dialog
      {"hullsect", "--fit"},
      {"ptmerge", "a.csv"},
      {"hullplot", "hull.OFF hull.OFF"},
      {"hullplot", "-o"},
      {"hullstat", "hull.OFF hull.OFF"},
      {"hullstat", "-d"},
  };
  for (const auto& c : cases) {
    const std::string& name = c.first;
    const std::string& args = c.second;
    SCOPED_TRACE(name + " " + args);
    const Program& p = *std::find_if(std::begin(kPrograms), std::end(kPrograms),
                                     [&](const Program& q) { return q.name == name; });
    Folder here;
    EXPECT_EQ(here.run("'" + p.binary + "' " + args, p.answers), 2);
    EXPECT_EQ(here.out(), "");
    const std::string err = here.err();
    const std::string what = args.starts_with("-") ? "知らないオプションです: " : "余分な引数です: ";
    EXPECT_EQ(err.substr(0, err.find('\n')), name + ": " + what + args.substr(args.rfind(' ') + 1));
    EXPECT_NE(err.find(p.usage + "  (説明は " + name + " --help)\n"), std::string::npos) << err;
    EXPECT_TRUE(here.written().empty());
  }
}

// The same folder and answers do make files when a run starts, so the
// checks above would see one.
TEST(CommandLine, TheFolderLeavesFilesWhenARunStarts) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    Folder here;
    const std::string file = takes_offsets(p) ? " hull.OFF" : "";
    EXPECT_EQ(here.run("'" + p.binary + "'" + file, p.answers), 0) << here.err();
    EXPECT_FALSE(here.written().empty());
  }
}

}  // namespace
