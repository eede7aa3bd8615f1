#include "runtime/ports.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
    EXPECT_FALSE(c.write ? disk.write(f.path(c.name), "x\n", error)
                         : disk.read(f.path(c.name), 100, contents, error) != ReadEnd::not_opened)
        << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  EXPECT_EQ(f.names(), (std::set<std::string>{"sub"}));
  EXPECT_TRUE(fs::is_empty(f.dir / "sub"));
}

// Names that cannot be read whole, each for its own reason: none may hold
// the run (a pipe without a writer blocked the open), read forever (a
// device) or pass for a shorter file (a read error looked like the end).
TEST(SystemDisk, WhatCannotBeReadWholeIsRefusedWithItsReason) {
  Folder f;
  std::ofstream(f.dir / "a.csv") << "1,2,3\n";
  fs::create_symlink("loop", f.dir / "loop");
  ASSERT_EQ(::mkfifo(f.path("pipe.csv").c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock_path = f.path("sock");
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, sock_path.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  struct Case {
    std::string name;
    ReadEnd end;
    std::string error;
  } cases[] = {
      {f.path("a.csv/x"), ReadEnd::not_opened, "途中にフォルダでないものがあるパスです"},
      {f.path("loop"), ReadEnd::not_opened, "シンボリックリンクをたどる回数が多すぎます"},
      {f.path(std::string(300, 'a') + ".csv"), ReadEnd::not_opened, "ファイル名が長すぎます"},
      {f.path("pipe.csv"), ReadEnd::not_opened, "通常のファイルではなく、パイプです"},
      {f.path("sock"), ReadEnd::not_opened, "通常のファイルではなく、ソケットです"},
      {"/dev/zero", ReadEnd::not_opened, "通常のファイルではなく、装置です"},
      {"/dev/null", ReadEnd::not_opened, "通常のファイルではなく、装置です"},
      // Opens as a regular file; reading its first page fails.
      {"/proc/self/mem", ReadEnd::failed, "入出力エラーです"},
  };
  SystemDisk disk;
  alarm(20);  // a read that blocks fails the test instead of holding it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 60));
    std::string contents = "earlier", error;
    EXPECT_EQ(disk.read(c.name, 1000, contents, error), c.end);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(contents, "");
  }
  alarm(0);
  ::close(sock);
}

// A file is read up to its limit and no further: peak memory follows the
// limit, not the file. Files in /proc show a size of 0 and hold more.
TEST(SystemDisk, ReadsAtMostTheLimit) {
  Folder f;
  const std::string text = "1,2,3\r\n4,5,6\r\n";
  std::ofstream(f.dir / "a.csv", std::ios::binary) << text;
  // A hole of a gigabyte takes no room on the disk.
  std::ofstream(f.dir / "huge.csv").close();
  fs::resize_file(f.dir / "huge.csv", 1u << 30);
  SystemDisk disk;
  std::string contents, error;
  EXPECT_EQ(disk.read(f.path("a.csv"), text.size(), contents, error), ReadEnd::whole);
  EXPECT_EQ(contents, text);
  EXPECT_EQ(disk.read(f.path("a.csv"), text.size() - 1, contents, error), ReadEnd::too_large);
  EXPECT_EQ(contents, "");

  std::string huge;
  EXPECT_EQ(disk.read(f.path("huge.csv"), 1000, huge, error), ReadEnd::too_large);
  EXPECT_LT(huge.capacity(), 100000u);

  std::string smaps;
  ASSERT_EQ(disk.read("/proc/self/smaps", 1u << 24, smaps, error), ReadEnd::whole) << error;
  EXPECT_GT(smaps.size(), 4096u);
  EXPECT_EQ(smaps.back(), '\n');
  EXPECT_EQ(disk.read("/proc/self/smaps", 1000, smaps, error), ReadEnd::too_large);
}

// Every errno the file calls can give has a Japanese text of its own; any
// other shows its number, never the C library's English.
TEST(Reason, EveryErrnoOfTheFileCallsHasAJapaneseText) {
  const int errs[] = {ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, ELOOP, ENAMETOOLONG, EIO, ENOSPC, EDQUOT, EFBIG,
                      EOVERFLOW, EROFS, EMFILE, ENFILE, ETXTBSY, EBUSY, EXDEV, EMLINK, ENXIO, ENODEV, EAGAIN,
                      EINVAL, EOPNOTSUPP, EEXIST, ENOTEMPTY, EINTR, ENOMEM, EPIPE, ESTALE, EREMOTEIO, ENOMEDIUM,
                      ENOLCK, EBADF, EFAULT, ECANCELED};
  std::set<std::string> texts;
  for (int err : errs) {
    SCOPED_TRACE(std::strerror(err));
    const std::string text = reason(err);
    EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        << text;
    EXPECT_EQ(text.find("エラー番号"), std::string::npos) << text;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), std::size(errs));  // no two alike
  EXPECT_EQ(reason(EHOSTDOWN), "エラー番号 " + std::to_string(EHOSTDOWN) + " のエラーです");
  EXPECT_EQ(reason(0x7fff), "エラー番号 32767 のエラーです");
}

}  // namespace
}  // namespace rt
