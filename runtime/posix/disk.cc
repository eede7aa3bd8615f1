#include "runtime/posix/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <random>

#include "runtime/bounded_read.h"
#include "runtime/posix/io.h"
#include "runtime/save_names.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

// Why a path that is no regular file is not read.
std::string not_regular(mode_t mode) {
  if (S_ISDIR(mode)) return reason(EISDIR);
  if (S_ISFIFO(mode)) return "通常のファイルではなく、パイプです";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "通常のファイルではなく、装置です";
  if (S_ISSOCK(mode)) return "通常のファイルではなく、ソケットです";
  return "通常のファイルではありません";
}

// The system's own limit on the links followed in one name.
constexpr int kMaxLinks = 40;

// A link that anyone could have put there: in a folder that every user may
// write and only owners may delete from (/tmp), one whose owner is neither
// this user nor the folder's. The system refuses to follow those as a
// name's last link (where fs.protected_symlinks is set); this program
// resolves its names itself and refuses them at every step of the path, a
// folder's link too, since the folder decides where the files go.
bool planted_link(const fs::path& link, const struct stat& st) {
  const fs::path parent = link.has_parent_path() ? link.parent_path() : fs::path(".");
  struct stat folder {};
  if (::stat(parent.c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return shared && st.st_uid != ::geteuid() && st.st_uid != folder.st_uid;
}

// Where a name leads through every link on its way, a folder's as well as
// its own, even to a file not made yet (a link may be made before its
// file). Each link is looked at before it is followed, and its target taken
// from the link's own folder as the system takes it; the path walked so far
// holds no link, so a ".." in a target is its folder's parent. A name that
// stops leading anywhere (a missing folder, one not searchable) is left for
// the call that opens it to report. Empty, or why the path is not followed.
std::string follow_links(fs::path& path) {
  std::deque<fs::path> ahead(path.begin(), path.end());
  fs::path walked;
  for (int hops = 0; !ahead.empty();) {
    const fs::path name = ahead.front();
    ahead.pop_front();
    if (name == "/" || name.empty()) {  // the root, or the slash that ends a folder's name
      walked /= name;
      continue;
    }
    if (name == ".") continue;
    if (name == "..") {
      walked = walked.empty() || walked.filename() == ".." ? walked / name
               : walked == "/"                               ? walked
                                                             : walked.parent_path();
      continue;
    }
    const fs::path next = walked / name;
    struct stat st {};
    if (::lstat(next.c_str(), &st) != 0) {
      for (path = next; !ahead.empty(); ahead.pop_front()) path /= ahead.front();
      return "";
    }
    if (!S_ISLNK(st.st_mode)) {
      walked = next;
      continue;
    }
    if (hops++ == kMaxLinks) return reason(ELOOP);
    if (planted_link(next, st))
      return "だれでも書き込めるフォルダにある、ほかのユーザーのシンボリックリンクはたどりません: " + next.string();
    std::error_code ec;
    const fs::path to = fs::read_symlink(next, ec);
    if (ec) return reason(ec.value());
    ahead.insert(ahead.begin(), to.begin(), to.end());
  }
  path = walked.empty() ? fs::path(".") : walked;
  return "";
}

}  // namespace

ReadEnd SystemDisk::read(const std::string& name, std::size_t limit, std::string& contents, std::string& error) {
  contents.clear();
  // Not through a link that another user could have planted on the way, as
  // for a file written: the outputs go beside the file read.
  fs::path through(name);
  if (std::string refused = follow_links(through); !refused.empty()) {
    error = refused;
    return ReadEnd::not_opened;
  }
  // Only a regular file is opened: a device may never end (or act on being
  // opened), and a pipe without a writer would hold the run at the open.
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    error = reason(errno);
    return ReadEnd::not_opened;
  }
  if (!S_ISREG(st.st_mode)) {
    error = not_regular(st.st_mode);
    return ReadEnd::not_opened;
  }
  // Without blocking, should the name have become a pipe since.
  Fd in;
  in.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (in.fd < 0) {
    error = reason(errno);
    return ReadEnd::not_opened;
  }
  if (::fstat(in.fd, &st) != 0) {
    error = reason(errno);
    return ReadEnd::not_opened;
  }
  if (!S_ISREG(st.st_mode)) {
    error = not_regular(st.st_mode);
    return ReadEnd::not_opened;
  }
  return read_bounded(st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0, limit, contents,
                      [&](char* data, size_t n) -> std::optional<size_t> {
                        for (;;) {
                          const ssize_t got = ::read(in.fd, data, n);
                          if (got >= 0) return static_cast<size_t>(got);
                          if (errno != EINTR) {
                            error = reason(errno);
                            return std::nullopt;
                          }
                        }
                      });
}

