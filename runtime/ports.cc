#include "runtime/ports.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>

#include "runtime/text.h"
#include "runtime/utf8.h"

namespace rt {

namespace fs = std::filesystem;

std::string reason(int err) {
  switch (err) {
    case ENOENT: return "ファイルがありません";
    case EACCES: return "アクセスが許可されていません";
    case EPERM: return "その操作は許可されていません";
    case EISDIR: return "フォルダです";
    case ENOTDIR: return "途中にフォルダでないものがあるパスです";
    case ELOOP: return "シンボリックリンクをたどる回数が多すぎます";
    case ENAMETOOLONG: return "ファイル名が長すぎます";
    case EIO: return "入出力エラーです";
    case ENOSPC: return "ディスクに空きがありません";
    case EDQUOT: return "ディスクの割り当てを超えています";
    case EFBIG: return "ファイルが大きすぎます";
    case EOVERFLOW: return "大きすぎて扱えないファイルです";
    case EROFS: return "書き込みのできない場所です";
    case EMFILE: return "開いているファイルが多すぎます";
    case ENFILE: return "システム全体で開いているファイルが多すぎます";
    case ETXTBSY: return "実行中のプログラムのファイルです";
    case EBUSY: return "使用中です";
    case EXDEV: return "別のファイルシステムへは移せません";
    case EMLINK: return "リンクの数が多すぎます";
    case ENXIO: return "装置またはアドレスがありません";
    case ENODEV: return "装置がありません";
    case EAGAIN: return "いまは使えません (しばらくしてから試してください)";
    case EINVAL: return "このファイルには使えない操作です";
    case EOPNOTSUPP: return "このファイルシステムでは使えない操作です";
    case EEXIST: return "同じ名前のものがすでにあります";
    case ENOTEMPTY: return "空でないフォルダです";
    case EINTR: return "割り込みで中断されました";
    case ENOMEM: return "メモリが足りません";
    case EPIPE: return "読み手のいないパイプです";
    case ESTALE: return "ネットワーク上のファイルが無効になりました";
    case EREMOTEIO: return "ネットワークの先で入出力エラーが起きました";
    case ENOMEDIUM: return "媒体が入っていません";
    case ENOLCK: return "ロックが使えません";
    case EBADF: return "閉じられています";
    case EFAULT: return "不正なアドレスです";
    case ECANCELED: return "操作が取り消されました";
    default: return "エラー番号 " + std::to_string(err) + " のエラーです";
  }
}

namespace {

// Closes a descriptor once, when its owner goes.
struct Fd {
  int fd = -1;
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// Why a path that is no regular file is not read.
std::string not_regular(mode_t mode) {
  if (S_ISDIR(mode)) return reason(EISDIR);
  if (S_ISFIFO(mode)) return "通常のファイルではなく、パイプです";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "通常のファイルではなく、装置です";
  if (S_ISSOCK(mode)) return "通常のファイルではなく、ソケットです";
  return "通常のファイルではありません";
}

}  // namespace

ReadEnd SystemDisk::read(const std::string& name, std::size_t limit, std::string& contents, std::string& error) {
  contents.clear();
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
  // One byte past the limit tells a file that is too large. The size on the
  // disk is only a first guess: files in /proc show 0, and a file may grow.
  const size_t most = limit + 1;
  const size_t guess = st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096;
  contents.resize(std::min(most, guess));
  size_t got = 0;
  for (;;) {
    if (got == contents.size()) {
      if (got == most) break;
      contents.resize(std::min(most, 2 * got));
    }
    const ssize_t n = ::read(in.fd, contents.data() + got, contents.size() - got);
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      // Records read so far are no file: the run must not go on with them.
      error = reason(errno);
      contents.clear();
      return ReadEnd::failed;
    }
  }
  contents.resize(got);
  if (got > limit) {
    contents.clear();
    return ReadEnd::too_large;
  }
  return ReadEnd::whole;
}

namespace {

// The system's own limit on the links followed in one name.
constexpr int kMaxLinks = 40;

// Writes all the bytes, going on after a signal or a partial write; 0, or
// the errno of the failure.
int write_all(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};  // a descriptor left non-blocking by another program
      ::poll(&ready, 1, -1);
    } else if (n == 0 || errno != EINTR) {
      return n == 0 ? EIO : errno;
    }
  }
  return 0;
}

// Where a name's chain of links ends, even at a file not made yet (a link
// may be made before its file). A relative target is taken from the link's
// own folder, as the system takes it.
int follow_links(fs::path& path) {
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    if (hops == kMaxLinks) return ELOOP;
    std::error_code ec;
    fs::path to = fs::read_symlink(path, ec);
    if (ec) return ec.value();
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
}

