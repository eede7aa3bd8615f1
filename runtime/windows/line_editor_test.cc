#include "runtime/windows/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt {
namespace {

// A key as the console reports it: its virtual-key code, the character it
// types, Ctrl held or not.
KEY_EVENT_RECORD press(WORD key, wchar_t c = 0, DWORD state = 0, WORD repeat = 1) {
  KEY_EVENT_RECORD k{};
  k.bKeyDown = TRUE;
  k.wRepeatCount = repeat;
  k.wVirtualKeyCode = key;
  k.uChar.UnicodeChar = c;
  k.dwControlKeyState = state;
  return k;
}
KEY_EVENT_RECORD ctrl(char letter, wchar_t c) { return press(static_cast<WORD>(letter), c, LEFT_CTRL_PRESSED); }

// The line's keys of a run of key events; what each does is the portable
// line's, whose table runs here too (runtime/line_edit_test.cc).
std::vector<EditKey> decoded(const std::vector<KEY_EVENT_RECORD>& events) {
  std::vector<EditKey> keys;
  char16_t high = 0;
  for (const KEY_EVENT_RECORD& e : events) console_keys(e, high, keys);
  return keys;
}

TEST(ConsoleEditor, KeyEventsBecomeTheLinesKeys) {
  using K = EditKey;
  struct Case {
    std::string name;
    std::vector<KEY_EVENT_RECORD> events;
    std::vector<EditKey> keys;
  } cases[] = {
      {"Enter, Esc, Tab, PgDn and PgUp",
       {press(VK_RETURN, L'\r'), press(VK_ESCAPE, 0x1b), press(VK_TAB, L'\t'), press(VK_NEXT), press(VK_PRIOR)},
       {{K::enter}, {K::escape}, {K::tab}, {K::page_down}, {K::page_up}}},
      {"the arrows, Home, End, Backspace and Delete",
       {press(VK_LEFT), press(VK_RIGHT), press(VK_HOME), press(VK_END), press(VK_BACK, L'\b'), press(VK_DELETE)},
       {{K::left}, {K::right}, {K::home}, {K::end}, {K::backspace}, {K::del}}},
      {"the Emacs keys",
       {ctrl('A', 1), ctrl('E', 5), ctrl('B', 2), ctrl('F', 6), ctrl('U', 0x15), ctrl('K', 0x0b), ctrl('W', 0x17),
        ctrl('D', 4), ctrl('Z', 0x1a)},
       {{K::home}, {K::end}, {K::left}, {K::right}, {K::ctrl_u}, {K::ctrl_k}, {K::ctrl_w}, {K::ctrl_d}, {K::ctrl_d}}},
      {"characters, a held key as often as it repeats", {press('A', L'a'), press(0, L'船'), press('B', L'b', 0, 3)},
       {{K::character, U'a'}, {K::character, U'船'}, {K::character, U'b'}, {K::character, U'b'}, {K::character, U'b'}}},
      {"a character outside the BMP from its two halves", {press(0, 0xD842), press(0, 0xDFB7)}, {{K::character, U'𠮷'}}},
      {"a second half alone is nothing", {press(0, 0xDFB7)}, {}},
      {"AltGr with a letter types its character", {press('E', L'€', LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED)},
       {{K::character, U'€'}}},
      {"Shift alone, F5 and Ctrl with another letter are nothing", {press(VK_SHIFT), press(VK_F5), ctrl('Q', 0x11)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<EditKey> got = decoded(c.events);
    ASSERT_EQ(got.size(), c.keys.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.keys[i].kind) << i;
      EXPECT_EQ(got[i].c, c.keys[i].c) << i;
    }
  }
}

}  // namespace
}  // namespace rt
