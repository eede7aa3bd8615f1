#include "runtime/ports.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

namespace rt {

namespace fs = std::filesystem;

namespace {

std::string reason(int err) {
  switch (err) {
    case ENOENT: return "ファイルがありません";
    case EACCES: return "アクセスが許可されていません";
    case EISDIR: return "フォルダです";
    case ENOSPC: return "ディスクに空きがありません";
    case EDQUOT: return "ディスクの割り当てを超えています";
    case EFBIG: return "ファイルが大きすぎます";
    case EROFS: return "書き込みのできない場所です";
    default: return std::strerror(err);
  }
}

}  // namespace

bool SystemDisk::read(const std::string& name, std::string& contents, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(name, ec)) {
    error = reason(EISDIR);
    return false;
  }
  errno = 0;
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    error = reason(errno ? errno : ENOENT);
    return false;
  }
  contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = reason(errno ? errno : EIO);
    return false;
  }
  return true;
}

bool SystemDisk::write(const std::string& name, std::string_view contents, std::string& error) {
  std::error_code ec;
  fs::path target(name);
  if (fs::is_directory(target, ec)) {
    error = reason(EISDIR);
    return false;
  }
  // A name that is a link stands for the file it leads to, as a plain write
  // through it would.
  if (fs::is_symlink(target, ec)) {
    fs::path real = fs::weakly_canonical(target, ec);
    if (!ec) target = real;
  }
  // A file its owner made read-only stays as it is: the rename below would
  // otherwise replace it, since only the folder's permission counts there.
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (replacing && ::access(target.c_str(), W_OK) != 0) {
    error = reason(errno);
    return false;
  }

  // Written beside the target under a temporary name of its own, then
  // renamed over it once complete, so that a failure leaves the earlier file
  // as it was. Termination signals wait meanwhile: an interrupted run leaves
  // the one file or the other, never the temporary.
  sigset_t stop_signals, before;
  sigemptyset(&stop_signals);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stop_signals, sig);
  sigprocmask(SIG_BLOCK, &stop_signals, &before);
  int err = 0;  // the first failure's errno
  std::random_device random;
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = target;
    temp += ".tmp" + std::to_string(random() % 1000000);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) err = errno;
  if (fd >= 0 && replacing && ::fchmod(fd, old.st_mode & 07777) != 0) err = errno;
  for (size_t done = 0; fd >= 0 && !err && done < contents.size();) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      err = n == 0 ? EIO : errno;
    }
  }
  if (fd >= 0 && !err && ::fsync(fd) != 0) err = errno;
  if (fd >= 0 && ::close(fd) != 0 && !err) err = errno;
  if (fd >= 0 && !err && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (fd >= 0 && err) ::unlink(temp.c_str());
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (!err) return true;
  // A missing folder shows as a missing file; say which is missing.
  error = err == ENOENT ? "フォルダがありません" : reason(err);
  return false;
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

void SystemTerminal::write_out(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void SystemTerminal::write_err(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

}  // namespace rt