// A file its owner made read-only stays as it is: the rename of a
// replacement would otherwise go through, since only the folder's
// permission counts there. Root passes every access check, so for root the
// owner's write permission decides. 0, or the errno to report.
int may_replace(const fs::path& target, const struct stat& st) {
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return ::geteuid() == 0 && !(st.st_mode & S_IWUSR) ? EACCES : 0;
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

// Writes the file beside the target under a temporary name of its own and
// renames it over the target once complete, so that a failure leaves the
// earlier file as it was. The replacement keeps the earlier file's mode,
// and its owner and group where this process may give them (root may;
// another user may keep a group of their own). Termination signals wait
// meanwhile: an interrupted run leaves the one file or the other, never
// the temporary. 0, or the errno of the first failure.
int replace(const fs::path& target, const struct stat* old, std::string_view contents) {
  sigset_t stop_signals, before;
  sigemptyset(&stop_signals);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stop_signals, sig);
  sigprocmask(SIG_BLOCK, &stop_signals, &before);
  int err = 0;
  std::random_device random;
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    // Short, whatever the target's length: a name as long as the file
    // system allows still has a temporary beside it.
    temp = target.parent_path() / (".tmp" + std::to_string(random() % 1000000));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) err = errno;
  if (fd >= 0 && old) {
    if (::fchown(fd, old->st_uid, old->st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
      // Neither may be given: the file is this user's, as one they made would be.
    }
    if (::fchmod(fd, old->st_mode & 07777) != 0) err = errno;
  }
  if (fd >= 0 && !err) err = write_all(fd, contents);
  if (fd >= 0 && !err && ::fsync(fd) != 0) err = errno;
  if (fd >= 0 && ::close(fd) != 0 && !err) err = errno;
  if (fd >= 0 && !err && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (fd >= 0 && err) ::unlink(temp.c_str());
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return err;
}

}  // namespace

bool SystemDisk::write(const std::string& name, std::string_view contents, std::string& error) {
  // What the name stands for, through every link as the system follows
  // them (some, such as /dev/stdout, only the system can follow).
  struct stat old {};
  const bool exists = ::stat(name.c_str(), &old) == 0;
  int err = exists || errno == ENOENT ? 0 : errno;
  if (!err && exists) {
    if (S_ISDIR(old.st_mode)) {
      err = EISDIR;
    } else if (S_ISFIFO(old.st_mode) || S_ISCHR(old.st_mode)) {
      err = write_in_place(name, contents);
      if (!err) return true;
    } else if (!S_ISREG(old.st_mode)) {
      // A disk device or a socket: neither replaced nor written.
      error = "書き込めない種類のファイルです";
      return false;
    }
  }
  // A file is replaced, or made, where the name's links end.
  fs::path target(name);
  if (!err) err = follow_links(target);
  if (!err && exists) err = may_replace(target, old);
  if (!err) err = replace(target, exists ? &old : nullptr, contents);
  if (!err) return true;
  // A missing folder shows as a missing file; say which is missing.
  error = err == ENOENT ? "フォルダがありません" : reason(err);
  return false;
}

