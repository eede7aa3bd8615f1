#include "runtime/posix/terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "runtime/posix/io.h"
#include "runtime/utf16.h"

namespace rt {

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
  if (first_line_) {
    first_line_ = false;
    // Answers saved as UTF-16 with its mark are split into lines as UTF-16.
    std::string mark(2, '\0');
    if (std::cin.get(mark[0])) {
      // Only a byte that may begin a mark waits for the next one.
      if ((mark[0] == '\xFF' || mark[0] == '\xFE') && std::cin.peek() != EOF) mark[1] = char(std::cin.peek());
      if (std::optional<ByteOrder> order = utf16_mark(mark)) {
        std::cin.get();
        utf16_.emplace(*order);
      } else {
        std::cin.putback(mark[0]);
      }
    }
  }
  if (utf16_) {
    char c = 0;
    while (!utf16_->next(line, false)) {
      if (!std::cin.get(c)) return utf16_->next(line, true);
      utf16_->add(std::string_view(&c, 1));
    }
    return true;
  }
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


}  // namespace rt
