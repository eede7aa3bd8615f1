#include "runtime/charset.h"
#include "runtime/posix/charset.h"
#include "runtime/posix/io.h"
#include "runtime/posix/system.h"
#include "runtime/save_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>

namespace rt {
namespace {

// A header that an older Japanese program wrote in Shift-JIS: "番号,X,Y,Z".
TEST(IconvCharset, AShiftJisFieldIsShownAsTextWhereTheTerminalHasItsCharacters) {
  const std::string sjis = "\x94\xD4\x8D\x86,X,Y,Z";
  IconvCharset utf8("UTF-8"), euc("EUC-JP"), latin("ISO-8859-1");
  EXPECT_EQ(shift_jis_shown(utf8, sjis), "番号,X,Y,Z");
  EXPECT_EQ(shift_jis_shown(euc, sjis), "番号,X,Y,Z");
  EXPECT_EQ(shift_jis_shown(latin, sjis), std::nullopt);  // no code for 番: the bytes stay escaped
  EXPECT_EQ(shift_jis_shown(utf8, "番号"), std::nullopt);  // UTF-8 already
  EXPECT_EQ(shift_jis_shown(utf8, "\x94"), std::nullopt);  // a lead byte alone is no Shift-JIS
}

TEST(SystemProcesses, ArgumentsReachTheProgramAsTheyStandWithoutAShell) {
  SystemProcesses processes;
  ProcessResult r;
  ASSERT_TRUE(processes.run({"printf", "%s|", "a b", "$HOME;rm -rf x", "*", "`id`"}, 4096, r));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "a b|$HOME;rm -rf x|*|`id`|");
  EXPECT_EQ(r.err, "");

  ASSERT_TRUE(processes.run({"cat"}, 4096, r));  // standard input is empty: no waiting for a keyboard
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");

  EXPECT_FALSE(processes.run({"no-such-program-for-this-test"}, 4096, r));
  EXPECT_FALSE(processes.run({}, 4096, r));
}

TEST(SystemProcesses, StatusAndBothStreamsComeBackWhateverTheirSize) {
  SystemProcesses processes;
  ProcessResult r;
  // Far more than a pipe holds, on both streams at once.
  ASSERT_TRUE(processes.run({"sh", "-c", "seq 1 100000; seq 1 100000 >&2; exit 3"}, 1 << 20, r));
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out.size(), 588895u);
  EXPECT_EQ(r.err, r.out);
  ASSERT_TRUE(processes.run({"sh", "-c", "kill -9 $$"}, 4096, r));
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
  // Everything in the folder and its subfolders, hidden names too.
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) out.insert(e.path().lexically_relative(dir).string());
    return out;
  }
  fs::path dir;
};

// A write replaces the file whole and leaves nothing else beside it; the
// replaced file keeps its permissions, and a name that is a link keeps
// leading to the file it names.
// A file's last change in seconds since 1970 UTC, before 1970 too; none for
// a name that is no file.
// The offset of the zone in TZ at that time: summer time where it was kept
// then, and none in UTC.
TEST(SystemClock, TellsTheLocalTimeZonesOffsetAtATime) {
  const struct {
    const char* tz;
    std::int64_t seconds, offset;
  } cases[] = {
      {"JST-9", 1798327800, 9 * 3600},
      {"EST5EDT,M3.2.0,M11.1.0", 1798246800, -5 * 3600},  // December
      {"EST5EDT,M3.2.0,M11.1.0", 1782900000, -4 * 3600},  // July, summer time
      {"UTC0", 1798327800, 0},
  };
  const char* was = std::getenv("TZ");
  const std::string before = was ? was : "";
  SystemClock clock;
  for (const auto& c : cases) {
    setenv("TZ", c.tz, 1);
    EXPECT_EQ(clock.utc_offset(c.seconds), c.offset) << c.tz;
  }
  if (was) setenv("TZ", before.c_str(), 1);
  else unsetenv("TZ");
}