std::string SystemDisk::current_folder() {
  std::error_code ec;
  fs::path here = fs::current_path(ec);
  return ec ? "/" : here.string();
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

std::int64_t SystemClock::now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string SystemProcesses::environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

bool SystemProcesses::run(const std::vector<std::string>& argv, ProcessResult& result) {
  result = {};
  if (argv.empty()) return false;
  Fd out_read, out_write, err_read, err_write;
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return false;
  out_read.fd = out_pipe[0];
  out_write.fd = out_pipe[1];
  if (pipe2(err_pipe, O_CLOEXEC) != 0) return false;
  err_read.fd = err_pipe[0];
  err_write.fd = err_pipe[1];

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_write.fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_write.fd, STDERR_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The program starts with no signal blocked or ignored, whatever this
  // process inherited: a blocked SIGCHLD, say, would keep it from ever
  // learning that its own children ended.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  out_write.reset();
  err_write.reset();
  if (spawned != 0) return false;

  // Both pipes are read together so that neither can fill up and stall the
  // program while the other is waited on.
  pollfd fds[2] = {{out_read.fd, POLLIN, 0}, {err_read.fd, POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_pipes = 2;
  while (open_pipes > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return true;  // started, but its end is unknown: status stays -1
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return true;
}

namespace {

bool is_utf8_name(const std::string& name) {
  return equal_ignoring_case(name, "UTF-8") || equal_ignoring_case(name, "UTF8");
}

bool is_ascii_name(const std::string& name) {
  return name.empty() || name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII";
}

}  // namespace

IconvCharset::IconvCharset() {
  std::setlocale(LC_CTYPE, "");
  std::string codeset = nl_langinfo(CODESET);
  if (is_ascii_name(codeset)) {
    // An unset or plain C locale says nothing about the terminal; the line
    // editor still needs a locale that reads UTF-8.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    codeset = "UTF-8";
  }
  open(codeset);
}

IconvCharset::IconvCharset(const std::string& codeset) { open(codeset); }

void IconvCharset::open(const std::string& codeset) {
  codeset_ = codeset;
  utf8_ = is_utf8_name(codeset);
  if (utf8_) return;
  iconv_t to = iconv_open(codeset.c_str(), "UTF-8");
  iconv_t from = iconv_open("UTF-8", codeset.c_str());
  if (to == reinterpret_cast<iconv_t>(-1) || from == reinterpret_cast<iconv_t>(-1)) {
    // A character set iconv does not know: the bytes go out as they are.
    if (to != reinterpret_cast<iconv_t>(-1)) iconv_close(to);
    if (from != reinterpret_cast<iconv_t>(-1)) iconv_close(from);
    utf8_ = true;
    return;
  }
  to_ = to;
  from_ = from;
}

IconvCharset::~IconvCharset() {
  if (to_) iconv_close(static_cast<iconv_t>(to_));
  if (from_) iconv_close(static_cast<iconv_t>(from_));
}

bool IconvCharset::encode(char32_t c, std::string& out) {
  std::string in = encode_utf8(c);
  if (utf8_) {
    out += in;
    return true;
  }
  iconv_t cd = static_cast<iconv_t>(to_);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buf[32];
  char* src = in.data();
  size_t src_left = in.size();
  char* dst = buf;
  size_t dst_left = sizeof buf;
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1) || src_left != 0) return false;
  // Back to the initial shift state, for encodings that have one.
  if (iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<size_t>(-1)) return false;
  out.append(buf, static_cast<size_t>(dst - buf));
  return true;
}

std::string IconvCharset::decode(std::string_view bytes) {
  if (utf8_) return std::string(bytes);
  iconv_t cd = static_cast<iconv_t>(from_);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  std::string in(bytes);
  char* src = in.data();
  size_t src_left = in.size();
  char buf[256];
  while (src_left > 0) {
    char* dst = buf;
    size_t dst_left = sizeof buf;
    size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (done != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // A byte that is not text in this character set.
    out += encode_utf8(0xFFFD);
    ++src;
    --src_left;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

SystemTerminal::SystemTerminal() {
  // A pipe whose reader has gone then fails the write with EPIPE, which the
  // run reports, instead of ending the program without a word.
  ::signal(SIGPIPE, SIG_IGN);
  // A standard stream the program was started without gets the null device
  // in its place, so that no file the run opens can take its number and
  // receive the screen or the messages, or be read as answers. Standard
  // output stays a failure.
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) out_errno_ = EBADF;
    const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

bool SystemTerminal::input_is_terminal() { return isatty(STDIN_FILENO); }

bool SystemTerminal::output_is_terminal() {
  const char* term = std::getenv("TERM");
  return isatty(STDOUT_FILENO) && term && *term && std::strcmp(term, "dumb") != 0;
}

bool SystemTerminal::read_line(std::string& line) {
  if (!std::getline(std::cin, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool SystemTerminal::echoes_input() {
  struct stat in {}, out {};
  termios modes{};
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && ::fstat(STDIN_FILENO, &in) == 0 &&
         ::fstat(STDOUT_FILENO, &out) == 0 && in.st_rdev == out.st_rdev && ::tcgetattr(STDIN_FILENO, &modes) == 0 &&
         (modes.c_lflag & ECHO);
}

void SystemTerminal::write_out(std::string_view bytes) {
  if (out_errno_) return;
  std::fflush(stdout);  // what the line editor left in stdio's buffer goes first
  out_errno_ = write_all(STDOUT_FILENO, bytes);
}

void SystemTerminal::write_err(std::string_view bytes) {
  write_all(STDERR_FILENO, bytes);  // a failure here has nowhere left to be told
}

bool SystemTerminal::output_failed(std::string& why) {
  if (!out_errno_) return false;
  why = reason(out_errno_);
  return true;
}

bool SystemTerminal::size(int& cols, int& rows) {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  cols = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

TerminalPorts SystemTerminal::ports() { return {&clock_, &processes_, &editor_, &charset_}; }

}  // namespace rt
