// Links in a folder that every user may write, sticky as /tmp is: the
// built hullsect follows one to write its checkpoint only when the link is
// the running user's or the folder owner's. Anyone else's link could have
// been put there to make the run write where they cannot.
//
// The cases need users of their own: the test makes one (useradd) and takes
// it away again, so it runs as root (as CI runs); elsewhere it is skipped.

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "runtime/testkit/test_binary.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

enum class Who { root, user, nobody };

// A user made for the test, and removed with it.
class OtherUser {
 public:
  OtherUser() : name_("hullsect-test-" + std::to_string(::getpid())) {
    rt::Scratch tools;
    // Tried again while another program holds the user database's lock.
    for (int attempt = 0; attempt < 20; ++attempt) {
      if (tools.shell("useradd --system --no-create-home --shell /usr/sbin/nologin " + name_ + " 2>/dev/null") == 0)
        break;
      ::usleep(200000);
    }
    if (const passwd* user = ::getpwnam(name_.c_str())) {
      uid_ = user->pw_uid;
      gid_ = user->pw_gid;
    }
  }
  ~OtherUser() {
    if (made()) rt::Scratch().shell("userdel " + name_ + " 2>/dev/null");
  }
  OtherUser(const OtherUser&) = delete;
  OtherUser& operator=(const OtherUser&) = delete;

  bool made() const { return uid_ != 0; }
  // The ids of root, of this user, or of nobody.
  uid_t uid(Who who) const { return who == Who::root ? 0 : who == Who::user ? uid_ : kNobody; }
  gid_t gid(Who who) const { return who == Who::root ? 0 : who == Who::user ? gid_ : kNobody; }

