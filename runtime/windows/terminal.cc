#include "runtime/windows/terminal.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>

#include "runtime/utf16.h"
#include "runtime/utf8.h"
#include "runtime/windows/io.h"

namespace rt {

namespace {

// How many bytes at the end of `bytes` start a UTF-8 character that they
// do not end.
size_t cut_character(std::string_view bytes) {
  for (size_t back = 1; back <= std::min<size_t>(3, bytes.size()); ++back) {
    if (continuation_byte(bytes[bytes.size() - back])) continue;  // look further back
    const unsigned char c = static_cast<unsigned char>(bytes[bytes.size() - back]);
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

bool closing_key(const INPUT_RECORD& event) {
  if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) return false;
  switch (event.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL: return false;
    default: return true;
  }
}

ConsoleTerminal::ConsoleTerminal() {
  // Bytes in and out as they are, should the C runtime's streams be used:
  // no CR before each LF, no Ctrl-Z taken for the end of a file.
  for (int fd : {0, 1, 2}) _setmode(fd, _O_BINARY);
  const DWORD ids[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  Stream* streams[] = {&in_, &out_, &err_};
  for (int i = 0; i < 3; ++i) {
    Stream& s = *streams[i];
    s.h = GetStdHandle(ids[i]);
    s.console = s.h && s.h != INVALID_HANDLE_VALUE && GetConsoleMode(s.h, &s.mode);
  }
  // A program started without standard output has its failure told as on
  // POSIX, where the descriptor is closed.
  if (!out_.h || out_.h == INVALID_HANDLE_VALUE) out_error_ = ERROR_INVALID_HANDLE;
  if (!in_.console) piped_ = PipedText(piped_code_page());
  if (out_.console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(out_.h, &info)) attributes_ = info.wAttributes;
    sequences_ = SetConsoleMode(out_.h, out_.mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
  if (in_.console) {
    // Lines typed as a console types them, edited and echoed, with Ctrl-C
    // a stop key; keys as keys, not as escape sequences, for the line editor.
    SetConsoleMode(in_.h, (in_.mode & ~ENABLE_VIRTUAL_TERMINAL_INPUT) | ENABLE_PROCESSED_INPUT |
                              ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
  }
  end_on_stop_keys([this] { restore(); });
}

ConsoleTerminal::~ConsoleTerminal() {
  end_on_stop_keys({});
  restore();
}

void ConsoleTerminal::restore() {
  if (in_.console) SetConsoleMode(in_.h, in_.mode);
  if (out_.console) {
    SetConsoleMode(out_.h, out_.mode);
    SetConsoleTextAttribute(out_.h, attributes_);
  }
}

bool ConsoleTerminal::read_line(std::string& line) {
  line.clear();
  if (in_.console) return read_console_line(line);
  for (;;) {
    // Answers saved as UTF-16 with its mark are split into lines as UTF-16.
    const bool may_be_mark = input_.starts_with('\xFF') || input_.starts_with('\xFE');
    if (!order_known_ && (input_.size() >= 2 || input_ended_ || (!input_.empty() && !may_be_mark))) {
      order_known_ = true;
      if (std::optional<ByteOrder> order = utf16_mark(input_)) {
        utf16_.emplace(*order);
        input_.erase(0, 2);
      }
    }
    if (utf16_) {
      utf16_->add(input_);
      input_.clear();
      if (utf16_->next(line, input_ended_)) return true;
      if (input_ended_) return false;
    }
    const size_t end = order_known_ && !utf16_ ? input_.find('\n') : std::string::npos;
    if (end != std::string::npos) {
      line = input_.substr(0, end);
      input_.erase(0, end + 1);
      break;
    }
    if (input_ended_) {
      // The last line may have no line end; nothing at all is no line.
      if (input_.empty()) return false;
      line.swap(input_);
      break;
    }
    char buffer[4096];
    DWORD got = 0;
    // A pipe whose writer has gone ends the input as the end of a file does.
    if (!in_.h || in_.h == INVALID_HANDLE_VALUE || !ReadFile(in_.h, buffer, sizeof buffer, &got, nullptr) || got == 0) {
      input_ended_ = true;
    } else {
      input_.append(buffer, got);
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line = piped_.read(line);
  return true;
}

bool ConsoleTerminal::read_console_line(std::string& line) {
  std::wstring typed;
  while (typed.empty() || typed.back() != L'\n') {
    wchar_t buffer[1024];
    DWORD got = 0;
    if (!ReadConsoleW(in_.h, buffer, 1024, &got, nullptr) || got == 0) return false;
    typed.append(buffer, got);
    // Ctrl-Z at the start of a line ends the input, as at the command prompt.
    if (typed.front() == L'\x1a') return false;
  }
  typed.pop_back();
  if (!typed.empty() && typed.back() == L'\r') typed.pop_back();
  line = narrow(typed);
  return true;
}

bool ConsoleTerminal::echoes_input() {
  DWORD mode = 0;
  return in_.console && out_.console && GetConsoleMode(in_.h, &mode) && (mode & ENABLE_ECHO_INPUT);
}

DWORD ConsoleTerminal::write_console(Stream& stream, std::string_view bytes) {
  std::string text = stream.partial + std::string(bytes);
  const size_t cut = cut_character(text);
  stream.partial = text.substr(text.size() - cut);
  text.resize(text.size() - cut);
  const std::wstring wide = widen_shown(text);
  for (size_t done = 0; done < wide.size();) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 8192));
    if (!WriteConsoleW(stream.h, wide.data() + done, chunk, &n, nullptr)) return GetLastError();
    if (n == 0) return ERROR_WRITE_FAULT;
    done += n;
  }
  return 0;
}

void ConsoleTerminal::write_out(std::string_view bytes) {
  if (out_error_) return;
  out_error_ = out_.console ? write_console(out_, bytes) : write_all(out_.h, bytes);
}

void ConsoleTerminal::write_err(std::string_view bytes) {
  if (!err_.h || err_.h == INVALID_HANDLE_VALUE) return;  // nowhere left to be told
  if (err_.console) {
    write_console(err_, bytes);
  } else {
    write_all(err_.h, bytes);
  }
}

bool ConsoleTerminal::output_failed(std::string& why) {
  if (!out_error_) return false;
  why = reason(out_error_);
  return true;
}

bool ConsoleTerminal::size(int& cols, int& rows) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!out_.console || !GetConsoleScreenBufferInfo(out_.h, &info)) return false;
  cols = info.srWindow.Right - info.srWindow.Left + 1;
  rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  return cols > 0 && rows > 0;
}

void ConsoleTerminal::set_title(std::string_view title) { SetConsoleTitleW(widen_shown(title).c_str()); }

void ConsoleTerminal::keep_window() {
  DWORD processes[2];
  // The program alone on its console: no command prompt started it, and the
  // window goes when it ends.
  if (!in_.console || !out_.console || !GetConsoleWindow() || GetConsoleProcessList(processes, 2) != 1) return;
  write_console(out_, "\n" + std::string(kPressAKey));
  // Keys typed during the run do not close the window before it is read.
  FlushConsoleInputBuffer(in_.h);
  // Closing the window, or Ctrl-C, ends the program through the stop keys'
  // handler as well.
  for (;;) {
    INPUT_RECORD event;
    DWORD got = 0;
    if (!ReadConsoleInputW(in_.h, &event, 1, &got)) return;
    if (got == 1 && closing_key(event)) break;
  }
  write_console(out_, "\n");  // for a console that outlives the program, such as wine's in a terminal
}

}  // namespace rt
