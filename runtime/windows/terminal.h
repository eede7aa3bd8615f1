#pragma once
// The program's standard streams and the console they may be: UTF-16
// through the console's own calls on a console, the bytes as they are on a
// file or a pipe.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "runtime/ports.h"
#include "runtime/utf16.h"
#include "runtime/windows/io.h"

namespace rt {

// The line under a run in a console window of its own.
inline constexpr std::string_view kPressAKey = "何かキーを押すと終了します";

// A console input event that ends the wait under such a run: a key pressed,
// other than Shift, Ctrl, Alt, the Windows keys and the lock keys alone
// (with which the operator may be reaching for another window). Key
// releases, the mouse and the window's resizing end nothing.
bool closing_key(const INPUT_RECORD& event);

class ConsoleTerminal : public Terminal {
 public:
  // Puts the console in the modes the run needs; they are put back as the
  // terminal goes, and before a stop key ends the program.
  ConsoleTerminal();
  ~ConsoleTerminal() override;
  ConsoleTerminal(const ConsoleTerminal&) = delete;
  ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

  bool input_is_terminal() override { return in_.console; }
  // A console that takes the escape sequences of a terminal; an older one
  // gets the plain log.
  bool output_is_terminal() override { return out_.console && sequences_; }
  bool read_line(std::string& line) override;
  bool input_is_utf16() override { return utf16_.has_value(); }
  std::optional<std::string> other_reading() override { return piped_.other(); }
  void took_other_reading() override { piped_.take_other(); }
  bool echoes_input() override;
  void write_out(std::string_view bytes) override;
  void write_err(std::string_view bytes) override;
  bool output_failed(std::string& reason) override;
  bool size(int& cols, int& rows) override;
  // SetConsoleTitleW: not every console takes the title from the display's
  // escape sequence.
  void set_title(std::string_view title) override;

  // After a run in a console window of its own (started from Explorer, say),
  // which would close with the program: the window stays with its contents
  // and a line that says how to close it, until the operator presses a key.
  void keep_window();

 private:
  struct Stream {
    HANDLE h = nullptr;
    bool console = false;
    DWORD mode = 0;       // as the program found it
    std::string partial;  // the start of a character that the next bytes end
  };
  // UTF-8 on a console; a character cut between two writes waits for its end.
  DWORD write_console(Stream& stream, std::string_view bytes);
  bool read_console_line(std::string& line);
  void restore();

  Stream in_, out_, err_;
  WORD attributes_ = 0;  // the console's colours as the program found them
  bool sequences_ = false;
  DWORD out_error_ = 0;  // why standard output failed; 0 while it takes every byte
  std::string input_;    // bytes of a file or pipe read ahead of the line taken
  bool input_ended_ = false;
  bool order_known_ = false;         // whether the input began with a UTF-16 mark is known
  std::optional<Utf16Lines> utf16_;  // the input's lines when it did
  PipedText piped_{CP_UTF8};  // the lines of a file or pipe, in the code page they may be in
};

}  // namespace rt
