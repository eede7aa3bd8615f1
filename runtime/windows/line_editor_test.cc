#include "runtime/windows/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt {
namespace {

// A key as the console reports it: its virtual-key code, the character it
// types, Ctrl held or not.
KEY_EVENT_RECORD press(WORD key, wchar_t c = 0, DWORD state = 0) {
  KEY_EVENT_RECORD k{};
  k.bKeyDown = TRUE;
  k.wRepeatCount = 1;
  k.wVirtualKeyCode = key;
  k.uChar.UnicodeChar = c;
  k.dwControlKeyState = state;
  return k;
}
KEY_EVENT_RECORD ctrl(char letter, wchar_t c) { return press(static_cast<WORD>(letter), c, LEFT_CTRL_PRESSED); }
std::vector<KEY_EVENT_RECORD> typed(std::wstring_view text) {
  std::vector<KEY_EVENT_RECORD> keys;
  for (wchar_t c : text) keys.push_back(press(0, c));
  return keys;
}
std::vector<KEY_EVENT_RECORD> operator+(std::vector<KEY_EVENT_RECORD> a, const std::vector<KEY_EVENT_RECORD>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const KEY_EVENT_RECORD kEnter = press(VK_RETURN, L'\r');

TEST(ConsoleEditor, KeysEditTheLineAsThePosixEditorsDo) {
  struct Case {
    std::string name, initial;
    std::vector<KEY_EVENT_RECORD> keys;  // up to the one that ends the editing
    Edited::Outcome outcome;
    std::string text;
  } cases[] = {
      {"typed and completed", "", typed(L"wig") + std::vector{press(VK_TAB, L'\t'), kEnter}, Edited::line,
       "wigley.csv"},
      {"the offered name cleared with Ctrl-U", "save.csv", std::vector{ctrl('U', 0x15)} + typed(L"船体.csv") + std::vector{kEnter},
       Edited::line, "船体.csv"},
      {"Ctrl-U rubs out only what stands before the cursor", "hull.OFF",
       std::vector{press(VK_LEFT), press(VK_LEFT), press(VK_LEFT), ctrl('U', 0x15), kEnter}, Edited::line, "OFF"},
      {"moved and rubbed out", "abd",
       std::vector{press(VK_LEFT), press(VK_BACK, L'\b')} + typed(L"c") +
           std::vector{press(VK_HOME), press(VK_DELETE), press(VK_END)} + typed(L"e") + std::vector{kEnter},
       Edited::line, "cde"},
      {"Ctrl-A, Ctrl-E, Ctrl-B and Ctrl-F move", "bc",
       std::vector{ctrl('A', 1)} + typed(L"a") + std::vector{ctrl('E', 5), ctrl('B', 2)} + typed(L"x") +
           std::vector{ctrl('F', 6)} + typed(L"d") + std::vector{kEnter},
       Edited::line, "abxcd"},
      {"Ctrl-K rubs out after the cursor", "a.csv.bak",
       std::vector{press(VK_LEFT), press(VK_LEFT), press(VK_LEFT), press(VK_LEFT), ctrl('K', 0x0b), kEnter},
       Edited::line, "a.csv"},
      {"a character outside the BMP from its two halves", "",
       std::vector{press(0, 0xD842), press(0, 0xDFB7)} + std::vector{kEnter}, Edited::line, "𠮷"},
      {"AltGr with a letter types its character", "",
       std::vector{press('E', L'€', LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED), kEnter}, Edited::line, "€"},
      {"Shift alone and other keys change nothing", "a", std::vector{press(VK_SHIFT), press(VK_F5), kEnter},
       Edited::line, "a"},
      {"Esc cancels", "x", typed(L"y") + std::vector{press(VK_ESCAPE, 0x1b)}, Edited::cancel, "xy"},
      {"PgDn keeps the half-typed line", "", typed(L"po") + std::vector{press(VK_NEXT)}, Edited::page_down, "po"},
      {"PgUp too", "po", {press(VK_PRIOR)}, Edited::page_up, "po"},
      {"Ctrl-Z on an empty line ends the input", "", {ctrl('Z', 0x1a)}, Edited::ended, ""},
      {"Ctrl-D on an empty line too", "", {ctrl('D', 4)}, Edited::ended, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> asked;
    const Completer complete = [&](std::string_view before) {
      asked.emplace_back(before);
      return Completion{"ley.csv", false};
    };
    EditedLine line(c.initial);
    size_t ended_at = c.keys.size();
    for (size_t i = 0; i < c.keys.size(); ++i) {
      bool beep = false;
      if (!line.key(c.keys[i], complete, beep)) {
        ended_at = i;
        break;
      }
      EXPECT_FALSE(beep);
    }
    EXPECT_EQ(ended_at, c.keys.size() - 1);  // the last key, and no other, ends it
    const Edited got = line.result();
    EXPECT_EQ(got.outcome, c.outcome);
    EXPECT_EQ(got.text, c.text);
  }
}

TEST(ConsoleEditor, TabCompletesWhatStandsBeforeTheCursorOrBeeps) {
  std::vector<std::string> asked;
  bool found = true;
  const Completer complete = [&](std::string_view before) {
    asked.emplace_back(before);
    return found ? Completion{"ley", false} : Completion{"", true};
  };
  EditedLine line("wig.csv");
  bool beep = false;
  for (int i = 0; i < 4; ++i) line.key(press(VK_LEFT), complete, beep);
  EXPECT_TRUE(line.key(press(VK_TAB, L'\t'), complete, beep));
  EXPECT_FALSE(beep);
  EXPECT_EQ(line.result().text, "wigley.csv");
  EXPECT_EQ(line.cursor(), 6u);
  found = false;
  EXPECT_TRUE(line.key(press(VK_TAB, L'\t'), complete, beep));
  EXPECT_TRUE(beep);
  EXPECT_EQ(line.result().text, "wigley.csv");
  EXPECT_EQ(asked, (std::vector<std::string>{"wig", "wigley"}));
}

}  // namespace
}  // namespace rt
