#include "runtime/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/utf8.h"

namespace rt {
namespace {

using Keys = std::vector<EditKey>;

Keys typed(std::u32string_view text) {
  Keys keys;
  for (char32_t c : text) keys.push_back({EditKey::character, c});
  return keys;
}
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
EditKey k(EditKey::Kind kind) { return {kind, 0}; }
EditKey stray(unsigned char byte) { return {EditKey::stray_byte, byte}; }

std::string utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) out += is_stray(c) ? std::string(1, static_cast<char>(c - kStrayByteBase)) : encode_utf8(c);
  return out;
}

const LineCompleter kNoCompletion = [](std::u32string_view) { return LineCompletion{}; };

// Every key on the line, from what the editors decode: the same table on
// every platform, since no editor decides what a key does.
TEST(LineEdit, KeysEditTheLine) {
  struct Case {
    std::string name;
    std::u32string initial;
    Keys keys;  // up to the one that ends the editing
    Edited::Outcome outcome;
    std::string text;  // its bytes, a stray byte as itself
  } cases[] = {
      {"typed and completed", U"", typed(U"wig") + Keys{k(EditKey::tab), k(EditKey::enter)}, Edited::line, "wigley.csv"},
      {"the offered name cleared with Ctrl-U", U"save.csv", Keys{k(EditKey::ctrl_u)} + typed(U"船体.csv") + Keys{k(EditKey::enter)},
       Edited::line, "船体.csv"},
      {"Ctrl-U rubs out only what stands before the cursor", U"hull.OFF",
       {k(EditKey::left), k(EditKey::left), k(EditKey::left), k(EditKey::ctrl_u), k(EditKey::enter)}, Edited::line, "OFF"},
      {"moved and rubbed out", U"abd",
       Keys{k(EditKey::left), k(EditKey::backspace)} + typed(U"c") + Keys{k(EditKey::home), k(EditKey::del), k(EditKey::end)} +
           typed(U"e") + Keys{k(EditKey::enter)},
       Edited::line, "cde"},
      {"Backspace at the start and Delete at the end rub out nothing", U"ab",
       {k(EditKey::del), k(EditKey::home), k(EditKey::backspace), k(EditKey::enter)}, Edited::line, "ab"},
      {"Backspace and Delete take one character each, a wide one whole", U"a船b",
       {k(EditKey::left), k(EditKey::backspace), k(EditKey::home), k(EditKey::del), k(EditKey::enter)}, Edited::line, "b"},
      {"Home, End and the arrows move", U"bc",
       Keys{k(EditKey::home)} + typed(U"a") + Keys{k(EditKey::end), k(EditKey::left)} + typed(U"x") + Keys{k(EditKey::right)} +
           typed(U"d") + Keys{k(EditKey::right), k(EditKey::enter)},
       Edited::line, "abxcd"},
      {"Ctrl-K rubs out after the cursor", U"a.csv.bak",
       {k(EditKey::left), k(EditKey::left), k(EditKey::left), k(EditKey::left), k(EditKey::ctrl_k), k(EditKey::enter)},
       Edited::line, "a.csv"},
      {"Ctrl-W rubs out the last name of a path", U"data/hull.csv", {k(EditKey::ctrl_w), k(EditKey::enter)}, Edited::line,
       "data/"},
      {"Ctrl-W at a / takes the folder before it too", U"data/sub/", {k(EditKey::ctrl_w), k(EditKey::enter)}, Edited::line,
       "data/"},
      {"Ctrl-W takes the blanks before the cursor and the word", U"a b  ", {k(EditKey::ctrl_w), k(EditKey::enter)},
       Edited::line, "a "},
      {"Ctrl-W leaves what stands after the cursor", U"ab/cd",
       {k(EditKey::left), k(EditKey::ctrl_w), k(EditKey::ctrl_w), k(EditKey::enter)}, Edited::line, "d"},
      {"Ctrl-W on a root alone", U"/", {k(EditKey::ctrl_w), k(EditKey::enter)}, Edited::line, ""},
      {"Ctrl-D on a line is Delete", U"abc", {k(EditKey::home), k(EditKey::ctrl_d), k(EditKey::end), k(EditKey::ctrl_d), k(EditKey::enter)},
       Edited::line, "bc"},
      {"Ctrl-D on an empty line ends the input", U"", {k(EditKey::ctrl_d)}, Edited::ended, ""},
      {"Esc cancels with the line as typed", U"x", typed(U"y") + Keys{k(EditKey::escape)}, Edited::cancel, "xy"},
      {"PgDn keeps the half-typed line", U"", typed(U"po") + Keys{k(EditKey::page_down)}, Edited::page_down, "po"},
      {"PgUp too", U"po", {k(EditKey::page_up)}, Edited::page_up, "po"},
      {"a stray byte keeps the character after it", U"", Keys{stray(0xC3)} + typed(U"(") + Keys{k(EditKey::enter)},
       Edited::line, "\xC3("},
      {"the first bytes of a character alone are a line, not an empty one", U"", {stray(0xE3), stray(0x81), k(EditKey::enter)},
       Edited::line, "\xE3\x81"},
      {"a stray byte goes with one Backspace", U"", Keys{stray(0xE3), stray(0x81), k(EditKey::backspace)} + typed(U"a") +
           Keys{k(EditKey::enter)},
       Edited::line, "\xE3" "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u32string> asked;
    const LineCompleter complete = [&](std::u32string_view before) {
      asked.emplace_back(before);
      return LineCompletion{U"ley.csv", false};
    };
    LineEdit line(c.initial);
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
    EXPECT_EQ(line.outcome(), c.outcome);
    EXPECT_EQ(utf8(line.text()), c.text);
    if (c.name == "typed and completed") {
      EXPECT_EQ(asked, std::vector<std::u32string>{U"wig"});
    }
  }
}

TEST(LineEdit, TabCompletesWhatStandsBeforeTheCursorOrBeeps) {
  std::vector<std::u32string> asked;
  bool found = true;
  const LineCompleter complete = [&](std::u32string_view before) {
    asked.emplace_back(before);
    return found ? LineCompletion{U"ley", false} : LineCompletion{U"", true};
  };
  LineEdit line(U"wig.csv");
  bool beep = false;
  for (int i = 0; i < 4; ++i) line.key(k(EditKey::left), complete, beep);
  EXPECT_TRUE(line.key(k(EditKey::tab), complete, beep));
  EXPECT_FALSE(beep);
  EXPECT_EQ(line.text(), U"wigley.csv");
  EXPECT_EQ(line.cursor(), 6u);
  found = false;
  EXPECT_TRUE(line.key(k(EditKey::tab), complete, beep));
  EXPECT_TRUE(beep);
  EXPECT_EQ(line.text(), U"wigley.csv");
  EXPECT_EQ(asked, (std::vector<std::u32string>{U"wig", U"wigley"}));
}

// A paste far longer than any path is cut at the longest line, each
// character past it with a beep, and the line stays editable.
TEST(LineEdit, ALineIsCutAtTheLongestLineWithABeep) {
  LineEdit line(std::u32string(LineEdit::kLongestLine - 1, U'a'));
  bool beep = false;
  EXPECT_TRUE(line.key({EditKey::character, U'b'}, kNoCompletion, beep));
  EXPECT_FALSE(beep);
  EXPECT_TRUE(line.key({EditKey::character, U'c'}, kNoCompletion, beep));
  EXPECT_TRUE(beep);
  EXPECT_EQ(line.size(), LineEdit::kLongestLine);
  EXPECT_EQ(line.text().back(), U'b');
  beep = false;
  line.key(k(EditKey::backspace), kNoCompletion, beep);
  line.key({EditKey::character, U'd'}, kNoCompletion, beep);
  EXPECT_FALSE(beep);
  EXPECT_EQ(line.text().back(), U'd');
  EXPECT_EQ(LineEdit(std::u32string(LineEdit::kLongestLine + 5, U'a')).size(), LineEdit::kLongestLine);
}

// The row: the prompt whole while there is room, then cut, the line
// scrolled to keep the cursor in sight, never into the last column; what
// would act on the terminal, and stray bytes, shown escaped.
TEST(LineEdit, TheRowShowsThePromptAndTheLineAroundTheCursorWithinTheWidth) {
  const struct {
    std::u32string prompt, text;
    size_t cursor;
    int cols;
    std::string shown;
    int cursor_col;
  } cases[] = {
      {U"開くファイル: ", U"a.csv", 5, 80, "開くファイル: a.csv", 19},
      {U"開くファイル: ", U"points.csv", 10, 20, "開くファイints.csv", 18},
      {U"開くファイル: ", U"points.csv", 10, 10, "開く.csv", 8},
      {U"開くファイル: ", U"points.csv", 0, 10, "開くpoint", 4},
      {U"> ", U"日本語ファイル", 7, 10, "> ァイル", 8},  // wide characters scroll whole
      {U"> ", U"日本語ファイル", 1, 10, "> 日本語", 4},
      {U"> ", std::u32string{kStrayByteBase + 0xC3, U'('}, 2, 80, "> \\xC3(", 7},
      {U"> ", U"a\u202Eb", 3, 80, "> a\\u202Eb", 10},
      {U"> ", std::u32string(30000, U'x') + U"end", 30003, 12, "> xxxxxend", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " columns, cursor at " + std::to_string(c.cursor));
    LineEdit line(c.text);
    bool beep = false;
    for (size_t i = c.text.size(); i > c.cursor; --i) line.key(k(EditKey::left), kNoCompletion, beep);
    const EditRow row = line.row(c.prompt, c.cols);
    EXPECT_EQ(row.shown, c.shown);
    EXPECT_EQ(row.cursor_col, c.cursor_col);
  }
}

}  // namespace
}  // namespace rt
