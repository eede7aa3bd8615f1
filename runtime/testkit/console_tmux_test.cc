// The console, the terminal file picker and the error box as an operator
// meets them: the probe program in a real terminal (tmux), answered with
// keys, its screen read back.

#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "runtime/display.h"
#include "runtime/testkit/testing.h"
#include "runtime/testkit/tmux_session.h"
#include "runtime/utf8.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// The probe's session, in a folder of point lists.
struct Session {
  Session() : tmux("rt_tmux"), path(tmux.folder()) {
    fs::create_directories(path / "data" / "sub");
    write("points.csv", "1000,200,50\n1100,210,55\n1200,220,60\n");
    write("bad.csv", "1,2,3\n4,x,6\n");
    write("notes.txt", "not a point list\n");
    write("data/a.csv", "1,2,3\n");
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(path / name) << text; }
  TmuxSession tmux;
  fs::path path;
};

// Walks the probe through a whole run, checking each screen on the way.
TEST(Tmux, PickerProgressRowsAndPromptsInAnEightyByTwentyFiveTerminal) {
  Session session;
  TmuxSession& tmux = session.tmux;
  const fs::path& folder = session.path;
  if (!tmux.start({CONSOLE_PROBE}, 80, 25)) GTEST_SKIP() << "tmux cannot start here";

  ASSERT_TRUE(tmux.wait_for("開くファイル:")) << tmux.screen();
  auto rows = tmux.rows();
  EXPECT_EQ(rows[0], "【ファイルのオープン】");
  EXPECT_EQ(rows[1], "フォルダ: " + folder.string());
  EXPECT_EQ(rows[2], "フィルタ: (*) 3Dデータ(*.csv) ( ) そのほか(*.*)");
  EXPECT_EQ(rows[4], "1) ../         2) data/       3) bad.csv     4) points.csv");
  EXPECT_EQ(tmux.show("#{pane_title}"), "probe");

  // Tab completes a folder; Enter moves into it.
  ASSERT_TRUE(tmux.type_and_wait("da", "Tab", "開くファイル: data/")) << tmux.screen();
  tmux.press("Enter");
  ASSERT_TRUE(tmux.wait_for("フォルダ: " + (folder / "data").string())) << tmux.screen();
  EXPECT_EQ(tmux.rows()[4], "1) ../    2) sub/   3) a.csv");

  // Esc cancels: the probe says so and opens the dialog again, in the
  // folder it runs in.
  tmux.press("Escape");
  ASSERT_TRUE(tmux.wait_for("フォルダ: " + folder.string() + "\n")) << tmux.screen();

  // A pattern switches the filter.
  ASSERT_TRUE(tmux.type_and_wait("*.*", "Enter", "(*) そのほか(*.*)")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("4) notes.txt"), std::string::npos);
  ASSERT_TRUE(tmux.type_and_wait("po", "Tab", "開くファイル: points.csv")) << tmux.screen();
  tmux.press("Enter");

  ASSERT_TRUE(tmux.wait_for("1)左側 2)右側")) << tmux.screen();
  rows = tmux.rows();
  EXPECT_EQ(rows[0], "ファイル名が入力されていません");
  EXPECT_EQ(rows[2], "読み込み中     :       3");
  EXPECT_EQ(rows[3], "写真撮影時船首方向は左右どちらですか？ 1)左側 2)右側");
  EXPECT_EQ(tmux.show("#{cursor_y}"), "3");

  ASSERT_TRUE(tmux.type_and_wait("2", "Enter", "データをセーブしますか")) << tmux.screen();
  rows = tmux.rows();
  // The last of 20003 passes, drawn in place over the prompt's row.
  EXPECT_EQ(rows[3].substr(0, std::string("ソート中       :   20003        0").size()), "ソート中       :   20003        0");
  EXPECT_EQ(rows[4].substr(0, std::string("重複チェック中 :     300").size()), "重複チェック中 :     300");
  EXPECT_EQ(rows[11], "グループ分け中 :       7        3");
  EXPECT_EQ(rows[12], "ソート中       :       7        0");
  for (int r : {2, 3, 4, 11, 12}) EXPECT_EQ(column_of(rows[static_cast<size_t>(r)], ":"), 15) << rows[static_cast<size_t>(r)];
  EXPECT_EQ(rows[13], "");
  EXPECT_EQ(rows[14], "データをセーブしますか   (y/n)");

  ASSERT_TRUE(tmux.type_and_wait("y", "Enter", "保存するファイル:")) << tmux.screen();
  EXPECT_EQ(tmux.rows()[2], "フィルタ: (*) データファイル(*.OFF) ( ) そのほか(*.*)");
  ASSERT_TRUE(tmux.type_and_wait("notes.txt", "Enter", "「notes.txt」はすでにあります。置き換えますか (y/n):"))
      << tmux.screen();
  // Back at the name, with the line cleared of the one refused.
  ASSERT_TRUE(tmux.type_and_wait("n", "Enter", "\n保存するファイル:\n")) << tmux.screen();
  tmux.type("hull.OFF");
  tmux.press("Enter");

  ASSERT_EQ(tmux.wait_exit(), 0) << tmux.screen();
  rows = tmux.rows();
  EXPECT_EQ(rows[14], "データをセーブしますか   (y/n)  y");
  EXPECT_EQ(rows[15], "hull.OFF");
  EXPECT_EQ(rows[17], "hull.OFFをセーブしました");
  EXPECT_EQ(tmux.show("#{cursor_y}"), "19");  // below the screen's contents
  std::ifstream saved(folder / "hull.OFF");
  std::string record;
  std::getline(saved, record);
  EXPECT_EQ(record, "3,2");
  std::ifstream notes(folder / "notes.txt");
  std::getline(notes, record);
  EXPECT_EQ(record, "not a point list");
}