namespace {

// The folder a target's temporaries go in.
fs::path folder_of(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

// Whether the system keeps a file or folder from being replaced or changed
// (chattr +a, +i): EPERM, or 0 where it does not, or where its flags cannot
// be read (a file system without them).
int kept_by_its_flags(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  int flags = 0;
  const bool read = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  ::close(fd);
  return read && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) ? EPERM : 0;
}

// Whether a name has a file system mounted on it (a bind mount of a file):
// the rename over it would say it is busy.
bool mounted_on(const fs::path& target, const struct stat& st, const struct stat& folder) {
  struct statx sx {};
  if (::statx(AT_FDCWD, target.c_str(), 0, STATX_BASIC_STATS, &sx) == 0 &&
      (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
    return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  return st.st_dev != folder.st_dev;
}

// Every reason the system would refuse to put a new file in a target's
// place, found before the first file of a set is replaced, so that a set is
// refused whole rather than replaced in part. 0, or the errno to report.
int may_replace(const fs::path& target, bool exists, const struct stat& st) {
  // A missing folder is said as such when the file is made.
  struct stat folder {};
  if (::stat(folder_of(target).c_str(), &folder) != 0) return exists ? errno : 0;
  // A folder whose entries may not be changed takes no new name either.
  if (const int err = kept_by_its_flags(folder_of(target))) return err;
  if (!exists) return 0;
  // A file its owner made read-only stays as it is: the rename of a
  // replacement would otherwise go through, since only the folder's
  // permission counts there. Root passes every access check, so for root
  // the owner's write permission decides.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  const uid_t self = ::geteuid();
  if (self == 0 && !(st.st_mode & S_IWUSR)) return EACCES;
  // In a folder every user may write and only owners may delete from (/tmp),
  // another user's file may be written but not replaced.
  if ((folder.st_mode & S_ISVTX) && self != 0 && st.st_uid != self && folder.st_uid != self) return EPERM;
  if (const int err = kept_by_its_flags(target)) return err;
  if (mounted_on(target, st, folder)) return EBUSY;
  return 0;
}

// A pipe or a device cannot be replaced by a file: it takes the bytes
// where it is. Opened without waiting, so a pipe that no program reads is
// a failure rather than a run held for good; then written waiting as
// usual. 0, or the errno to report.
int write_in_place(const fs::path& target, std::string_view contents) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENXIO ? EPIPE : errno;  // ENXIO: a pipe with no reader
  // A reader that leaves while the bytes go gives EPIPE rather than the
  // signal that would end the program; the signal is taken back after.
  sigset_t pipe_signal, before;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigprocmask(SIG_BLOCK, &pipe_signal, &before);
  int err = ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ? errno : 0;
  if (!err) err = write_all(fd, contents);
  if (::close(fd) != 0 && !err) err = errno;
  if (err == EPIPE && !sigismember(&before, SIGPIPE)) {
    const timespec now{};
    sigtimedwait(&pipe_signal, nullptr, &now);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return err;
}

// One file of a write: where its bytes go, and how.
struct Planned {
  fs::path target;     // where the name's links end
  bool in_place = false;  // a pipe or a character device
  bool exists = false;
  struct stat old {};  // the earlier file, when it exists
  fs::path temp;       // the complete replacement beside the target, once written; then the earlier file
  fs::path kept;       // the earlier file under a temporary name, where it could not be swapped
  enum class Placed { no, swapped, kept, made, replaced } placed = Placed::no;
};

// What the name stands for, through every link; empty, or why it cannot be
// written.
std::string plan(const std::string& name, Planned& p) {
  // The links are looked at before anything is done through them.
  p.target = fs::path(name);
  if (std::string refused = follow_links(p.target); !refused.empty()) return refused;
  // Through every link as the system follows them (some, such as
  // /dev/stdout, only the system can follow).
  p.exists = ::stat(name.c_str(), &p.old) == 0;
  if (!p.exists && errno != ENOENT) return reason(errno);
  if (!p.exists) return "";
  if (S_ISDIR(p.old.st_mode)) return reason(EISDIR);
  if (S_ISFIFO(p.old.st_mode) || S_ISCHR(p.old.st_mode)) {
    p.in_place = true;
    p.target = fs::path(name);
    return "";
  }
  // A disk device or a socket: neither replaced nor written.
  if (!S_ISREG(p.old.st_mode)) return "書き込めない種類のファイルです";
  const int err = may_replace(p.target, true, p.old);
  return err ? reason(err) : "";
}

// A temporary beside the target that no other name of this process has.
fs::path temporary_beside(const fs::path& target) {
  static unsigned made = 0;
  return folder_of(target) / temporary_name(target.filename().string(), std::uint64_t(::getpid()), made++);
}

// This user's temporaries of the target that a run left when it was ended
// (a SIGKILL, a power cut): their process is gone. Another run's, still
// going, are left alone.
void remove_stale_temporaries(const fs::path& target) {
  DIR* folder = ::opendir(folder_of(target).c_str());
  if (!folder) return;
  const std::string own = target.filename().string();
  while (const dirent* entry = ::readdir(folder)) {
    const std::optional<std::uint64_t> maker = temporary_maker(entry->d_name, own);
    if (!maker || *maker == std::uint64_t(::getpid())) continue;
    if (::kill(pid_t(*maker), 0) == 0 || errno != ESRCH) continue;
    const fs::path stale = folder_of(target) / entry->d_name;
    struct stat st {};
    if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) ::unlink(stale.c_str());
  }
  ::closedir(folder);
}

// Writes the replacement beside the target under a temporary name of its
// own. It keeps the earlier file's mode, and its owner and group where this
// process may give them (root may; another user may keep a group of their
// own). 0, or the errno of the first failure, with nothing left behind.
int write_temporary(Planned& p, std::string_view contents) {
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    p.temp = temporary_beside(p.target);
    fd = ::open(p.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    p.temp.clear();
    return errno;
  }
  int err = 0;
  if (p.exists) {
    if (::fchown(fd, p.old.st_uid, p.old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), p.old.st_gid) != 0) {
      // Neither may be given: the file is this user's, as one they made would be.
    }
    if (::fchmod(fd, p.old.st_mode & 07777) != 0) err = errno;
  }
  if (!err) err = write_all(fd, contents);
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (err) {
    ::unlink(p.temp.c_str());
    p.temp.clear();
  }
  return err;
}

// Every signal that would end the program, held off while files are put
// in place: an interrupted run leaves the earlier files or the whole new
// ones, never a temporary. (The system still ends it at once for a fault of
// its own, such as SIGSEGV, blocked or not.)
sigset_t ending_signals() {
  sigset_t set;
  sigfillset(&set);
  return set;
}

}  // namespace

