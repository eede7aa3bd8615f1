#include "runtime/display.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/runtime.h"
#include "runtime/testkit/legacy_charset.h"
#include "runtime/testkit/testing.h"
#include "runtime/utf8.h"

namespace rt {
namespace {

TEST(Clip, NeverSplitsAWideCharacter) {
  EXPECT_EQ(clip_columns("読み込み中", 5), "読み");
  EXPECT_EQ(clip_columns("読み込み中", 4), "読み");
  EXPECT_EQ(clip_columns("ab読", 3), "ab");
  EXPECT_EQ(clip_columns("abc", 80), "abc");
  EXPECT_EQ(clip_columns("abc", 0), "");
}

TEST(Charset, ALegacySetGetsTheTextAndStandInsOfTheSameWidth) {
  LegacyCharset charset;
  const std::string text = "グループ分け中 :       7";
  std::string bytes = to_terminal(charset, text);
  EXPECT_NE(bytes, text);
  EXPECT_EQ(from_terminal(charset, bytes), text);

  // Hangul (wide) and Thai (narrow) have no code in the set.
  std::string shown = from_terminal(charset, to_terminal(charset, "a한bกc"));
  EXPECT_EQ(shown, "a？b?c");
  EXPECT_EQ(text_columns(shown), text_columns("a한bกc"));
  EXPECT_EQ(from_terminal(charset, "ok\xFF"), "ok\xEF\xBF\xBD");  // a stray byte reads as U+FFFD
  Utf8Charset plain;
  EXPECT_EQ(to_terminal(plain, "한"), "한");
}

// A run's screen drawn on a terminal of the given size.
struct Drawn : InMemoryRun {
  Drawn(int cols, int rows, Charset* charset = nullptr)
      : InMemoryRun("hullsect", {.answers = {"2", "y"}, .screen = true, .charset = charset}) {
    term.cols = cols;
    term.rows = rows;
  }
};

void fill(Runtime& rt) {
  rt.console_window(80, 25);
  rt.clear();
  rt.progress_line(2, "読み込み中     : #######", {100000});
  rt.prompt_number("写真撮影時船首方向は左右どちらですか？ 1)左側 2)右側");
  rt.progress_line(3, "ソート中       : #######  #######", {3, 12});
  std::string full;
  for (int i = 0; i < 40; ++i) full += "読";  // fills the row to the last column
  rt.progress_line(5, full, {});
  rt.progress_line(6, std::string(79, '-') + "#", {9});
  rt.progress_line(7, std::string(59, '.') + "中の列", {});  // a wide character across column 60
  rt.progress_line(12, "ソート中       : #######  #######", {7, 0});
  for (int i = 0; i < 4; ++i) rt.print_line("行 " + std::to_string(i));
  rt.prompt_text("データをセーブしますか   (y/n)  ");
}

TEST(Display, EveryRowIsTheGridsRowClippedToTheTerminal) {
  const std::pair<int, int> sizes[] = {{80, 25}, {120, 40}, {79, 24}, {60, 20}, {40, 10}, {20, 3}};
  for (auto [cols, rows] : sizes) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    Drawn d(cols, rows);
    fill(d.rt);
    d.rt.finish(0);
    VirtualScreen view(cols, rows);
    view.feed(d.term.out);
    const Screen& grid = d.rt.screen();
    int shown = std::min(rows, Screen::kRows);
    int top = std::clamp(grid.print_row() - shown + 1, 0, Screen::kRows - shown);
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    for (int r = 0; r < shown; ++r) EXPECT_EQ(view.row(r), clip_columns(grid.row_text(top + r), cols)) << r;
    for (int r = shown; r < rows; ++r) EXPECT_EQ(view.row(r), "") << r;
    if (rows > Screen::kRows) {
      EXPECT_EQ(view.scrolled(), 0);  // nothing ever wrapped or scrolled
      EXPECT_EQ(view.cursor_row(), grid.print_row());
    } else {
      EXPECT_LE(view.scrolled(), 1);  // only the final line feed below a full terminal
    }
  }
}

TEST(Display, ASizeChangeRedrawsEverything) {
  Drawn d(80, 25);
  fill(d.rt);
  d.term.cols = 50;
  d.term.rows = 30;
  d.term.out.clear();
  d.rt.print_line("後");
  VirtualScreen view(50, 30);
  view.feed(d.term.out);
  for (int r = 0; r < Screen::kRows; ++r) EXPECT_EQ(view.row(r), clip_columns(d.rt.screen().row_text(r), 50)) << r;
}

TEST(Display, LegacyLocaleGetsTheGridInItsCharacterSet) {
  LegacyCharset euc;
  Drawn d(80, 25, &euc);
  d.term.answers = {to_terminal(euc, "はい")};
  d.rt.console_window(80, 25);
  d.rt.progress_line(2, "読み込み中     : #######", {5});
  EXPECT_EQ(d.rt.prompt_text("答え？"), "はい");  // typed in the legacy set, held as UTF-8
  d.rt.finish(0);
  VirtualScreen view(80, 25);
  view.feed(from_terminal(euc, d.term.out));
  EXPECT_EQ(view.row(2), "読み込み中     :       5");
  EXPECT_EQ(view.row(3), "答え？はい");
  EXPECT_EQ(d.term.out.find("読"), std::string::npos);  // no UTF-8 went out
}

}  // namespace
}  // namespace rt