// A folder of 120 point lists and four more entries: 68 a page on 80x25,
// turned with PgDn and PgUp or a typed "+" and "-"; a number picks the
// entry of that number in the whole list.
TEST(Tmux, PagesThroughAFolderLongerThanTheScreen) {
  Session session;
  TmuxSession& tmux = session.tmux;
  for (int i = 1; i <= 120; ++i) {
    std::string n = std::to_string(i), points;
    for (int k = 0; k < i; ++k) points += "1,2,3\n";
    session.write("p" + std::string(3 - n.size(), '0') + n + ".csv", points);  // p007.csv: 7 points
  }
  if (!tmux.start({CONSOLE_PROBE}, 80, 25)) GTEST_SKIP() << "tmux cannot start here";

  const std::string first = "ページ 1/2 (124 件)  PgDn/+: 次  PgUp/-: 前";
  const std::string second = "ページ 2/2 (124 件)  PgDn/+: 次  PgUp/-: 前";
  ASSERT_TRUE(tmux.wait_for("開くファイル:")) << tmux.screen();
  auto rows = tmux.rows();
  EXPECT_EQ(rows[3], first);
  EXPECT_EQ(rows[4], "  1) ../          18) p015.csv     35) p032.csv     52) p049.csv");
  EXPECT_EQ(rows[20], " 17) p014.csv     34) p031.csv     51) p048.csv     68) p065.csv");

  tmux.press("NPage");
  ASSERT_TRUE(tmux.wait_for(second)) << tmux.screen();
  rows = tmux.rows();
  EXPECT_EQ(rows[4], " 69) p066.csv     83) p080.csv     97) p094.csv    111) p108.csv");
  EXPECT_EQ(rows[17], " 82) p079.csv     96) p093.csv    110) p107.csv    124) points.csv");
  EXPECT_EQ(rows[18], "");
  tmux.press("PPage");
  ASSERT_TRUE(tmux.wait_for(first)) << tmux.screen();
  ASSERT_TRUE(tmux.type_and_wait("+", "Enter", second)) << tmux.screen();
  ASSERT_TRUE(tmux.type_and_wait("-", "Enter", first)) << tmux.screen();

  // The page turns under a half-typed line, which stays as it was.
  ASSERT_TRUE(tmux.type_and_wait("10", "NPage", second)) << tmux.screen();
  tmux.press("NPage");
  ASSERT_TRUE(tmux.wait_for("最後のページです")) << tmux.screen();
  EXPECT_EQ(tmux.rows()[23], "開くファイル: 10");

  ASSERT_TRUE(tmux.type_and_wait("0", "Enter", "1)左側 2)右側")) << tmux.screen();
  EXPECT_EQ(tmux.rows()[2], "読み込み中     :      97");  // number 100 is p097.csv
  ASSERT_TRUE(tmux.type_and_wait("1", "Enter", "データをセーブしますか")) << tmux.screen();
  tmux.type("n");
  tmux.press("Enter");
  EXPECT_EQ(tmux.wait_exit(), 0) << tmux.screen();
}

// The same run in a terminal smaller than the console: each row is the
// console's row cut at the edge, the view following the print position.
TEST(Tmux, ASmallTerminalShowsClippedRowsAndNeverBreaksThem) {
  Session session;
  TmuxSession& tmux = session.tmux;
  if (!tmux.start({CONSOLE_PROBE}, 44, 12)) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(tmux.wait_for("開くファイル:")) << tmux.screen();
  ASSERT_TRUE(tmux.type_and_wait("points.csv", "Enter", "写真撮影時")) << tmux.screen();
  ASSERT_TRUE(tmux.type_and_wait("1", "Enter", "データをセーブしますか")) << tmux.screen();
  // The print position is on row 14: rows 3 to 14 of the console are shown.
  const std::string console[12] = {
      "ソート中       :   20003        0",
      "重複チェック中 :     300",
      "", "", "", "", "", "",
      "グループ分け中 :       7        3",
      "ソート中       :       7        0",
      "",
      "データをセーブしますか   (y/n)",
  };
  auto rows = tmux.rows();
  ASSERT_EQ(rows.size(), 12u);
  for (int r = 0; r < 12; ++r) EXPECT_EQ(rows[static_cast<size_t>(r)], clip_columns(console[r], 44)) << r;
  tmux.type("n");
  tmux.press("Enter");
  EXPECT_EQ(tmux.wait_exit(), 0);
}

