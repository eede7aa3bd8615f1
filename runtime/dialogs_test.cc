#include "runtime/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "runtime/rules/desktop.h"
#include "runtime/runtime.h"
#include "runtime/testkit/legacy_charset.h"
#include "runtime/testkit/testing.h"

namespace rt {
namespace {

const char* const kOpenFilter = "3Dデータ(*.csv);そのほか(*.*)";
const char* const kOffFilter = "データファイル(*.OFF);そのほか(*.*)";

// An operator at a keyboard and a terminal, in /work.
struct Desk : InMemoryRun {
  explicit Desk(Charset* charset = nullptr) : InMemoryRun("hullsect", {.screen = true, .charset = charset}) {
    term.keyboard = true;
    term.cols = 80;
    term.rows = 25;
    for (const char* name : {"points.csv", "bad.csv", "notes.txt", "hull.OFF", ".hidden.csv", "data/a.csv",
                             "data/b.CSV", "data/sub/c.csv"})
      disk.files[name] = "1,2,3\n";
    disk.folders.insert("/work/empty");
  }
  std::string open(std::deque<std::string> keys) {
    editor.keys = std::move(keys);
    return rt.open_dialog("ファイルのオープン", "*.csv", kOpenFilter);
  }
  std::string save(const std::string& initial, std::deque<std::string> keys) {
    editor.keys = std::move(keys);
    return rt.save_dialog("ファイルの保存", initial, initial == "save.csv" ? kOpenFilter : kOffFilter);
  }
  // The terminal as the operator saw it when asked for the nth answer; the
  // last one by default.
  VirtualScreen seen(int nth = -1) const {
    const auto& at = editor.asked_at;
    VirtualScreen view(term.cols, term.rows);
    view.feed(term.out.substr(0, at.at(nth < 0 ? at.size() - 1 : static_cast<size_t>(nth))));
    return view;
  }
};

TEST(Zenity, ArgumentVectorsCarryTitleFiltersAndStartingPoint) {
  DialogRequest open{false, "ファイルのオープン", "*.csv", parse_filter(kOpenFilter)};
  EXPECT_EQ(zenity_arguments(open, "/work", true),
            (std::vector<std::string>{"zenity", "--file-selection", "--title=ファイルのオープン", "--filename=/work/",
                                      "--file-filter=3Dデータ(*.csv) | *.[cC][sS][vV]",
                                      "--file-filter=そのほか(*.*) | *"}));
  DialogRequest merged{true, "出力ファイルの指定", "save.csv", parse_filter(kOpenFilter)};
  EXPECT_EQ(zenity_arguments(merged, "/work/", true),
            (std::vector<std::string>{"zenity", "--file-selection", "--title=出力ファイルの指定", "--save",
                                      "--confirm-overwrite", "--filename=/work/save.csv",
                                      "--file-filter=3Dデータ(*.csv) | *.[cC][sS][vV]",
                                      "--file-filter=そのほか(*.*) | *"}));
  // The initial pattern picks the filter the chooser starts with, or comes
  // first as one of its own.
  DialogRequest other{false, "t", "*.*", parse_filter(kOpenFilter)};
  EXPECT_EQ(zenity_arguments(other, "/", false)[4], "--file-filter=そのほか(*.*) | *");
  DialogRequest own{true, "t", "*.txt", parse_filter(kOpenFilter)};
  auto args = zenity_arguments(own, "/d", false);
  EXPECT_EQ(args[4], "--filename=/d/");
  EXPECT_EQ(args[5], "--file-filter=*.txt | *.[tT][xX][tT]");
  EXPECT_EQ(args.size(), 8u);
}

TEST(Zenity, ChosenCancelledAndTheRetryWithoutConfirmOverwrite) {
  Desk d;
  d.processes.env["DISPLAY"] = ":0";
  auto& results = d.processes.results;
  results = {{0, "/work/data/a.csv\n", "Gtk-Message: mapped without a transient parent\n"},
             {1, "", ""},
             {255, "", "This option is not available.\n"},
             {0, "/work/out file.csv\n", ""}};
  EXPECT_EQ(d.open({}), "/work/data/a.csv");
  EXPECT_EQ(d.open({}), kCancel);
  EXPECT_EQ(d.save("save.csv", {}), "/work/out file.csv");
  const auto& started = d.processes.started;
  ASSERT_EQ(started.size(), 4u);
  EXPECT_EQ(std::count(started[2].begin(), started[2].end(), "--confirm-overwrite"), 1);
  EXPECT_EQ(std::count(started[3].begin(), started[3].end(), "--confirm-overwrite"), 0);
  EXPECT_EQ(started[3], zenity_arguments({true, "ファイルの保存", "save.csv", parse_filter(kOpenFilter)}, "/work", false));
  EXPECT_TRUE(d.editor.prompts.empty());

  Desk wayland;
  wayland.processes.env["WAYLAND_DISPLAY"] = "wayland-0";
  wayland.processes.results = {{1, "", ""}};
  EXPECT_EQ(wayland.open({}), kCancel);
  EXPECT_EQ(wayland.processes.started.size(), 1u);
}

// zenity reads its arguments and writes the chosen name in the locale's
// character set; the program holds names in UTF-8.
TEST(Zenity, InALegacyLocaleItsArgumentsAndItsAnswerAreInTheLocalesCharacterSet) {
  LegacyCharset euc;
  Desk d(&euc);
  d.processes.env["DISPLAY"] = ":0";
  d.processes.results = {{0, to_terminal(euc, "/work/測定/船体.csv") + "\n", ""}};
  EXPECT_EQ(d.open({}), "/work/測定/船体.csv");
  std::vector<std::string> want =
      zenity_arguments({false, "ファイルのオープン", "*.csv", parse_filter(kOpenFilter)}, "/work", true);
  for (std::string& arg : want) arg = to_terminal(euc, arg);
  ASSERT_EQ(d.processes.started.size(), 1u);
  EXPECT_EQ(d.processes.started[0], want);
  EXPECT_EQ(d.processes.started[0][2], "--title=" + to_terminal(euc, "ファイルのオープン"));
}

TEST(Zenity, AMissingOrFailingZenityFallsBackToTheTerminalForTheRestOfTheRun) {
  struct Case {
    const char* what;
    std::deque<ProcessResult> results;  // none: zenity cannot be started
  };
  const Case cases[] = {
      {"not installed", {}},
      {"no display", {{1, "", "(zenity:12): Gtk-WARNING **: cannot open display: :9\n"}}},
      {"crashed", {{139, "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk d;
    d.processes.env["DISPLAY"] = ":9";
    d.processes.results = c.results;
    EXPECT_EQ(d.open({"points.csv"}), "points.csv");
    EXPECT_EQ(d.open({"bad.csv"}), "bad.csv");
    EXPECT_EQ(d.processes.started.size(), 1u);
    EXPECT_EQ(d.editor.prompts.size(), 2u);
  }
  Desk none;  // no desktop at all: zenity is never tried
  none.processes.results = {{0, "/x\n", ""}};
  EXPECT_EQ(none.open({"5"}), "points.csv");
  EXPECT_TRUE(none.processes.started.empty());
}

TEST(Picker, ListsTheFolderThroughTheFilterAndRestoresTheGrid) {
  Desk d;
  d.rt.console_window(80, 25);
  d.rt.print_line("ファイル名が入力されていません");
  EXPECT_EQ(d.open({"*.*", "notes.txt"}), "notes.txt");
  VirtualScreen first = d.seen(0);
  VirtualScreen second = d.seen(1);
  EXPECT_EQ(first.row(0), "【ファイルのオープン】");
  EXPECT_EQ(first.row(1), "フォルダ: /work");
  EXPECT_EQ(first.row(2), "フィルタ: (*) 3Dデータ(*.csv) ( ) そのほか(*.*)");
  EXPECT_EQ(first.row(4), "1) ../         2) data/       3) empty/      4) bad.csv     5) points.csv");
  EXPECT_EQ(second.row(2), "フィルタ: ( ) 3Dデータ(*.csv) (*) そのほか(*.*)");
  EXPECT_EQ(second.row(4), "1) ../         3) empty/      5) hull.OFF    7) points.csv");
  EXPECT_EQ(second.row(5), "2) data/       4) bad.csv     6) notes.txt");
  // The hint's example pattern is the current filter's.
  EXPECT_EQ(first.row(22), "番号・名前・パス: 選ぶ  Tab: 補完  *.csv など: フィルタ切替  Esc/空行: 取消");
  EXPECT_EQ(second.row(22), "番号・名前・パス: 選ぶ  Tab: 補完  *.* など: フィルタ切替  Esc/空行: 取消");
  EXPECT_EQ(first.row(3), "");  // one page: no page line
  EXPECT_EQ(d.editor.prompts, (std::vector<std::string>{"開くファイル: ", "開くファイル: "}));
  // The picker is taken away again: the terminal shows the console's grid.
  VirtualScreen after(80, 25);
  after.feed(d.term.out);
  EXPECT_EQ(after.text(), d.rt.screen().text());
  EXPECT_EQ(d.rt.screen().text(), "ファイル名が入力されていません\n");
}

TEST(Picker, OpenTakesNumbersNamesPathsCompletionAndFolderChanges) {
  struct Case {
    std::deque<std::string> keys;
    std::string chosen;
  };
  const Case cases[] = {
      {{"5"}, "points.csv"},
      {{"points.csv"}, "points.csv"},
      {{"  points.csv  "}, "points.csv"},
      {{"po\t"}, "points.csv"},
      {{"data/sub/c.csv"}, "data/sub/c.csv"},  // relative to where the program runs
      {{"/work/data/b.CSV"}, "/work/data/b.CSV"},
      {{"da\t", "a\t"}, "/work/data/a.csv"},  // moved into data/: a full path
      {{"data/\t", "s\t", "c\t"}, "/work/data/sub/c.csv"},
      {{"2", "b\t"}, "/work/data/b.CSV"},    // letters of either case pass *.csv
      {{"2", "1", "bad.csv"}, "bad.csv"},    // into data/ and back up
      {{"data/sub/..", "a.csv"}, "/work/data/a.csv"},
      {{"*.*", "no\t"}, "notes.txt"},        // the filter switched first
      {{"no\t", "\x15" "5"}, "points.csv"},  // *.csv has no notes.txt to complete
      {{"missing.csv", "\x15" "5"}, "points.csv"},
      {{"9", "0", "4"}, "bad.csv"},          // numbers off the list
      {{"\x1b"}, kCancel},
      {{""}, kCancel},
      {{"   "}, kCancel},
      {{"2", "\x1b"}, kCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    Desk d;
    EXPECT_EQ(d.open(c.keys), c.chosen);
    EXPECT_TRUE(d.editor.keys.empty());
  }
}

TEST(Picker, TellsWhatWentWrongAndOffersTheTextAgain) {
  Desk d;
  EXPECT_EQ(d.open({"missing.csv", "\x15" "9", "\x15" "empty", "\x15" "1", "\x15" "bad.csv"}), "bad.csv");
  const auto& initials = d.editor.initials;
  ASSERT_EQ(initials.size(), 5u);
  EXPECT_EQ(initials[1], "missing.csv");
  EXPECT_EQ(d.editor.beeps, 0);

  Desk locked;
  locked.disk.locked.insert("/work/empty");
  EXPECT_EQ(locked.open({"empty", "bad.csv"}), "bad.csv");  // still in /work: relative
  EXPECT_NE(locked.seen().text().find("フォルダ「/work/empty」を開けません"), std::string::npos);

  Desk ambiguous;
  EXPECT_EQ(ambiguous.open({"\tdata/\t", "a.csv"}), "/work/data/a.csv");
  EXPECT_EQ(ambiguous.editor.beeps, 2);  // nothing in common to add
}

// Started in a folder that was removed since: nothing is listed, and only
// a path from the root finds a file.
TEST(Picker, AWorkingFolderThatIsGoneIsSaidAndAbsolutePathsStillServe) {
  // The desk's files where they are, /work itself no longer the working folder.
  auto gone = [](Desk& desk) {
    std::map<std::string, std::string> files;
    for (const auto& [name, text] : desk.disk.files) files["/work/" + name] = text;
    desk.disk.files = files;
    desk.disk.cwd = "";
  };
  Desk d;
  gone(d);
  EXPECT_EQ(d.open({"points.csv", "\x15" "1", "\x15" "/work/points.csv"}), "/work/points.csv");
  const VirtualScreen first = d.seen(0);
  EXPECT_EQ(first.row(1), "フォルダ: (作業フォルダがなくなっています。ファイルはパスで指定してください)");
  EXPECT_EQ(first.row(4), "");  // no entries, not even ../
  EXPECT_NE(d.seen(1).text().find("「points.csv」を探す作業フォルダがありません。絶対パスで入力してください"),
            std::string::npos);
  EXPECT_EQ(d.editor.initials.at(1), "points.csv");
  EXPECT_NE(d.seen(2).text().find("番号 1 は一覧にありません"), std::string::npos);

  Desk moved;
  gone(moved);
  EXPECT_EQ(moved.open({"/work/data", "a.csv"}), "/work/data/a.csv");
  EXPECT_EQ(moved.save("hull.OFF", {"\x15" "/work/out.OFF"}), "/work/out.OFF");
  EXPECT_EQ(moved.open({""}), kCancel);
}

TEST(Picker, AmbiguousTabShowsTheCandidatesWithTheirNumbers) {
  struct Case {
    std::deque<std::string> keys;
    std::string chosen;
    std::string heading;  // row 3 and 4 while the candidates are shown
    std::string listed;
  };
  const Case cases[] = {
      {{"p\tts.csv"}, "pts.csv", "「p」で始まる名前 2 件", "6) points.csv  7) pts.csv"},
      // In another folder the names have no number in the list shown.
      {{"sub/w\ta.csv"}, "sub/wa.csv", "「sub/w」で始まる名前 2 件", "wa.csv  wb.csv"},
      {{"sub/\tx.csv"}, "sub/x.csv", "「sub/」で始まる名前 4 件", "deep/   wa.csv  wb.csv  x.csv"},
      {{"./p\tts.csv"}, "./pts.csv", "「./p」で始まる名前 2 件", "6) points.csv  7) pts.csv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.front());
    Desk d;
    for (const char* name : {"pts.csv", "sub/wa.csv", "sub/wb.csv", "sub/x.csv", "sub/notes.txt", "sub/deep/d.csv"})
      d.disk.files[name] = "";
    EXPECT_EQ(d.open(c.keys), c.chosen);
    VirtualScreen view(80, 25);
    view.feed(d.term.out.substr(0, d.term.out.rfind("\x1b" "8")));
    EXPECT_EQ(view.row(3), c.heading);
    EXPECT_EQ(view.row(4), c.listed);
    EXPECT_EQ(view.row(5), "");
  }
}

TEST(Picker, SaveOffersTheNameAndAsksBeforeReplacing) {
  struct Case {
    std::string initial;
    std::deque<std::string> keys;
    std::string chosen;
  };
  const Case cases[] = {
      {"save.csv", {""}, "save.csv"},
      {"save.csv", {"\x15"}, kCancel},
      {"save.csv", {"\x1b"}, kCancel},
      {"*.OFF", {"hull.OFF", "y"}, "hull.OFF"},
      {"*.OFF", {"hull.OFF", "n", "new.OFF"}, "new.OFF"},  // the rejected name is gone from the line
      {"*.OFF", {"hull.OFF", "\x1b", "new.OFF"}, "new.OFF"},
      {"save.csv", {"\x15hull.OFF", "n", ""}, kCancel},
      {"*.OFF", {"4", "Y"}, "hull.OFF"},
      {"*.OFF", {"hull", "y"}, "hull.OFF"},  // the filter's extension, and the question about that name
      {"*.OFF", {"wigley"}, "wigley.OFF"},
      {"*.OFF", {"wigley.txt"}, "wigley.txt"},  // an extension of its own stays
      {"*.OFF", {".OFF"}, ".OFF.OFF"},          // a leading dot is no extension
      {"*.OFF", {"*.*", "wigley"}, "wigley"},   // the filter switched to every name: none to add
      {"*.OFF", {"data/new"}, "data/new.OFF"},
      {"*.OFF", {"data", "x"}, "/work/data/x.OFF"},  // a folder is moved into, not named
      {"save.csv", {"\x15merged"}, "merged.csv"},
      {"*.OFF", {"nowhere/x.OFF", "\x15x.OFF"}, "x.OFF"},
      {"*.OFF", {"data", "x.OFF"}, "/work/data/x.OFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial + " " + ::testing::PrintToString(c.keys));
    Desk d;
    EXPECT_EQ(d.save(c.initial, c.keys), c.chosen);
    EXPECT_EQ(d.editor.initials[0], c.initial == "save.csv" ? "save.csv" : "");
    EXPECT_TRUE(d.editor.keys.empty());
  }
  Desk d;
  EXPECT_EQ(d.save("*.OFF", {"hull.OFF", "n", ""}), kCancel);
  EXPECT_EQ(d.editor.prompts[1], "「hull.OFF」はすでにあります。置き換えますか (y/n): ");
  EXPECT_EQ(d.editor.initials[2], "");
  EXPECT_EQ(d.seen(0).row(22), "番号・名前・パス: 選ぶ  Tab: 補完  *.OFF など: フィルタ切替  Esc/空行: 取消");
}

TEST(Picker, EndedInputIsAFaultAndTheGridComesBack) {
  Desk d;
  d.rt.console_window(80, 25);
  d.rt.print_line("前");
  EXPECT_THROW(d.open({"2"}), Fault);
  VirtualScreen view(80, 25);
  view.feed(d.term.out);
  EXPECT_EQ(view.text(), "前\n");
}

TEST(Picker, ControlCharactersInNamesNeverReachTheTerminal) {
  Desk d;
  d.disk.files["\x1b]0;owned\x07\x1b[2J.csv"] = "";
  d.disk.folders.insert("/work/\x1b[31mred");
  EXPECT_EQ(d.open({"\x1b"}), kCancel);
  EXPECT_EQ(d.term.out.find("\x1b]0;owned"), std::string::npos);
  EXPECT_EQ(d.term.out.find("\x1b[31mred"), std::string::npos);
  const VirtualScreen view = d.seen();
  EXPECT_NE(view.text().find("5) \\x1B]0;owned\\x07\\x1B[2J.csv"), std::string::npos) << view.text();
  EXPECT_NE(view.row(5).find("2) \\x1B[31mred/"), std::string::npos) << view.text();
  // The columns are laid out as the names are shown, escapes and all: the
  // second column starts at one place on every row.
  auto second_cell = [&](int row) { return view.row(row).find(") ", 3) - 1; };
  EXPECT_EQ(second_cell(5), second_cell(4)) << view.text();
  EXPECT_EQ(second_cell(6), second_cell(4)) << view.text();
}

TEST(Picker, FitsASmallTerminal) {
  Desk d;
  d.term.cols = 30;
  d.term.rows = 10;
  for (int i = 0; i < 40; ++i) d.disk.files["many" + std::to_string(100 + i) + ".csv"] = "";
  EXPECT_EQ(d.open({"+", "44"}), "many139.csv");  // numbers go on past what fits on the screen
  VirtualScreen first = d.seen(0);
  EXPECT_EQ(first.scrolled(), 0);
  EXPECT_EQ(first.row(0), "【ファイルのオープン】");
  EXPECT_EQ(first.row(2), "フィルタ: (*) 3Dデータ(*.csv)");  // cut at the edge
  EXPECT_EQ(first.row(3), "ページ 1/23 (45 件)  PgDn/+:");
  EXPECT_EQ(first.row(4), " 1) ../");
  EXPECT_EQ(first.row(5), " 2) data/");
  VirtualScreen second = d.seen(1);
  EXPECT_EQ(second.scrolled(), 0);
  EXPECT_EQ(second.row(3), "ページ 2/23 (45 件)  PgDn/+:");
  EXPECT_EQ(second.row(4), " 3) empty/");
  EXPECT_EQ(second.row(5), " 4) bad.csv");
}

// A folder of 125 entries on an 80x25 terminal: 68 a page, in four columns.
TEST(Picker, PagesThroughAFolderLongerThanTheScreen) {
  const std::string down(kPageDown), up(kPageUp);
  struct Case {
    std::deque<std::string> keys;
    std::string chosen;
    int page;  // shown when the last answer was typed
    std::string message;
  };
  const Case cases[] = {
      {{down + "100"}, "p096.csv", 2, ""},  // a number keeps its place in the whole list
      {{"+", "100"}, "p096.csv", 2, ""},
      {{" + ", "-", "4"}, "bad.csv", 1, ""},
      {{down, up + "6"}, "p002.csv", 1, ""},
      {{down + down + "125"}, "points.csv", 2, "最後のページです"},
      {{"-", "4"}, "bad.csv", 1, "最初のページです"},
      {{"p09" + down + "5.csv"}, "p095.csv", 2, ""},  // what was typed stays on the line
      {{"+", "2", "1", "4"}, "bad.csv", 1, ""},          // another folder starts at its first page
      {{"+", "\x1b"}, kCancel, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.front());
    Desk d;
    for (int i = 1; i <= 120; ++i) {
      std::string n = std::to_string(i);
      d.disk.files["p" + std::string(3 - n.size(), '0') + n + ".csv"] = "";
    }
    EXPECT_EQ(d.open(c.keys), c.chosen);
    EXPECT_TRUE(d.editor.keys.empty());
    VirtualScreen view = d.seen();
    EXPECT_EQ(view.row(21), c.message);
    if (c.page == 1) {
      EXPECT_EQ(view.row(3), "ページ 1/2 (125 件)  PgDn/+: 次  PgUp/-: 前");
      EXPECT_EQ(view.row(4), "  1) ../          18) p014.csv     35) p031.csv     52) p048.csv");
      EXPECT_EQ(view.row(20), " 17) p013.csv     34) p030.csv     51) p047.csv     68) p064.csv");
    } else {
      EXPECT_EQ(view.row(3), "ページ 2/2 (125 件)  PgDn/+: 次  PgUp/-: 前");
      EXPECT_EQ(view.row(4), " 69) p065.csv     84) p080.csv     99) p095.csv    114) p110.csv");
      EXPECT_EQ(view.row(15), " 80) p076.csv     95) p091.csv    110) p106.csv    125) points.csv");
      EXPECT_EQ(view.row(18), " 83) p079.csv     98) p094.csv    113) p109.csv");
      EXPECT_EQ(view.row(19), "");
    }
  }
  Desk filtered;  // another filter starts at its first page too
  for (int i = 1; i <= 120; ++i) filtered.disk.files["q" + std::to_string(1000 + i) + ".csv"] = "";
  EXPECT_EQ(filtered.open({"+", "*.*", "4"}), "bad.csv");
  EXPECT_EQ(filtered.seen(1).row(3), "ページ 2/2 (125 件)  PgDn/+: 次  PgUp/-: 前");
  EXPECT_EQ(filtered.seen(2).row(3), "ページ 1/2 (127 件)  PgDn/+: 次  PgUp/-: 前");

  Desk d;
  d.disk.files["p1.csv"] = "";
  EXPECT_EQ(d.open({"p" + down + "1.csv"}), "p1.csv");
  EXPECT_EQ(d.editor.initials[1], "p");
  EXPECT_EQ(d.seen().row(21), "最後のページです");  // a folder that fits has one page
}

}  // namespace
}  // namespace rt
