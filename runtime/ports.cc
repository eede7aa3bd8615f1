#include "runtime/ports.h"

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
  if (fs::is_directory(name, ec)) {
    error = reason(EISDIR);
    return false;
  }
  // Written beside the target under a passing name, then renamed over it, so
  // that a failure leaves the earlier file as it was.
  fs::path target(name);
  std::random_device random;
  fs::path temp = target;
  temp += ".tmp" + std::to_string(random() % 1000000);
  errno = 0;
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = reason(errno ? errno : EACCES);
    return false;
  }
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  out.close();
  if (!out) {
    error = reason(errno ? errno : EIO);
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    error = ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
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