// A TERM the system has no description of: the line editor says nothing on
// the screen and still edits, Tab and all.
TEST(Tmux, AnUnknownTermLeavesTheScreenToTheProgram) {
  Session session;
  TmuxSession& tmux = session.tmux;
  if (!tmux.start({"env", "TERM=nosuchterm", CONSOLE_PROBE}, 80, 25)) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(tmux.wait_for("開くファイル:")) << tmux.screen();
  ASSERT_TRUE(tmux.type_and_wait("po", "Tab", "開くファイル: points.csv")) << tmux.screen();
  auto rows = tmux.rows();
  EXPECT_EQ(rows[0], "【ファイルのオープン】") << tmux.screen();
  EXPECT_EQ(rows[23], "開くファイル: points.csv") << tmux.screen();
  EXPECT_EQ(tmux.screen().find("termcap"), std::string::npos) << tmux.screen();
  tmux.press("Enter");
  ASSERT_TRUE(tmux.wait_for("1)左側 2)右側")) << tmux.screen();
}

// The window made small and large again while the dialog is open: the
// dialog is drawn again for each size, the typed text kept on the line.
TEST(Tmux, TheDialogIsDrawnAgainWhenTheTerminalIsResized) {
  Session session;
  TmuxSession& tmux = session.tmux;
  if (!tmux.start({CONSOLE_PROBE}, 80, 25)) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(tmux.wait_for("開くファイル:")) << tmux.screen();
  ASSERT_TRUE(tmux.type_and_wait("po", "C-e", "開くファイル: po")) << tmux.screen();
  tmux.resize(30, 10);
  ASSERT_TRUE(tmux.wait_show("#{window_width}x#{window_height}", "30x10"));
  ASSERT_TRUE(tmux.wait_for("番号・名前・パス: 選ぶ  Tab:\n開くファイル: po")) << tmux.screen();
  auto rows = tmux.rows();
  EXPECT_EQ(rows[0], "【ファイルのオープン】") << tmux.screen();
  EXPECT_EQ(rows[8], "開くファイル: po") << tmux.screen();
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.wait_for("フィルタ: (*) 3Dデータ(*.csv) ( ) そのほか(*.*)")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for("Esc/空行: 取消\n開くファイル: po")) << tmux.screen();
  rows = tmux.rows();
  EXPECT_EQ(rows[0], "【ファイルのオープン】") << tmux.screen();
  EXPECT_EQ(rows[4], "1) ../         2) data/       3) bad.csv     4) points.csv") << tmux.screen();
  EXPECT_EQ(rows[23], "開くファイル: po") << tmux.screen();
  tmux.press("Tab");
  ASSERT_TRUE(tmux.wait_for("開くファイル: points.csv")) << tmux.screen();
  tmux.press("Enter");
  ASSERT_TRUE(tmux.wait_for("1)左側 2)右側")) << tmux.screen();
}

// At 20 and 10 columns the prompt line is cut as the other rows are: the
// prompt gives way to the typed name, which scrolls with the cursor, and
// nothing wraps into the last row.
TEST(Tmux, ThePromptLineIsCutAtNarrowWidths) {
  const struct {
    int cols;
    const char* shown;  // what the row of "points.csv" typed shows, the cursor at its end
  } cases[] = {{20, "開くファイints.csv"}, {10, "開く.csv"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cols);
    Session session;
    TmuxSession& tmux = session.tmux;
    if (!tmux.start({CONSOLE_PROBE}, c.cols, 12)) GTEST_SKIP() << "tmux cannot start here";
    ASSERT_TRUE(tmux.wait_for("開く")) << tmux.screen();
    ASSERT_TRUE(tmux.type_and_wait("points.csv", "C-e", c.shown)) << tmux.screen();
    const auto rows = tmux.rows();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[10], c.shown) << tmux.screen();
    EXPECT_EQ(rows[11], "") << tmux.screen();
    for (const std::string& row : rows) EXPECT_LE(text_columns(row), c.cols) << row;
    EXPECT_EQ(tmux.show("#{cursor_y}"), "10");
    tmux.press("Enter");
    ASSERT_TRUE(tmux.wait_for("写真")) << tmux.screen();
  }
}