TEST(SystemDisk, TellsWhenAFileWasLastChanged) {
  namespace fs = std::filesystem;
  fs::path top = fs::temp_directory_path() / ("rt_modified_test_" + std::to_string(getpid()));
  fs::create_directories(top);
  const std::string name = (top / "hull.OFF").string();
  std::ofstream(name) << "1\n";
  SystemDisk disk;
  for (std::int64_t when : {std::int64_t(1798329599), std::int64_t(-86401), std::int64_t(0)}) {
    const struct timespec times[2] = {{time_t(when), 0}, {time_t(when), 999999999}};
    ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    std::int64_t seconds = 7;
    EXPECT_TRUE(disk.modified(name, seconds));
    EXPECT_EQ(seconds, when);
  }
  std::int64_t seconds = 7;
  EXPECT_FALSE(disk.modified((top / "none").string(), seconds));
  fs::remove_all(top);
}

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
    SCOPED_TRACE((c.write ? "write " : "read ") + c.name);
    std::string contents, error;
    EXPECT_FALSE(c.write ? disk.write(f.path(c.name), "x\n", error)
                         : disk.read(f.path(c.name), 100, contents, error) != ReadEnd::not_opened);
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(f.names(), (std::set<std::string>{"sub"}));
  EXPECT_TRUE(fs::is_empty(f.dir / "sub"));
}

const bool kRoot = ::geteuid() == 0;