SystemDisk::SystemDisk() {
  // A file that passes the size limit (ulimit -f) then fails its write with
  // EFBIG, which the run reports, instead of ending the program on the spot
  // with a temporary left behind.
  ::signal(SIGXFSZ, SIG_IGN);
}

bool SystemDisk::write(const std::string& name, std::string_view contents, std::string& error) {
  std::size_t failed = 0;
  return write_together({{name, contents}}, failed, error);
}

namespace {

// Puts one complete replacement in its target's place, keeping the earlier
// file under a temporary name until the set is whole: swapped with it in one
// step where the file system can, else linked to a second name first. 0, or
// the errno of the failure, with the target as it was.
int put_in_place(Planned& p) {
  if (!p.exists) {
    if (::rename(p.temp.c_str(), p.target.c_str()) != 0) return errno;
    p.temp.clear();
    p.placed = Planned::Placed::made;
    return 0;
  }
  if (::renameat2(AT_FDCWD, p.temp.c_str(), AT_FDCWD, p.target.c_str(), RENAME_EXCHANGE) == 0) {
    p.placed = Planned::Placed::swapped;  // p.temp now holds the earlier file
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) return errno;
  p.kept = temporary_beside(p.target);
  if (::link(p.target.c_str(), p.kept.c_str()) != 0) p.kept.clear();
  if (::rename(p.temp.c_str(), p.target.c_str()) != 0) {
    const int err = errno;
    if (!p.kept.empty()) ::unlink(p.kept.c_str());
    p.kept.clear();
    return err;
  }
  p.temp.clear();
  p.placed = p.kept.empty() ? Planned::Placed::replaced : Planned::Placed::kept;
  return 0;
}

// Puts the earlier file back in a target's place, after a later file of the
// set failed. Should that fail too, the earlier file stays under its
// temporary name rather than be lost.
void take_back(Planned& p) {
  switch (p.placed) {
    case Planned::Placed::swapped:
      if (::renameat2(AT_FDCWD, p.temp.c_str(), AT_FDCWD, p.target.c_str(), RENAME_EXCHANGE) == 0)
        p.placed = Planned::Placed::no;
      else
        p.temp.clear();
      break;
    case Planned::Placed::kept:
      if (::rename(p.kept.c_str(), p.target.c_str()) == 0) p.placed = Planned::Placed::no;
      p.kept.clear();
      break;
    case Planned::Placed::made:
      if (::unlink(p.target.c_str()) == 0) p.placed = Planned::Placed::no;
      break;
    case Planned::Placed::replaced:  // nothing kept to put back
    case Planned::Placed::no:
      break;
  }
}

}  // namespace

