#include "runtime/ports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

namespace rt {
namespace {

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