TEST(Tmux, AFaultLeavesTheFramedErrorBoxOnTheScreen) {
  Session session;
  TmuxSession& tmux = session.tmux;
  if (!tmux.start({CONSOLE_PROBE}, 80, 25)) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(tmux.wait_for("開くファイル:")) << tmux.screen();
  tmux.type("3");
  tmux.press("Enter");
  ASSERT_EQ(tmux.wait_exit(), 2) << tmux.screen();
  auto rows = tmux.rows();
  const std::string what = "bad.csv 2行目: 数値として読めない項目 \"x\"";
  EXPECT_EQ(rows[10], "                ┌─ probe ──────────────────────────────────────┐");
  EXPECT_EQ(rows[11], "                │ 続行不可能なエラーが発生しました probe [1行] │");
  EXPECT_EQ(rows[12], "                │ " + what + "    │");
  EXPECT_EQ(rows[13], "                └──────────────────────────────────────────────┘");
  // Standard error follows below the box, where the shell goes on.
  EXPECT_EQ(rows[14], "続行不可能なエラーが発生しました probe [1行]");
  EXPECT_EQ(rows[15], what);
}

// A megabyte pasted at the picker is taken up to the longest line and the
// rest dropped, and the editor answers the next key at once: keys are
// handled in order, so Home showing the paste's start means all of it was
// read.
TEST(Tmux, AMegabytePastedAtThePickerIsCutAtTheLongestLine) {
  Session session;
  TmuxSession& tmux = session.tmux;
  if (!tmux.start({CONSOLE_PROBE}, 80, 25)) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(tmux.wait_for("開くファイル:")) << tmux.screen();
  tmux.paste("start" + std::string(1000000, 'a') + "end");
  tmux.press("Home");
  ASSERT_TRUE(tmux.wait_for("開くファイル: startaaaa")) << tmux.screen();
  tmux.press("End");
  ASSERT_TRUE(tmux.wait_show("#{cursor_x}", "78")) << tmux.screen();  // the row full, its last column free
  EXPECT_EQ(tmux.rows()[24].find("end"), std::string::npos) << tmux.screen();  // past the longest line
  tmux.press("C-u");
  ASSERT_TRUE(tmux.type_and_wait("points.csv", "Enter", "1)左側 2)右側")) << tmux.screen();
}

// Bytes that are no UTF-8 are shown as such, each apart from the next
// character, and a line of them is a name, not an empty line that cancels.
TEST(Tmux, InvalidBytesAreShownAndKeptApartFromTheNextCharacter) {
  Session session;
  TmuxSession& tmux = session.tmux;
  if (!tmux.start({CONSOLE_PROBE}, 80, 25)) GTEST_SKIP() << "tmux cannot start here";
  ASSERT_TRUE(tmux.wait_for("開くファイル:")) << tmux.screen();
  tmux.send_bytes("\xC3(");
  ASSERT_TRUE(tmux.wait_for("開くファイル: \\xC3(")) << tmux.screen();
  tmux.press("C-u");
  tmux.send_bytes("\xE3\x81\r");
  ASSERT_TRUE(tmux.wait_for("「\\xE3\\x81」が見つかりません")) << tmux.screen();
  EXPECT_EQ(tmux.wait_exit(300), -1);  // still asking, not cancelled
}

// An escape sequence left unfinished (ESC [ 1, as Alt+[ and 1 send) holds
// nothing up: a signal sent meanwhile, or Ctrl-C typed, ends the program at
// once, as anywhere else.
TEST(Tmux, APartialEscapeSequenceHoldsNoSignalUp) {
  const struct {
    const char* how;
    int signal;  // sent with kill; 0: Ctrl-C typed
    int status;
  } cases[] = {{"SIGTERM", SIGTERM, 128 + SIGTERM}, {"SIGHUP", SIGHUP, 128 + SIGHUP}, {"Ctrl-C", 0, 128 + SIGINT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Session session;
    TmuxSession& tmux = session.tmux;
    if (!tmux.start({CONSOLE_PROBE}, 80, 25)) GTEST_SKIP() << "tmux cannot start here";
    ASSERT_TRUE(tmux.wait_for("開くファイル:")) << tmux.screen();
    tmux.type("po");
    tmux.send_bytes("\x1b[1");
    ASSERT_TRUE(tmux.wait_for("開くファイル: po")) << tmux.screen();
    if (c.signal != 0) {
      const int pid = tmux.program_pid();
      ASSERT_GT(pid, 0);
      ASSERT_EQ(::kill(pid, c.signal), 0);
    } else {
      tmux.press("C-c");
    }
    EXPECT_EQ(tmux.wait_exit(2000), c.status) << tmux.screen();
  }
}

}  // namespace
}  // namespace rt
