#pragma once
// What the Windows ports share: text between the program's UTF-8 and the
// system's UTF-16, a handle closed once, whole writes, what an error code
// means for a message, and the console's stop keys.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// UTF-8 as UTF-16; false, leaving `out` as far as it got, for bytes that are
// no UTF-8 (a name made of them would name another file).
bool widen(std::string_view utf8, std::wstring& out);
// The same for text in `code_page` (932 for Shift-JIS).
bool widen_from(std::string_view bytes, UINT code_page, std::wstring& out);
// The same for text shown, where such a byte may become U+FFFD.
std::wstring widen_shown(std::string_view utf8);
// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string narrow(std::wstring_view utf16);

// The lines of answers from a file or a pipe, as the program's UTF-8: each
// as it is when it is UTF-8, else read in `code_page` (the echo of a
// Japanese command prompt writes code page 932). Bytes that neither reads
// stay as they are, for the message that names them to show them.
//
// In code page 932 a line may be both: "ﾃｽ.csv" there is c3 bd 2e 63 73 76,
// which is UTF-8 "ý.csv". Such a line is read as the input's earlier lines
// were where one of them could be read one way only (a file of answers is
// in one encoding; the byte-order mark of UTF-8 is such a line) or the run
// took a reading of one, else in the code page; the other reading is kept
// for the run to choose by what the answer is for (Terminal::other_reading).
class PipedText {
 public:
  explicit PipedText(UINT code_page) : code_page_(code_page) {}
  std::string read(std::string_view line);
  // The other reading of the last line read, when it had two.
  const std::optional<std::string>& other() const { return other_; }
  // The run took the other reading: the input is in its encoding.
  void take_other();

 private:
  enum class Encoding { unknown, utf8, code_page };
  UINT code_page_;
  Encoding input_ = Encoding::unknown;  // as its lines have shown it
  std::optional<std::string> other_;
  Encoding other_is_ = Encoding::unknown;
};

// The code page of answers that are no UTF-8: the console's input code page,
// or the system's ANSI code page when the program has no console.
UINT piped_code_page();

// What a system error code of a file call means, in Japanese, for a message.
std::string reason(DWORD err);

// Closes a handle once, when its owner goes.
struct Handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  Handle() = default;
  explicit Handle(HANDLE handle) : h(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }
  bool valid() const { return h != INVALID_HANDLE_VALUE && h != nullptr; }
  void reset();
};

// Writes all the bytes to a file or pipe; 0, or the error code of the failure.
DWORD write_all(HANDLE h, std::string_view bytes);

// Ctrl-C, Ctrl-Break, the console window's closing, the user's logging off
// and the machine's shutting down end the program, as the terminal's signals
// do on POSIX: never while a file is being put in place (a run stopped there
// leaves the earlier file or the new one, never a passing file), and with
// `restore` run first, to leave the console as it was. Set up once, by the
// terminal.
void end_on_stop_keys(std::function<void()> restore);

// The handler of those console events: ends the program (the window's
// closing, the logoff and the shutdown give up a save that has not begun
// to put its files in place: the system would cut it off); FALSE for any
// other event.
BOOL WINAPI console_event(DWORD event);

// The console is closing, or the session ending: a save writing its new
// files stops, removes them and leaves every earlier file as it was.
bool closing();

// The class of the hidden window that hears of the session's end.
inline constexpr const wchar_t* kSessionWindow = L"hullsect session end";

// Held while a file is being put in place: the stop keys wait for it.
class [[nodiscard]] Unstoppable {
 public:
  Unstoppable();
  ~Unstoppable();
  Unstoppable(const Unstoppable&) = delete;
  Unstoppable& operator=(const Unstoppable&) = delete;
};

}  // namespace rt