bool SystemDisk::write_together(const std::vector<FileToWrite>& files, std::size_t& failed, std::string& error) {
  // Every target is looked at before anything is written: a set that cannot
  // be put in place whole is refused whole.
  std::vector<Planned> planned(files.size());
  for (failed = 0; failed < files.size(); ++failed) {
    error = plan(files[failed].name, planned[failed]);
    if (error.empty() && !planned[failed].in_place && !planned[failed].exists) {
      if (const int err = may_replace(planned[failed].target, false, planned[failed].old)) error = reason(err);
    }
    if (!error.empty()) return false;
  }
  for (const Planned& p : planned)
    if (!p.in_place) remove_stale_temporaries(p.target);
  const sigset_t held = ending_signals();
  sigset_t before;
  int err = 0;
  size_t at = 0;
  auto unlink_temporaries = [&] {
    for (Planned& p : planned) {
      if (!p.temp.empty()) ::unlink(p.temp.c_str());
      if (!p.kept.empty()) ::unlink(p.kept.c_str());
      p.temp.clear();
      p.kept.clear();
    }
  };
  // 1. Pipes and devices, which take their bytes where they are, before any
  // file is replaced, so that their failure (no reader, a full device)
  // leaves every earlier file as it was; and before any temporary is made,
  // since the signals are let through meanwhile: a slow reader may take its
  // time, and Ctrl-C still stops the run, leaving nothing behind.
  for (size_t i = 0; !err && i < files.size(); ++i)
    if (planned[i].in_place && (err = write_in_place(planned[i].target, files[i].contents)) != 0) at = i;
  // 2. Every replacement written whole beside its target, the signals that
  // would end the program held off from here to the end.
  sigprocmask(SIG_BLOCK, &held, &before);
  for (size_t i = 0; !err && i < files.size(); ++i)
    if (!planned[i].in_place && (err = write_temporary(planned[i], files[i].contents)) != 0) at = i;
  // 3. The replacements put in place, each earlier file kept until all
  // are; a failure puts the earlier ones back.
  for (size_t i = 0; !err && i < files.size(); ++i) {
    if (planned[i].in_place) continue;
    if ((err = put_in_place(planned[i])) != 0) {
      at = i;
      for (size_t j = i; j-- > 0;) take_back(planned[j]);
    }
  }
  unlink_temporaries();
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (!err) return true;
  failed = at;
  // A missing folder shows as a missing file; say which is missing.
  error = err == ENOENT ? "フォルダがありません" : reason(err);
  return false;
}

bool SystemDisk::modified(const std::string& name, std::int64_t& seconds) {
  struct stat st {};
  if (stat(name.c_str(), &st) != 0) return false;
  seconds = std::int64_t(st.st_mtime);
  return true;
}

std::string SystemDisk::current_folder() {
  std::error_code ec;
  fs::path here = fs::current_path(ec);
  return ec ? "" : here.string();
}

PathKind SystemDisk::kind(const std::string& path) {
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return PathKind::none;
  return fs::is_directory(st) ? PathKind::folder : PathKind::file;
}

bool SystemDisk::list(const std::string& folder, std::vector<FolderEntry>& entries, std::string& error) {
  entries.clear();
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code kind_ec;
    entries.push_back({it->path().filename().string(), it->is_directory(kind_ec)});
  }
  if (ec) {
    error = reason(ec.value());
    return false;
  }
  return true;
}


}  // namespace rt