 private:
  std::string name_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

struct Case {
  std::string name;
  Who runner;        // who runs hullsect
  Who folder_owner;  // whose the shared folder is
  Who link_owner;    // whose the link TEST0.dat is
  bool sticky;       // the folder is sticky (mode 1777) rather than 0777
  bool followed;     // the checkpoint is written through the link
};

TEST(SharedFolder, AnotherUsersLinkIsFollowedOnlyWhereTheSystemWouldFollowIt) {
  if (::geteuid() != 0) {
    if (std::getenv("CI")) FAIL() << "the shared-folder cases need root, which CI runs as";
    GTEST_SKIP() << "the shared-folder cases make a user of their own, which only root may";
  }
  OtherUser other;
  ASSERT_TRUE(other.made()) << "useradd could not make the test's user";

  const Case cases[] = {
      {"root, another user's link in root's /tmp", Who::root, Who::root, Who::user, true, false},
      {"root, its own link", Who::root, Who::root, Who::root, true, true},
      {"root, the link of the folder's owner", Who::root, Who::user, Who::user, true, true},
      {"root, another user's link in a folder that is not sticky", Who::root, Who::root, Who::user, false, true},
      {"a user, a third user's link in root's /tmp", Who::user, Who::root, Who::nobody, true, false},
      {"a user, root's link in a third user's shared folder", Who::user, Who::nobody, Who::root, true, false},
      {"a user, their own link", Who::user, Who::root, Who::user, true, true},
      {"a user, the link of the folder's owner, root", Who::user, Who::root, Who::root, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::Scratch scratch;
    const fs::path bin = scratch.root() / "bin", own = scratch.root() / "own", run = scratch.folder();
    fs::create_directories(bin);
    fs::copy_file(HULLSECT_BIN, bin / "hullsect");
    // The file the link leads to, in a folder of the runner's own.
    fs::create_directories(own);
    const std::string earlier = "the runner's own file\n";
    scratch.write("../own/target.dat", earlier);
    ASSERT_EQ(::chown(own.c_str(), other.uid(c.runner), other.gid(c.runner)), 0);
    ASSERT_EQ(::chown((own / "target.dat").c_str(), other.uid(c.runner), other.gid(c.runner)), 0);
    scratch.write("points.csv", "1000,0,0\n1000,100,50\n2000,0,0\n2000,100,60\n3000,0,0\n3000,150,70\n");
    fs::create_symlink(own / "target.dat", run / "TEST0.dat");
    ASSERT_EQ(::lchown((run / "TEST0.dat").c_str(), other.uid(c.link_owner), other.gid(c.link_owner)), 0);
    ASSERT_EQ(::chown(run.c_str(), other.uid(c.folder_owner), other.gid(c.folder_owner)), 0);
    ASSERT_EQ(::chmod(run.c_str(), c.sticky ? 01777 : 0777), 0);

    const std::string runner = c.runner == Who::root ? ""
                                                     : "setpriv --reuid=" + std::to_string(other.uid(c.runner)) +
                                                           " --regid=" + std::to_string(other.gid(c.runner)) +
                                                           " --clear-groups";
    const rt::Finished done =
        scratch.run((bin / "hullsect").string(), {.answers = "points.csv\n2\ny\nhull.OFF\n", .wrapper = runner});
    EXPECT_TRUE(fs::is_symlink(run / "TEST0.dat")) << "the link itself was replaced";
    const std::string target = scratch.read("../own/target.dat");
    if (c.followed) {
      EXPECT_EQ(done.status, 0) << done.err;
      EXPECT_NE(target, earlier);
    } else {
      EXPECT_EQ(done.status, 2);
      EXPECT_EQ(done.err,
                "続行不可能なエラーが発生しました hullsect [2行]\n"
                "ファイルに書き込めません: TEST0.dat (だれでも書き込めるフォルダにある、ほかのユーザーのシンボリック"
                "リンクはたどりません: TEST0.dat)\n");
      EXPECT_EQ(target, earlier);
    }
    for (const auto& entry : fs::directory_iterator(run))
      EXPECT_NE(entry.path().filename().string().rfind(".hullsave-", 0), 0u) << entry.path() << " was left behind";
    for (const auto& entry : fs::directory_iterator(own))
      EXPECT_NE(entry.path().filename().string().rfind(".hullsave-", 0), 0u) << entry.path() << " was left behind";
  }
}

}  // namespace

// A link on the way to the file rather than the file's own: the shared
// folder's `d` leads to a folder of the runner's, and the run is given
// `d/...`. Followed, hullplot would read there and write its drawings beside
// what it read; hullsect would write its offsets file there.
struct FolderLinkCase {
  std::string name;
  Who runner;
  Who link_owner;      // whose the link `d` is, in the shared folder of root's
  bool sticky;         // the shared folder is sticky (1777) rather than 0777
  bool through_own;    // given through `mine`, the runner's own link to `d`
  bool followed;
};

TEST(SharedFolder, AFoldersLinkOnTheWayIsFollowedOnlyAsTheFilesOwnLinkWouldBe) {
  if (::geteuid() != 0) {
    if (std::getenv("CI")) FAIL() << "the shared-folder cases need root, which CI runs as";
    GTEST_SKIP() << "the shared-folder cases make a user of their own, which only root may";
  }
  OtherUser other;
  ASSERT_TRUE(other.made()) << "useradd could not make the test's user";

  const FolderLinkCase cases[] = {
      {"root, another user's link", Who::root, Who::user, true, false, false},
      {"a user, a third user's link", Who::user, Who::nobody, true, false, false},
      {"a user, their own link to another user's link", Who::user, Who::nobody, true, true, false},
      {"a user, their own link", Who::user, Who::user, true, false, true},
      {"a user, the link of the folder's owner, root", Who::user, Who::root, true, false, true},
      {"root, another user's link in a folder that is not sticky", Who::root, Who::user, false, false, true},
  };
  const fs::path offsets = fs::path(GOLDEN_DIR) / "sample" / "wigley.OFF";
  for (const FolderLinkCase& c : cases) {
    for (const std::string& program : {std::string("hullplot"), std::string("hullsect")}) {
      SCOPED_TRACE(c.name + ", " + program);
      rt::Scratch scratch;
      const fs::path bin = scratch.root() / "bin", own = scratch.root() / "own", run = scratch.folder();
      fs::create_directories(bin);
      fs::copy_file(program == "hullplot" ? HULLPLOT_BIN : HULLSECT_BIN, bin / program);
      fs::create_directories(own);
      fs::copy_file(offsets, own / "wigley.OFF");
      ASSERT_EQ(::chown(own.c_str(), other.uid(c.runner), other.gid(c.runner)), 0);
      ASSERT_EQ(::chown((own / "wigley.OFF").c_str(), other.uid(c.runner), other.gid(c.runner)), 0);
      scratch.write("points.csv", "1000,0,0\n1000,100,50\n2000,0,0\n2000,100,60\n3000,0,0\n3000,150,70\n");
      fs::create_symlink(own, run / "d");
      ASSERT_EQ(::lchown((run / "d").c_str(), other.uid(c.link_owner), other.gid(c.link_owner)), 0);
      fs::create_symlink("d", run / "mine");
      ASSERT_EQ(::lchown((run / "mine").c_str(), other.uid(c.runner), other.gid(c.runner)), 0);
      ASSERT_EQ(::chmod(run.c_str(), c.sticky ? 01777 : 0777), 0);
      const std::map<std::string, std::string> earlier = rt::files_under(own);

      const std::string runner = c.runner == Who::root ? ""
                                                       : "setpriv --reuid=" + std::to_string(other.uid(c.runner)) +
                                                             " --regid=" + std::to_string(other.gid(c.runner)) +
                                                             " --clear-groups";
      const std::string folder = c.through_own ? "mine" : "d";
      const rt::Finished done =
          program == "hullplot"
              ? scratch.run((bin / program).string(), {.args = {folder + "/wigley.OFF"}, .wrapper = runner})
              : scratch.run((bin / program).string(),
                            {.answers = "points.csv\n2\ny\n" + folder + "/hull.OFF\n", .wrapper = runner});
      const std::map<std::string, std::string> after = rt::files_under(own);
      if (c.followed) {
        EXPECT_EQ(done.status, 0) << done.err;
        EXPECT_TRUE(after.count(program == "hullplot" ? "wigley-lines.dxf" : "hull.OFF"));
      } else {
        const std::string opening = program == "hullplot" ? "ファイルを開けません: " + folder + "/wigley.OFF"
                                                          : "ファイルに書き込めません: " + folder + "/hull.OFF";
        EXPECT_EQ(done.status, 2);
        EXPECT_NE(done.err.find("\n" + opening +
                                " (だれでも書き込めるフォルダにある、ほかのユーザーのシンボリックリンクはたどりません: d)\n"),
                  std::string::npos)
            << done.err;
        EXPECT_EQ(after, earlier) << "the runner's folder was written through the link";
      }
    }
  }
}
