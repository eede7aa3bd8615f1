#include "runtime/windows/line_editor.h"

#include <algorithm>
#include <vector>

#include "runtime/utf8.h"
#include "runtime/windows/io.h"

namespace rt {

namespace {

std::string to_utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) out += encode_utf8(c);
  return out;
}

std::u32string to_utf32(std::string_view utf8) {
  const std::vector<char32_t> codes = decode_utf8(utf8);
  return std::u32string(codes.begin(), codes.end());
}

int columns(std::u32string_view text) {
  int n = 0;
  for (char32_t c : text) n += char_columns(c);
  return n;
}

// Ctrl held, and not as half of AltGr (right Alt with left Ctrl), which
// types a character of its own on many keyboards.
bool control(const KEY_EVENT_RECORD& key) {
  const DWORD state = key.dwControlKeyState;
  return (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) && !(state & RIGHT_ALT_PRESSED);
}

// A key that edits or moves by itself, with the letter it has with Ctrl.
bool ctrl_key(const KEY_EVENT_RECORD& key, char letter) {
  return control(key) && key.wVirtualKeyCode == static_cast<WORD>(letter);
}

}  // namespace

EditedLine::EditedLine(std::string_view initial) : text_(to_utf32(initial)), cursor_(text_.size()) {}

Edited EditedLine::result() const { return {outcome_, to_utf8(text_)}; }

bool EditedLine::key(const KEY_EVENT_RECORD& key, const Completer& complete, bool& beep) {
  const char16_t typed = static_cast<char16_t>(key.uChar.UnicodeChar);
  switch (key.wVirtualKeyCode) {
    case VK_RETURN: outcome_ = Edited::line; return false;
    case VK_ESCAPE: outcome_ = Edited::cancel; return false;
    case VK_NEXT: outcome_ = Edited::page_down; return false;
    case VK_PRIOR: outcome_ = Edited::page_up; return false;
    case VK_TAB: {
      const Completion done = complete(to_utf8(std::u32string_view(text_).substr(0, cursor_)));
      const std::u32string insert = to_utf32(done.insert);
      text_.insert(cursor_, insert);
      cursor_ += insert.size();
      beep = done.beep;
      return true;
    }
    case VK_LEFT: cursor_ -= cursor_ > 0; return true;
    case VK_RIGHT: cursor_ += cursor_ < text_.size(); return true;
    case VK_HOME: cursor_ = 0; return true;
    case VK_END: cursor_ = text_.size(); return true;
    case VK_BACK:
      if (cursor_ > 0) text_.erase(--cursor_, 1);
      return true;
    case VK_DELETE:
      if (cursor_ < text_.size()) text_.erase(cursor_, 1);
      return true;
    default: break;
  }
  if (ctrl_key(key, 'A')) {
    cursor_ = 0;
  } else if (ctrl_key(key, 'E')) {
    cursor_ = text_.size();
  } else if (ctrl_key(key, 'B')) {
    cursor_ -= cursor_ > 0;
  } else if (ctrl_key(key, 'F')) {
    cursor_ += cursor_ < text_.size();
  } else if (ctrl_key(key, 'U')) {
    text_.erase(0, cursor_);
    cursor_ = 0;
  } else if (ctrl_key(key, 'K')) {
    text_.erase(cursor_);
  } else if (ctrl_key(key, 'D') || ctrl_key(key, 'Z')) {
    if (text_.empty()) return false;  // the input has ended
    if (cursor_ < text_.size()) text_.erase(cursor_, 1);
  } else if (typed >= 0xD800 && typed < 0xDC00) {
    high_ = typed;
  } else if (typed >= 0x20 && typed != 0x7F) {
    char32_t c = typed;
    if (typed >= 0xDC00 && typed < 0xE000) {
      if (!high_) return true;
      c = 0x10000 + ((static_cast<char32_t>(high_) - 0xD800) << 10) + (typed - 0xDC00);
    }
    high_ = 0;
    for (WORD i = 0; i < std::max<WORD>(key.wRepeatCount, 1); ++i) text_.insert(cursor_++, 1, c);
  }
  return true;  // a key that does nothing here, such as Shift alone, changes nothing
}

Edited ConsoleEditor::edit(std::string_view prompt, std::string_view initial, const Completer& complete) {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  GetConsoleMode(in, &mode);
  // Each key as it is pressed, not echoed; Ctrl-C stays a stop key.
  SetConsoleMode(in, (mode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT)) |
                         ENABLE_PROCESSED_INPUT);
  EditedLine line(initial);
  draw(prompt, line.text(), line.cursor());
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(in, &record, 1, &got) || got == 0) break;  // the input has ended
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    bool beep = false;
    const bool editing = line.key(record.Event.KeyEvent, complete, beep);
    if (beep) send("\a");
    if (!editing) break;
    draw(prompt, line.text(), line.cursor());
  }
  const Edited result = line.result();
  if (result.outcome == Edited::line) send("\r\n");
  SetConsoleMode(in, mode);
  return result;
}

void ConsoleEditor::draw(std::string_view prompt, const std::u32string& text, size_t cursor) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  int width = 80;
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
    width = info.srWindow.Right - info.srWindow.Left + 1;
  }
  const int room = std::max(1, width - text_columns(prompt) - 1);  // the last column stays free: no wrap
  // The part of the line shown: from its start, or as far on as keeps the
  // cursor in the room there is.
  size_t first = 0;
  while (first < cursor && columns(std::u32string_view(text).substr(first, cursor - first)) > room - 1) ++first;
  size_t last = first;
  int used = 0;
  while (last < text.size() && used + char_columns(text[last]) <= room) used += char_columns(text[last++]);
  const int at = text_columns(prompt) + columns(std::u32string_view(text).substr(first, cursor - first));
  std::string out = "\r" + std::string(prompt) + to_utf8(std::u32string_view(text).substr(first, last - first)) +
                    "\x1b[K\r";
  if (at > 0) out += "\x1b[" + std::to_string(at) + "C";
  send(out);
}

void ConsoleEditor::send(std::string_view utf8) {
  const std::wstring wide = widen_shown(utf8);
  DWORD n = 0;
  WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), wide.data(), static_cast<DWORD>(wide.size()), &n, nullptr);
}

}  // namespace rt