// A name that is a link writes the file at the end of its chain, made there
// when it is not there yet; relative targets count from the link's own
// folder. Every link stays a link, and nothing else is left.
TEST(SystemDisk, WriteThroughLinksMakesOrReplacesTheFileTheyLeadTo) {
  struct Case {
    std::string what, name;
    std::vector<std::pair<std::string, std::string>> links;  // link, target ("@" the folder's absolute path)
    std::string file;                                        // where the contents land
    std::set<std::string> names;
  } cases[] = {
      {"a link to a file not made yet", "new.OFF", {{"new.OFF", "made.OFF"}}, "made.OFF", {"new.OFF", "made.OFF", "sub"}},
      {"a chain, relative then absolute", "a.OFF", {{"a.OFF", "b.OFF"}, {"b.OFF", "@/sub/c.OFF"}}, "sub/c.OFF",
       {"a.OFF", "b.OFF", "sub", "sub/c.OFF"}},
      {"a relative target from a subfolder", "sub/up.OFF", {{"sub/up.OFF", "../top.OFF"}}, "top.OFF",
       {"sub", "sub/up.OFF", "top.OFF"}},
      {"a link inside a linked folder", "to-sub/in.OFF", {{"to-sub", "sub"}, {"sub/in.OFF", "x.OFF"}}, "sub/x.OFF",
       {"to-sub", "sub", "sub/in.OFF", "sub/x.OFF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    fs::create_directories(f.dir / "sub");
    for (auto [link, to] : c.links) {
      if (to[0] == '@') to = f.dir.string() + to.substr(1);
      fs::create_symlink(to, f.dir / link);
    }
    SystemDisk disk;
    std::string error;
    ASSERT_TRUE(disk.write(f.path(c.name), "made\n", error)) << error;
    EXPECT_EQ(f.text(c.file), "made\n");
    ASSERT_TRUE(disk.write(f.path(c.name), "replaced\n", error)) << error;
    EXPECT_EQ(f.text(c.file), "replaced\n");
    for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(f.dir / link)) << link;
    EXPECT_EQ(f.names(), c.names);
  }

  Folder f;
  fs::create_symlink("loop.OFF", f.dir / "loop.OFF");
  SystemDisk disk;
  std::string error;
  EXPECT_FALSE(disk.write(f.path("loop.OFF"), "x\n", error));
  EXPECT_NE(error, "");
  EXPECT_EQ(f.names(), (std::set<std::string>{"loop.OFF"}));
}

// A pipe takes the bytes where it is and stays a pipe, whatever link leads
// to it; one that no program reads is a failure at once, not a run held for
// good, and a socket is refused.
TEST(SystemDisk, APipeIsWrittenInPlaceAndOneWithoutAReaderFailsAtOnce) {
  Folder f;
  ASSERT_EQ(::mkfifo(f.path("pipe").c_str(), 0644), 0);
  fs::create_symlink("pipe", f.dir / "to-pipe");
  SystemDisk disk;
  std::string error;
  ::alarm(20);  // a write that waits for a reader ends the test here
  EXPECT_FALSE(disk.write(f.path("to-pipe"), "nobody reads\n", error));
  EXPECT_EQ(error, "読み手のいないパイプです");
  ::alarm(0);

  const int reader = ::open(f.path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(disk.write(f.path("to-pipe"), "through the pipe\n", error)) << error;
  char buf[64] = {};
  EXPECT_EQ(::read(reader, buf, sizeof buf), 17);
  EXPECT_EQ(std::string(buf), "through the pipe\n");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(f.dir / "pipe"));

  // A name such as /dev/stdout, a link only the system can follow.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  EXPECT_TRUE(disk.write("/dev/fd/" + std::to_string(ends[1]), "to standard output\n", error)) << error;
  EXPECT_EQ(::read(ends[0], buf, sizeof buf), 19);
  EXPECT_EQ(std::string(buf, 19), "to standard output\n");
  ::close(ends[0]);
  ::close(ends[1]);

  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock_path = f.path("sock");
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  sock_path.copy(addr.sun_path, sock_path.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  EXPECT_FALSE(disk.write(sock_path, "x\n", error));
  EXPECT_EQ(error, "書き込めない種類のファイルです");
  ::close(sock);
  EXPECT_TRUE(fs::is_socket(f.dir / "sock"));
  EXPECT_EQ(f.names(), (std::set<std::string>{"pipe", "to-pipe", "sock"}));
}

// A character device (the null device, a full one) takes the bytes where it
// is; a disk device is never written. Each stays the node it was.
TEST(SystemDisk, ACharacterDeviceIsWrittenInPlaceADiskDeviceIsRefused) {
  if (!kRoot) GTEST_SKIP() << "making device nodes needs root";
  Folder f;
  ASSERT_EQ(::mknod(f.path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(::mknod(f.path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  ASSERT_EQ(::mknod(f.path("disk").c_str(), S_IFBLK | 0660, makedev(7, 200)), 0);
  fs::create_symlink("null", f.dir / "to-null");
  SystemDisk disk;
  struct Case {
    std::string name;
    bool written;
    std::string error;
  } cases[] = {
      {"null", true, ""},
      {"to-null", true, ""},
      {"full", false, "ディスクに空きがありません"},
      {"disk", false, "書き込めない種類のファイルです"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(disk.write(f.path(c.name), "hull\n", error), c.written);
    EXPECT_EQ(error, c.error);
  }
  EXPECT_TRUE(fs::is_character_file(f.dir / "null"));
  EXPECT_TRUE(fs::is_character_file(f.dir / "full"));
  EXPECT_TRUE(fs::is_block_file(f.dir / "disk"));
  EXPECT_EQ(f.names(), (std::set<std::string>{"null", "to-null", "full", "disk"}));
}

// A file without its owner's write permission is kept, for root as for
// anyone: root passes every access check.
TEST(SystemDisk, AReadOnlyFileIsKeptWhoeverWrites) {
  for (fs::perms mode : {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                         fs::perms::owner_read | fs::perms::group_all | fs::perms::others_all}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Folder f;
    std::ofstream(f.path("hull.OFF")) << "kept\n";
    fs::permissions(f.path("hull.OFF"), mode);
    SystemDisk disk;
    std::string error;
    EXPECT_FALSE(disk.write(f.path("hull.OFF"), "new\n", error));
    EXPECT_EQ(error, "アクセスが許可されていません");
    EXPECT_EQ(f.text("hull.OFF"), "kept\n");
    EXPECT_EQ(f.names(), (std::set<std::string>{"hull.OFF"}));
  }
}

// A replaced file keeps its owner and group (root may give them), and its
// mode with the bits that a change of owner would clear.
TEST(SystemDisk, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (!kRoot) GTEST_SKIP() << "giving a file to another user needs root";
  Folder f;
  std::ofstream(f.path("hull.OFF")) << "old\n";
  ASSERT_EQ(::chown(f.path("hull.OFF").c_str(), 12345, 23456), 0);
  ASSERT_EQ(::chmod(f.path("hull.OFF").c_str(), 02664), 0);
  SystemDisk disk;
  std::string error;
  ASSERT_TRUE(disk.write(f.path("hull.OFF"), "new\n", error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat(f.path("hull.OFF").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 23456u);
  EXPECT_EQ(st.st_mode & 07777, 02664u);
  EXPECT_EQ(f.text("hull.OFF"), "new\n");
}

// The file is replaced whole, so a second name of the same file (a hard
// link) keeps the earlier contents.
TEST(SystemDisk, AnotherHardLinkKeepsTheEarlierContents) {
  Folder f;
  std::ofstream(f.path("hull.OFF")) << "old\n";
  fs::create_hard_link(f.dir / "hull.OFF", f.dir / "copy.OFF");
  SystemDisk disk;
  std::string error;
  ASSERT_TRUE(disk.write(f.path("hull.OFF"), "new\n", error)) << error;
  EXPECT_EQ(f.text("hull.OFF"), "new\n");
  EXPECT_EQ(f.text("copy.OFF"), "old\n");
  EXPECT_EQ(f.names(), (std::set<std::string>{"hull.OFF", "copy.OFF"}));
}

// A name as long as the file system allows is made and replaced like any
// other (the temporary beside it has a short name of its own); one byte
// more fails and leaves nothing.
// How a set is refused: a file in the way of the last of three targets.
enum class InTheWay {
  others_file_in_a_sticky_folder,  // another user's world-writable file, the run not root
  bind_mount,                      // a file mounted on the name
  append_only,                     // chattr +a
  immutable,                       // chattr +i
  pipe_without_a_reader,
  full_device,  // a link to /dev/full
};

// Runs `write` as user and group 65534 in a child process, for the sticky
// folder's rule, which root passes; gives back what it said.
bool write_as_nobody(const std::function<bool(std::string&)>& write, std::string& error) {
  int ends[2];
  if (::pipe(ends) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    std::string said;
    const bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0 && write(said);
    write_all(ends[1], said);
    ::_exit(ok ? 0 : 1);
  }
  ::close(ends[1]);
  error.clear();
  char buf[256];
  for (ssize_t got; (got = ::read(ends[0], buf, sizeof buf)) > 0;) error.append(buf, size_t(got));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A set of files is written whole or not at all: whatever keeps the last of
// three targets from being replaced, found before the first is replaced or
// put back after, the two before it keep their earlier contents, and no
// temporary is left beside them.
TEST(SystemDisk, ASetOfFilesIsAllOldOrAllNew) {
  if (!kRoot) {
    if (std::getenv("CI")) FAIL() << "the cases of mounts, file flags and other users need root, which CI runs as";
    GTEST_SKIP() << "the cases of mounts, file flags and other users need root";
  }
  const struct {
    InTheWay way;
    std::string error;
  } cases[] = {
      {InTheWay::others_file_in_a_sticky_folder, "その操作は許可されていません"},
      {InTheWay::bind_mount, "使用中です"},
      {InTheWay::append_only, "その操作は許可されていません"},
      {InTheWay::immutable, "その操作は許可されていません"},
      {InTheWay::pipe_without_a_reader, "読み手のいないパイプです"},
      {InTheWay::full_device, "ディスクに空きがありません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.way));
    Folder f;
    for (const char* name : {"w.svg", "w-lines.svg", "w-lines.dxf", "mounted"}) {
      std::ofstream(f.dir / name) << "earlier " << name << "\n";
    }
    const std::string last = f.path("w-lines.dxf");
    std::string undo;
    switch (c.way) {
      case InTheWay::others_file_in_a_sticky_folder:
        fs::permissions(f.dir, fs::perms::all | fs::perms::sticky_bit);
        ASSERT_EQ(::chown(f.path("w.svg").c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(f.path("w-lines.svg").c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(last.c_str(), 65533, 65533), 0);
        fs::permissions(last, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
        break;
      case InTheWay::bind_mount:
        ASSERT_EQ(std::system(("mount --bind " + f.path("mounted") + " " + last).c_str()), 0);
        undo = "umount " + last;
        break;
      case InTheWay::append_only:
      case InTheWay::immutable: {
        const std::string flag = c.way == InTheWay::append_only ? "a" : "i";
        ASSERT_EQ(std::system(("chattr +" + flag + " " + last).c_str()), 0);
        undo = "chattr -" + flag + " " + last;
        break;
      }
      case InTheWay::pipe_without_a_reader:
        fs::remove(last);
        ASSERT_EQ(::mkfifo(last.c_str(), 0644), 0);
        break;
      case InTheWay::full_device:
        fs::remove(last);
        fs::create_symlink("/dev/full", last);
        break;
    }
    const std::set<std::string> before = f.names();
    const std::string earlier_last = c.way == InTheWay::bind_mount ? f.text("mounted") : "";
    const std::vector<FileToWrite> files = {
        {f.path("w.svg"), "new w.svg\n"}, {f.path("w-lines.svg"), "new w-lines.svg\n"}, {last, "new w-lines.dxf\n"}};
    SystemDisk disk;
    std::string error;
    std::size_t failed = 0;
    if (c.way == InTheWay::others_file_in_a_sticky_folder) {
      EXPECT_FALSE(write_as_nobody([&](std::string& said) { return disk.write_together(files, failed, said); }, error));
    } else {
      EXPECT_FALSE(disk.write_together(files, failed, error));
      EXPECT_EQ(failed, 2u);
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(f.text("w.svg"), "earlier w.svg\n");
    EXPECT_EQ(f.text("w-lines.svg"), "earlier w-lines.svg\n");
    if (c.way == InTheWay::bind_mount) {
      EXPECT_EQ(f.text("w-lines.dxf"), earlier_last);
    }
    EXPECT_EQ(f.names(), before);
    if (!undo.empty()) {
      EXPECT_EQ(std::system(undo.c_str()), 0) << undo;
    }
  }
}

// A save removes the temporaries of its own targets that a run ended
// midway (a SIGKILL) left; another run's, still going, and other names stay.
TEST(SystemDisk, ASaveRemovesTheTemporariesAnEndedRunLeftOfItsTargets) {
  Folder f;
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string stale = temporary_name("w-kn.csv", std::uint64_t(gone), 0),
                    living = temporary_name("w-kn.csv", std::uint64_t(::getppid()), 0),
                    other_target = temporary_name("w-gz.csv", std::uint64_t(gone), 0);
  for (const std::string& name : {stale, living, other_target, std::string(".tmp123456")})
    std::ofstream(f.dir / name) << "left\n";
  SystemDisk disk;
  std::string error;
  ASSERT_TRUE(disk.write(f.path("w-kn.csv"), "new\n", error)) << error;
  EXPECT_EQ(f.names(), (std::set<std::string>{"w-kn.csv", living, other_target, ".tmp123456"}));
}

TEST(SystemDisk, NamesUpToTheFileSystemsLimitAreWritten) {
  Folder f;
  const long limit = ::pathconf(f.dir.c_str(), _PC_NAME_MAX);
  ASSERT_GT(limit, 8);
  const std::string longest = std::string(static_cast<size_t>(limit) - 4, 'n') + ".OFF";
  SystemDisk disk;
  std::string error;
  ASSERT_TRUE(disk.write(f.path(longest), "first\n", error)) << error;
  ASSERT_TRUE(disk.write(f.path(longest), "second\n", error)) << error;
  EXPECT_EQ(f.text(longest), "second\n");
  EXPECT_EQ(f.names(), (std::set<std::string>{longest}));
  EXPECT_FALSE(disk.write(f.path("n" + longest), "x\n", error));
  EXPECT_NE(error, "");
  EXPECT_EQ(f.names(), (std::set<std::string>{longest}));
}

// Standard output on a full device, a pipe whose reader has gone, or none
// at all: the write fails with its reason, and the program lives on to
// report it. A closed one is known from the start, and no file the run
// opens can take its place and receive the screen.
TEST(SystemTerminal, StandardOutputThatCannotBeWrittenIsAFailureWithItsReason) {
  struct Case {
    std::string what, reason;
  } cases[] = {{"/dev/full", "ディスクに空きがありません"},
               {"a pipe without a reader", "読み手のいないパイプです"},
               {"closed", "閉じられています"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int target = -1;
    if (c.what == "/dev/full") {
      target = ::open("/dev/full", O_WRONLY);
    } else if (c.what == "a pipe without a reader") {
      int ends[2];
      ASSERT_EQ(::pipe(ends), 0);
      ::close(ends[0]);
      target = ends[1];
    }
    // Standard output is taken for the writes and given back before any
    // check can print.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    if (target >= 0) {
      ::dup2(target, STDOUT_FILENO);
      ::close(target);
    } else {
      ::close(STDOUT_FILENO);
    }
    bool failed_before = false, failed_after = false;
    std::string before, after;
    int opened = -1;
    {
      SystemTerminal terminal;
      failed_before = terminal.output_failed(before);
      opened = ::open("/dev/null", O_RDONLY);
      terminal.write_out("hull\n");
      terminal.write_out("more\n");
      failed_after = terminal.output_failed(after);
    }
    ::close(opened);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    EXPECT_EQ(failed_before, c.what == "closed");
    EXPECT_TRUE(failed_after);
    EXPECT_EQ(after, c.reason);
    EXPECT_NE(opened, STDOUT_FILENO);
  }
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
