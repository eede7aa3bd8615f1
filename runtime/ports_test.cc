#include "runtime/ports.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

namespace rt {
namespace {

TEST(SystemProcesses, ArgumentsReachTheProgramAsTheyStandWithoutAShell) {
  SystemProcesses processes;
  ProcessResult r;
  ASSERT_TRUE(processes.run({"printf", "%s|", "a b", "$HOME;rm -rf x", "*", "`id`"}, r));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "a b|$HOME;rm -rf x|*|`id`|");
  EXPECT_EQ(r.err, "");

  ASSERT_TRUE(processes.run({"cat"}, r));  // standard input is empty: no waiting for a keyboard
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");

  EXPECT_FALSE(processes.run({"no-such-program-for-this-test"}, r));
  EXPECT_FALSE(processes.run({}, r));
}

TEST(SystemProcesses, StatusAndBothStreamsComeBackWhateverTheirSize) {
  SystemProcesses processes;
  ProcessResult r;
  // Far more than a pipe holds, on both streams at once.
  ASSERT_TRUE(processes.run({"sh", "-c", "seq 1 100000; seq 1 100000 >&2; exit 3"}, r));
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out.size(), 588895u);
  EXPECT_EQ(r.err, r.out);
  ASSERT_TRUE(processes.run({"sh", "-c", "kill -9 $$"}, r));
  EXPECT_EQ(r.status, 128 + 9);
  EXPECT_EQ(processes.environment("RT_SURELY_UNSET_VARIABLE"), "");
}

TEST(SystemDisk, ListsFoldersAndTellsFilesFromFolders) {
  namespace fs = std::filesystem;
  fs::path top = fs::temp_directory_path() / ("rt_disk_test_" + std::to_string(getpid()));
  fs::create_directories(top / "sub");
  std::ofstream(top / "a.csv") << "1\n";
  SystemDisk disk;
  EXPECT_EQ(disk.kind(top.string()), PathKind::folder);
  EXPECT_EQ(disk.kind((top / "a.csv").string()), PathKind::file);
  EXPECT_EQ(disk.kind((top / "none").string()), PathKind::none);
  std::vector<FolderEntry> entries;
  std::string error;
  ASSERT_TRUE(disk.list(top.string(), entries, error));
  std::sort(entries.begin(), entries.end(), [](auto& x, auto& y) { return x.name < y.name; });
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "a.csv");
  EXPECT_FALSE(entries[0].folder);
  EXPECT_EQ(entries[1].name, "sub");
  EXPECT_TRUE(entries[1].folder);
  EXPECT_FALSE(disk.list((top / "none").string(), entries, error));
  EXPECT_EQ(error, "ファイルがありません");
  EXPECT_TRUE(fs::path(disk.current_folder()).is_absolute());
  fs::remove_all(top);
}

namespace fs = std::filesystem;

struct Folder {
  Folder() : dir(fs::temp_directory_path() / ("ports-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(dir);
  }
  ~Folder() { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string text(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
  }
  fs::path dir;
};

// A write replaces the file whole and leaves nothing else beside it; the
// replaced file keeps its permissions, and a name that is a link keeps
// leading to the file it names.
TEST(SystemDisk, WriteReplacesTheFileWholeKeepingItsModeAndLinks) {
  Folder f;
  SystemDisk disk;
  std::string error;
  ASSERT_TRUE(disk.write(f.path("hull.OFF"), "first\n", error)) << error;
  fs::permissions(f.path("hull.OFF"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("hull.OFF", f.dir / "latest.OFF");
  ASSERT_TRUE(disk.write(f.path("latest.OFF"), "second\n", error)) << error;
  EXPECT_TRUE(fs::is_symlink(f.dir / "latest.OFF"));
  EXPECT_EQ(f.text("hull.OFF"), "second\n");
  EXPECT_EQ(fs::status(f.dir / "hull.OFF").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(f.names(), (std::set<std::string>{"hull.OFF", "latest.OFF"}));
}

TEST(SystemDisk, FailuresSayWhyAndLeaveNothingBehind) {
  Folder f;
  fs::create_directories(f.dir / "sub");
  SystemDisk disk;
  struct Case {
    bool write;
    std::string name, error;
  } cases[] = {
      {false, "missing.csv", "ファイルがありません"},
      {false, "sub", "フォルダです"},
      {true, "sub", "フォルダです"},
      {true, "nodir/x.OFF", "フォルダがありません"},
  };
  for (const Case& c : cases) {
    std::string contents, error;
    EXPECT_FALSE(c.write ? disk.write(f.path(c.name), "x\n", error) : disk.read(f.path(c.name), contents, error))
        << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  EXPECT_EQ(f.names(), (std::set<std::string>{"sub"}));
  EXPECT_TRUE(fs::is_empty(f.dir / "sub"));
}

}  // namespace
}  // namespace rt
