#include "runtime/windows/line_editor.h"

#include <algorithm>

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

// Ctrl held, and not as half of AltGr (right Alt with left Ctrl), which
// types a character of its own on many keyboards.
bool control(const KEY_EVENT_RECORD& key) {
  const DWORD state = key.dwControlKeyState;
  return (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) && !(state & RIGHT_ALT_PRESSED);
}

void send(std::string_view utf8) {
  const std::wstring wide = widen_shown(utf8);
  DWORD n = 0;
  WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), wide.data(), static_cast<DWORD>(wide.size()), &n, nullptr);
}

int console_width() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return 80;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

}  // namespace

void console_keys(const KEY_EVENT_RECORD& key, char16_t& high, std::vector<EditKey>& out) {
  const auto plain = [&](EditKey::Kind kind) { out.push_back({kind, 0}); };
  switch (key.wVirtualKeyCode) {
    case VK_RETURN: return plain(EditKey::enter);
    case VK_ESCAPE: return plain(EditKey::escape);
    case VK_NEXT: return plain(EditKey::page_down);
    case VK_PRIOR: return plain(EditKey::page_up);
    case VK_TAB: return plain(EditKey::tab);
    case VK_LEFT: return plain(EditKey::left);
    case VK_RIGHT: return plain(EditKey::right);
    case VK_HOME: return plain(EditKey::home);
    case VK_END: return plain(EditKey::end);
    case VK_BACK: return plain(EditKey::backspace);
    case VK_DELETE: return plain(EditKey::del);
    default: break;
  }
  if (control(key)) {
    switch (key.wVirtualKeyCode) {
      case 'A': return plain(EditKey::home);
      case 'E': return plain(EditKey::end);
      case 'B': return plain(EditKey::left);
      case 'F': return plain(EditKey::right);
      case 'U': return plain(EditKey::ctrl_u);
      case 'K': return plain(EditKey::ctrl_k);
      case 'W': return plain(EditKey::ctrl_w);
      case 'D':
      case 'Z': return plain(EditKey::ctrl_d);  // Ctrl-Z ends a console's input as Ctrl-D a terminal's
      default: return;
    }
  }
  const char16_t typed = static_cast<char16_t>(key.uChar.UnicodeChar);
  if (typed >= 0xD800 && typed < 0xDC00) {
    high = typed;
    return;
  }
  if (typed < 0x20 || typed == 0x7F) return;  // a key that types nothing, such as Shift alone
  char32_t c = typed;
  if (typed >= 0xDC00 && typed < 0xE000) {
    if (!high) return;
    c = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (typed - 0xDC00);
  }
  high = 0;
  for (WORD i = 0; i < std::max<WORD>(key.wRepeatCount, 1); ++i) out.push_back({EditKey::character, c});
}

Edited ConsoleEditor::edit(std::string_view prompt_utf8, std::string_view initial, const Completer& complete) {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  GetConsoleMode(in, &mode);
  // Each key as it is pressed, not echoed; Ctrl-C stays a stop key.
  SetConsoleMode(in, (mode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT)) |
                         ENABLE_PROCESSED_INPUT);
  const std::u32string prompt = to_utf32(prompt_utf8);
  LineEdit line(to_utf32(initial));
  const LineCompleter completer = [&](std::u32string_view before) {
    const Completion done = complete(to_utf8(before));
    return LineCompletion{to_utf32(done.insert), done.beep};
  };
  bool dirty = true, bell = false;
  const auto draw = [&] {
    const EditRow row = line.row(prompt, console_width());
    std::string out = (bell ? "\a\r" : "\r") + row.shown + "\x1b[K\r";
    if (row.cursor_col > 0) out += "\x1b[" + std::to_string(row.cursor_col) + "C";
    send(out);
    dirty = bell = false;
  };
  char16_t high = 0;
  std::vector<EditKey> keys;
  bool editing = true;
  while (editing) {
    DWORD waiting = 0;
    if (dirty && (!GetNumberOfConsoleInputEvents(in, &waiting) || waiting == 0)) draw();
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(in, &record, 1, &got) || got == 0) break;  // the input has ended
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    keys.clear();
    console_keys(record.Event.KeyEvent, high, keys);
    for (const EditKey& k : keys) {
      bool beep = false;
      editing = line.key(k, completer, beep);
      bell = bell || beep;
      dirty = true;
      if (!editing) break;
    }
  }
  Edited result{editing ? Edited::ended : line.outcome(), ""};
  if (result.outcome != Edited::ended) {
    draw();
    result.text = to_utf8(line.text());
  }
  if (result.outcome == Edited::line) send("\r\n");
  SetConsoleMode(in, mode);
  return result;
}

}  // namespace rt
