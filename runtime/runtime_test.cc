#include "runtime/runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "runtime/dialogs.h"
#include "runtime/driver.h"
#include "runtime/testkit/testing.h"
#include "runtime/utf8.h"

namespace rt {
namespace {

using ::testing::ThrowsMessage;

constexpr ReadLimit kAny{1000, "テスト"};

TEST(Prompt, NumberPromptAsksAgainUntilItGetsANumber) {
  InMemoryRun f("hullsect", {.answers = {"abc", "", " 2.0 "}});
  EXPECT_EQ(f.rt.prompt_number("値？"), 2.0f);
  EXPECT_EQ(f.rt.screen().text(), "値？abc\n値？\n値？ 2.0\n");
}

// What a Japanese keyboard types in its full-width mode is a number too.
TEST(Prompt, NumberPromptTakesFullWidthDigitsPointAndMinus) {
  const struct {
    const char* typed;
    float value;
  } cases[] = {
      {"２", 2}, {"０．２", 0.2f}, {"－１．５", -1.5f}, {"\u22121.5", -1.5f}, {"＋３", 3},
      {"\u3000１２\u3000", 12}, {"1２.５", 12.5f}, {"１e３", 1000}, {"９", 9}, {"０．９９", 0.99f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    InMemoryRun f("hullsect", {.answers = {c.typed}});
    EXPECT_EQ(f.rt.prompt_number("値？"), c.value);
  }
  // Other wide characters are no number: asked again.
  InMemoryRun f("hullsect", {.answers = {"２ｍ", "二", "－－１", "：", "１"}});
  EXPECT_EQ(f.rt.prompt_number("値？"), 1.0f);
  EXPECT_EQ(f.rt.screen().text(), "値？２ｍ\n値？二\n値？－－１\n値？：\n値？１\n");
}

// A terminal that hands over the line as typed keeps the Esc in it: Esc
// clears what was typed before it, as Ctrl-U does, and the bytes an arrow
// key sends are no part of the answer.
TEST(Prompt, EscClearsWhatWasTypedBeforeIt) {
  const struct {
    std::string typed;
    std::string answer;
  } cases[] = {
      {"1\x1b" "2", "2"},
      {"12\x1b", ""},
      {"a\x1b" "b\x1b" "y", "y"},
      {"1\x1b[D2", "12"},   // left arrow
      {"y\x1b[3~", "y"},    // Delete
      {"\x1bOA" "n", "n"},  // up arrow in the keypad's mode
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typed));
    InMemoryRun f("hullsect", {.answers = {c.typed}});
    EXPECT_EQ(f.rt.prompt_text("y/n"), c.answer);
    EXPECT_EQ(f.rt.screen().text(), "y/n" + c.answer + "\n");
  }
  InMemoryRun f("hullsect", {.answers = {"3\x1b" "1"}});
  EXPECT_EQ(f.rt.prompt_number("値？"), 1.0f);
}

// Notepad saves UTF-8 with a byte-order mark: no part of the first answer.
TEST(Prompt, AByteOrderMarkBeforeTheFirstAnswerIsSkipped) {
  InMemoryRun f("hullsect", {.answers = {"\xEF\xBB\xBF" "2", "\xEF\xBB\xBF" "3", "4"}});
  EXPECT_EQ(f.rt.prompt_number("値？"), 2.0f);
  EXPECT_EQ(f.rt.prompt_number("値？"), 4.0f);  // one anywhere else is no number
}

TEST(Prompt, EndedInputIsAFaultNotALoop) {
  InMemoryRun f("hullsect", {.answers = {"x"}});
  EXPECT_THROW(f.rt.prompt_number("値？"), Fault);
  EXPECT_THROW(f.rt.prompt_text("y/n"), Fault);
  EXPECT_THROW(f.rt.open_dialog("t", "*.csv", "f(*.csv)"), Fault);
}

TEST(Dialog, EmptyAnswerIsTheCancelResultAndANameComesBackAsTyped) {
  InMemoryRun f("hullsect", {.answers = {"", "  ", "data/points", "/tmp/a b.csv"}});
  EXPECT_EQ(f.rt.open_dialog("ファイルのオープン", "*.csv", "3Dデータ(*.csv);そのほか(*.*)"), kCancel);
  EXPECT_EQ(f.rt.open_dialog("ファイルのオープン", "*.csv", "3Dデータ(*.csv);そのほか(*.*)"), kCancel);
  EXPECT_EQ(f.rt.save_dialog("ファイルの保存", "*.OFF", "データファイル(*.OFF);そのほか(*.*)"), "data/points");
  EXPECT_EQ(f.rt.open_dialog("ファイルのオープン", "*.csv", "3Dデータ(*.csv);そのほか(*.*)"), "/tmp/a b.csv");
  EXPECT_EQ(kCancel, std::string(1, '\x1b'));
  EXPECT_EQ(f.rt.screen().text(), "");  // a dialog is no part of the console's contents
}

TEST(Dialog, ANameThatReadsTwoWaysIsTheFileToOpenOrTheFolderToSaveIn) {
  // "ﾃｽ.csv" in code page 932 is c3 bd 2e 63 73 76, which is UTF-8 "ý.csv"
  // too: the terminal gives the code page's reading first, the other beside.
  struct Case {
    const char* what;
    bool save;
    std::string first, other;
    std::set<std::string> there;  // files, or for a save the folders
    std::string meant;
  };
  const Case cases[] = {
      {"to open, the code page's file", false, "ﾃｽ.csv", "ý.csv", {"ﾃｽ.csv"}, "ﾃｽ.csv"},
      {"to open, the UTF-8 file", false, "ﾃｽ.csv", "ý.csv", {"ý.csv"}, "ý.csv"},
      {"to open, both there: the code page's first", false, "ﾃｽ.csv", "ý.csv", {"ﾃｽ.csv", "ý.csv"}, "ﾃｽ.csv"},
      {"to open, neither: the code page's, for the message", false, "ﾃｽ.csv", "ý.csv", {}, "ﾃｽ.csv"},
      {"to open, a folder of that name is no file", false, "ﾃｽ.csv", "ý.csv", {"ý.csv/x"}, "ﾃｽ.csv"},
      {"to open, with blanks around it", false, " ﾃｽ.csv ", " ý.csv ", {"ý.csv"}, " ý.csv "},
      {"to save here, both folders are this one", true, "ﾃｽ.OFF", "ý.OFF", {}, "ﾃｽ.OFF"},
      {"to save here, a file of the other name changes nothing", true, "ﾃｽ.OFF", "ý.OFF", {"ý.OFF"}, "ﾃｽ.OFF"},
      {"to save in the UTF-8 folder", true, "ﾃｽ/hull.OFF", "ý/hull.OFF", {"ý/"}, "ý/hull.OFF"},
      {"to save in the code page's folder", true, "ﾃｽ/hull.OFF", "ý/hull.OFF", {"ﾃｽ/", "ý/"}, "ﾃｽ/hull.OFF"},
      {"to save where neither folder is", true, "ﾃｽ/hull.OFF", "ý/hull.OFF", {}, "ﾃｽ/hull.OFF"},
  };
  for (const Case& c : cases) {
    InMemoryRun f("hullsect", {.answers = {c.first}});
    f.term.readings[c.first] = c.other;
    f.disk.folders.insert(f.disk.cwd);
    for (const std::string& name : c.there) {
      if (name.ends_with('/')) {
        f.disk.folders.insert(name.substr(0, name.size() - 1));
      } else {
        f.disk.files[name] = "1,2,3\n";
      }
    }
    const std::string got = c.save ? f.rt.save_dialog("ファイルの保存", "*.OFF", "データファイル(*.OFF)")
                                   : f.rt.open_dialog("ファイルのオープン", "*.csv", "3Dデータ(*.csv)");
    EXPECT_EQ(got, trim_answer(c.meant)) << c.what;
    // The terminal reads its later lines as the one taken was.
    EXPECT_EQ(f.term.taken, c.meant == c.first ? std::vector<std::string>{} : std::vector<std::string>{c.meant})
        << c.what;
    EXPECT_NE(f.term.out.find(" [*." + std::string(c.save ? "OFF" : "csv") + "]: " + c.meant + "\n"),
              std::string::npos)
        << c.what << ": the log shows the name taken";
  }
}

TEST(Log, ProgressRowsAppearOnceWithTheirLastState) {
  InMemoryRun f("hullsect");
  for (int pass = 1; pass <= 3; ++pass) f.rt.progress_line(3, "ソート中       : #######  #######", {float(pass), 0});
  f.rt.progress_line(4, "重複チェック中 : #######", {1});
  f.rt.progress_line(4, "重複チェック中 : #######", {2});
  f.rt.print_line("done");
  f.rt.value_line(0.2f);
  f.rt.progress_line(11, "グループ分け中 : #######  #######", {1, 5});
  f.rt.finish(0);
  EXPECT_EQ(f.term.out,
            "ソート中       :       3        0\n"
            "重複チェック中 :       2\n"
            "done\n0.2\n"
            "グループ分け中 :       1        5\n");
  EXPECT_EQ(f.term.out.find('\x1b'), std::string::npos);
}

// Without a screen (TERM=dumb, say) the log shows each answer once: its own
// copy when the answers are piped, the terminal's echo when they are typed.
TEST(Log, EachAnswerAppearsOnceWhetherPipedOrEchoedByTheTerminal) {
  for (bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "piped");
    InMemoryRun f("hullsect", {.answers = {"points.csv", "2"}});
    f.term.keyboard = typed;
    f.term.echoes = typed;
    EXPECT_EQ(f.rt.open_dialog("ファイルのオープン", "*.csv", "3Dデータ(*.csv);そのほか(*.*)"), "points.csv");
    EXPECT_EQ(f.rt.prompt_number("写真？"), 2.0f);
    EXPECT_EQ(f.term.out,
              "【ファイルのオープン】 3Dデータ(*.csv);そのほか(*.*)\n"
              "開くファイル [*.csv]: points.csv\n"
              "写真？2\n");
    EXPECT_EQ(f.rt.screen().text(), "写真？2\n");
    // Input that ends echoes nothing: the log still ends the question's line.
    EXPECT_THROW(f.rt.prompt_text("y/n？"), Fault);
    EXPECT_EQ(f.term.out.substr(f.term.out.rfind("写真")), "写真？2\ny/n？\n");
  }
}

TEST(Terminal, DrawsRowsInPlaceAndLeavesTheCursorBelow) {
  InMemoryRun f("hullsect", {.answers = {"2"}, .screen = true});
  f.rt.console_window(80, 25);
  f.rt.progress_line(2, "読み込み中     : #######", {7});
  f.rt.prompt_number("写真？");
  f.rt.finish(0);
  const std::string& out = f.term.out;
  EXPECT_NE(out.find("\x1b[8;25;80t"), std::string::npos);
  EXPECT_NE(out.find("\x1b[3;1H読み込み中     :       7\x1b[K"), std::string::npos);
  EXPECT_NE(out.find("\x1b[4;1H写真？2\x1b[K"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[?1049h"), std::string::npos);  // no alternate screen
  EXPECT_EQ(out.substr(out.size() - 6), "\x1b[5;1H");
}

// What the terminal showed just before `marker` was written.
std::string shown_before(const std::string& out, const std::string& marker) {
  VirtualScreen view(80, 25);
  size_t at = out.find(marker);
  view.feed(out.substr(0, at == std::string::npos ? out.size() : at));
  return view.text();
}

TEST(Terminal, ProgressIsDrawnEveryFewTensOfMillisecondsAndWhollyBeforeAPrompt) {
  std::string final_screens[2];
  int writes[2];
  const int steps_ms[2] = {1, 1000};  // a fast loop, and one slower than the interval
  for (int k = 0; k < 2; ++k) {
    InMemoryRun f("hullsect", {.answers = {"2"}, .screen = true});
    f.clock.step_ms = steps_ms[k];
    f.rt.console_window(80, 25);
    for (int pass = 1; pass <= 5000; ++pass)
      f.rt.progress_line(3, "ソート中       : #######  #######", {float(pass), float(5000 - pass)});
    writes[k] = f.term.writes;
    f.rt.prompt_number("写真？");
    EXPECT_NE(shown_before(f.term.out, "写真？").find("ソート中       :    5000        0"), std::string::npos);
    f.rt.finish(0);
    VirtualScreen view(80, 25);
    view.feed(f.term.out);
    final_screens[k] = view.text();
    EXPECT_EQ(final_screens[k], f.rt.screen().text());
  }
  EXPECT_LT(writes[0], 5000 / 10);  // at most one drawing per 30 ms of a 1 ms-a-line loop
  EXPECT_GT(writes[1], 5000);       // every line drawn when lines come slowly
  EXPECT_EQ(final_screens[0], final_screens[1]);
}

struct Watched {
  ScriptedTerminal* term = nullptr;
  std::string seen;  // what the terminal had been sent when the second stage began
};

TEST(Terminal, EachStageEndsWithItsLastProgressDrawn) {
  static constexpr std::array<Stage<Watched>, 2> stages = {
      [](Watched&, Runtime& rt) {
        for (int i = 1; i <= 1000; ++i) rt.progress_line(4, "重複チェック中 : #######", {float(i)});
      },
      [](Watched& w, Runtime&) { w.seen = w.term->out; },
  };
  InMemoryRun f("hullsect", {.screen = true});  // the clock stands: only the stage's end can draw its last state
  f.rt.console_window(80, 25);
  Watched w{&f.term, ""};
  run_stages(f.rt, w, stages);
  VirtualScreen view(80, 25);
  view.feed(w.seen);
  EXPECT_EQ(view.row(4), "重複チェック中 :    1000");
}

TEST(Terminal, TheErrorBoxIsFramedOverTheGridAndStaysAfterTheEnd) {
  InMemoryRun f("hullsect", {.screen = true});
  f.rt.console_window(80, 25);
  f.rt.progress_line(2, "読み込み中     : #######", {3});
  const std::string what = "points.csv 2行目: 数値として読めない項目 \"x\"";
  f.rt.error_box(1, what);
  EXPECT_EQ(f.term.err, "");  // not into the middle of the drawn screen
  f.rt.finish(2);
  const std::string title = "続行不可能なエラーが発生しました hullsect [1行]";
  EXPECT_EQ(f.term.err, title + "\n" + what + "\n");
  VirtualScreen view(80, 25);
  view.feed(f.term.out.substr(0, f.term.out.size()));
  std::vector<std::string> box;
  for (int r = 0; r < 25; ++r)
    if (view.row(r).find("│") != std::string::npos || view.row(r).find("┌") != std::string::npos ||
        view.row(r).find("└") != std::string::npos)
      box.push_back(view.row(r));
  ASSERT_EQ(box.size(), 4u);
  EXPECT_NE(box[0].find("┌─ hullsect ─"), std::string::npos);
  EXPECT_NE(box[1].find("│ " + title), std::string::npos);
  EXPECT_NE(box[2].find("│ " + what), std::string::npos);
  for (const std::string& line : box) EXPECT_EQ(text_columns(line), text_columns(box[0])) << line;
  EXPECT_EQ(view.row(2), "読み込み中     :       3");
  EXPECT_GT(view.cursor_row(), 12);  // the shell goes on below the box

  // A message longer than a row wraps inside the frame.
  InMemoryRun g("hullsect", {.screen = true});
  g.rt.error_box(2, std::string(200, 'x'));
  for (int r = 0; r < 25; ++r) EXPECT_LE(text_columns(g.rt.screen().row_text(r)), 80);
  EXPECT_EQ(g.rt.screen().text().find(std::string(77, 'x')), std::string::npos);

  // An escape that shows an outside byte or character stays on one row.
  for (const std::string escape : {"\\x1B", "\\u202E", "\\\""}) {
    SCOPED_TRACE(escape);
    for (size_t at = 70; at < 78; ++at) {
      InMemoryRun h("hullsect", {.screen = true});
      h.rt.error_box(2, std::string(at, 'a') + escape + "]0;title");
      EXPECT_NE(h.rt.screen().text().find(escape), std::string::npos) << "after " << at;
    }
  }
}

// Names, answers and faults come from outside: an escape sequence in one
// (here one that retitles the terminal and one that paints it red) or a
// bidirectional override is shown as escapes, on the screen, in the log and
// on standard error alike, while the program gets the text as it is.
// A terminal and a desktop that note what a platform takes by calls of its
// own: the window's title, and the fault's box of the desktop.
struct TitledTerminal : ScriptedTerminal {
  void set_title(std::string_view title) override { titles.emplace_back(title); }
  std::vector<std::string> titles;
};
struct BoxingDesktop : DesktopDialogs {
  DesktopAnswer choose(const DialogRequest&, const std::string&) override { return {}; }
  void error_box(std::string_view title, std::string_view what) override {
    boxes.push_back(std::string(title) + "|" + std::string(what));
  }
  std::vector<std::string> boxes;
};

TEST(Platform, TheTitleAndTheFaultsBoxReachThePortsThatTakeThemByCalls) {
  TitledTerminal term;
  MemoryDisk disk;
  BoxingDesktop desktop;
  Runtime rt("ptmerge", {term, disk, term.clock, desktop, term.editor, term.charset, posix_paths()});
  rt.console_window(80, 25);
  EXPECT_EQ(term.titles, std::vector<std::string>{"ptmerge"});
  EXPECT_EQ(desktop.boxes, std::vector<std::string>{});
  rt.error_box(3, "a.csv 2行目: \x1b[31m");
  // The box says what the console's box says, outside text made visible.
  EXPECT_EQ(desktop.boxes, std::vector<std::string>{"続行不可能なエラーが発生しました ptmerge [3行]|a.csv 2行目: \\x1B[31m"});
  EXPECT_NE(term.err.find("a.csv 2行目: \\x1B[31m"), std::string::npos);
}

TEST(OutsideText, ControlsAreShownAsEscapesOnTheScreenInTheLogAndOnStandardError) {
  const std::string name = "\x1b]0;owned\x07\x1b[41m.csv";
  const std::string shown = "\\x1B]0;owned\\x07\\x1B[41m.csv";
  const std::string answer = "y\xE2\x80\xAE\xC2\x9B";
  const std::string fault = "ファイルを開けません: " + name + " (ファイルがありません)";
  const std::string box = "続行不可能なエラーが発生しました hullsect [1行]\nファイルを開けません: " + shown +
                          " (ファイルがありません)\n";
  for (bool screen : {false, true}) {
    SCOPED_TRACE(screen ? "screen" : "log");
    InMemoryRun f("hullsect", {.answers = {name, answer}, .screen = screen});
    f.rt.console_window(80, 25);
    EXPECT_EQ(f.rt.open_dialog("ファイルのオープン", "*.csv", "3Dデータ(*.csv);そのほか(*.*)"), name);
    f.rt.print_line(name + "を読みます");
    EXPECT_EQ(f.rt.prompt_text("よろしいですか: "), answer);
    f.rt.error_box(1, fault);
    f.rt.finish(2);

    EXPECT_EQ(f.term.err, box);
    for (const char* raw : {"\x1b]0;owned", "\x1b[41m", "\xE2\x80\xAE", "\xC2\x9B"})
      EXPECT_EQ(f.term.out.find(raw), std::string::npos) << raw;
    std::string seen = f.term.out;
    if (screen) {
      VirtualScreen view(80, 25);
      view.feed(f.term.out);
      seen = view.text();
    } else {
      EXPECT_EQ(f.term.out.find('\x1b'), std::string::npos);  // no escape of any kind in a log
      EXPECT_NE(f.term.out.find("開くファイル [*.csv]: " + shown + "\n"), std::string::npos);
    }
    EXPECT_NE(seen.find(shown + "を読みます"), std::string::npos) << seen;
    EXPECT_NE(seen.find("よろしいですか: y\\u202E\\u009B"), std::string::npos) << seen;
    EXPECT_NE(seen.find("ファイルを開けません: " + shown), std::string::npos) << seen;
  }
}

TEST(Dialog, PipedAnswersKeepTheOneLineContractEvenOnADesktop) {
  InMemoryRun f("hullsect", {.answers = {"points.csv", ""}, .screen = true});
  f.processes.env["DISPLAY"] = ":0";
  f.processes.results.push_back({0, "/elsewhere/x.csv\n", ""});
  f.editor.keys = {"7"};
  EXPECT_EQ(f.rt.open_dialog("ファイルのオープン", "*.csv", "3Dデータ(*.csv);そのほか(*.*)"), "points.csv");
  EXPECT_EQ(f.rt.save_dialog("出力ファイルの指定", "save.csv", "3Dデータ(*.csv);そのほか(*.*)"), kCancel);
  EXPECT_TRUE(f.processes.started.empty());
  EXPECT_TRUE(f.editor.prompts.empty());
}

TEST(Stop, WaitsOnlyForAKeyboard) {
  InMemoryRun piped("hullsect", {.answers = {"left for the next prompt"}});
  piped.rt.stop();
  EXPECT_EQ(piped.term.answers.size(), 1u);
  InMemoryRun typed("hullsect", {.answers = {"", "next"}});
  typed.term.keyboard = true;
  typed.rt.stop();
  EXPECT_EQ(typed.term.answers.size(), 1u);
}

TEST(Stop, ALogOnAKeyboardShowsTheKeyItWaitsFor) {
  for (bool echoes : {false, true}) {
    SCOPED_TRACE(echoes ? "echoed by the terminal" : "not echoed");
    InMemoryRun typed("ptmerge", {.answers = {""}});
    typed.term.keyboard = true;
    typed.term.echoes = echoes;
    typed.rt.value_line(0.5f);
    typed.rt.stop();
    // The line ends once: by the terminal's echo of the key, or by the log.
    EXPECT_EQ(typed.term.out, "0.5\n[Enter]\n");
    EXPECT_EQ(typed.rt.screen().text(), "0.5\n");
  }
  InMemoryRun piped("ptmerge", {.answers = {"next"}});
  piped.rt.stop();
  EXPECT_EQ(piped.term.out, "");
}

TEST(Channel, FilesAreReadAndWrittenWhole) {
  InMemoryRun f("hullsect");
  f.disk.files["in.csv"] = "1,2,3\n";
  f.rt.open_read("in.csv", kAny);
  EXPECT_FALSE(f.rt.eof());
  EXPECT_EQ(f.rt.read_field(), 1.0f);
  EXPECT_THROW(f.rt.open_write("x"), Fault);  // one file at a time
  f.rt.close();
  f.rt.open_write("out.dat");
  f.rt.write_record({3.0f});
  EXPECT_EQ(f.disk.files.count("out.dat"), 0u);  // nothing reaches the disk before close
  f.rt.close();
  EXPECT_EQ(f.disk.files["out.dat"], "3\n");
  EXPECT_THAT([&] { f.rt.open_read("missing.csv", kAny); },
              ThrowsMessage<Fault>("ファイルを開けません: missing.csv (ファイルがありません)"));
  f.disk.unwritable.insert("ro.dat");
  f.rt.open_write("ro.dat");
  EXPECT_THROW(f.rt.close(), Fault);
}

// A file read only in part is no file: the run once went on with the
// records before a failing read, or with the start of an endless one.
TEST(Channel, AFileThatCannotBeReadWholeIsAFaultAndLeavesTheChannelFree) {
  struct Case {
    std::string name;
    std::string message;
  } cases[] = {
      {"failing.csv", "ファイルを読めません: failing.csv (入出力エラーです)"},
      {"large.csv", "large.csv: ファイルが大きすぎます (10点の点リストの上限の12バイトを超えています)"},
      {"missing.csv", "ファイルを開けません: missing.csv (ファイルがありません)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InMemoryRun f("hullsect");
    f.disk.files["failing.csv"] = "1,2,3\n";
    f.disk.unreadable["failing.csv"] = "入出力エラーです";
    f.disk.files["large.csv"] = "1,2,3\n4,5,6\n7";
    EXPECT_THAT([&] { f.rt.open_read(c.name, {12, "10点の点リスト"}); }, ThrowsMessage<Fault>(c.message));
    EXPECT_THROW(f.rt.eof(), Fault);  // nothing is open
    f.rt.open_read("large.csv", {13, "10点の点リスト"});
    EXPECT_EQ(f.rt.read_field(), 1.0f);
  }
}

TEST(Channel, WholeFileWritesLeaveChannelOneFree) {
  InMemoryRun f("hullsect");
  f.disk.files["in.csv"] = "1\n";
  f.rt.open_read("in.csv", kAny);
  f.rt.write_file("plan.svg", "<svg/>\n");
  EXPECT_EQ(f.disk.files["plan.svg"], "<svg/>\n");
  EXPECT_EQ(f.rt.read_field(), 1.0f);
  f.rt.close();
  f.disk.unwritable.insert("ro.svg");
  EXPECT_THAT([&] { f.rt.write_file("ro.svg", "x"); },
              ThrowsMessage<Fault>("ファイルに書き込めません: ro.svg (アクセスが許可されていません)"));
  EXPECT_EQ(f.disk.files.count("ro.svg"), 0u);
}

struct Count {
  int steps = 0;
};

TEST(Driver, StatusAndErrorBoxNameTheStep) {
  static constexpr std::array<Stage<Count>, 3> stages = {
      [](Count& c, Runtime&) { ++c.steps; },
      [](Count& c, Runtime& rt) {
        ++c.steps;
        rt.open_read("missing.csv", kAny);
      },
      [](Count& c, Runtime&) { ++c.steps; },
  };
  InMemoryRun f("hullsect");
  Count c;
  EXPECT_EQ(run_stages(f.rt, c, stages), 2);
  EXPECT_EQ(c.steps, 2);
  const std::string box = "続行不可能なエラーが発生しました hullsect [2行]\nファイルを開けません: missing.csv (ファイルがありません)\n";
  EXPECT_EQ(f.term.err, box);
  EXPECT_EQ(f.rt.screen().text(), box);

  static constexpr std::array<Stage<Count>, 2> ending = {
      [](Count&, Runtime& rt) { rt.end(1); },
      [](Count& c, Runtime&) { ++c.steps; },
  };
  Count d;
  EXPECT_EQ(run_stages(f.rt, d, ending), 1);
  EXPECT_EQ(d.steps, 0);

  InMemoryRun unnamed("");
  unnamed.rt.error_box(4, "x");
  EXPECT_EQ(unnamed.term.err, "続行不可能なエラーが発生しました (モジュール名不明) [4行]\nx\n");
}

// Input that ends at a prompt or a dialog is a fault; its box starts on a
// line of its own, never glued to the unanswered question, and a dialog
// drawn on a terminal is taken away under it.
TEST(Driver, InputThatEndsAtAQuestionLeavesTheErrorBoxOnItsOwnLines) {
  const std::string bow = "写真撮影時船首方向は左右どちらですか？ 1)左側 2)右側";
  const std::string open_head = "【ファイルのオープン】 3Dデータ(*.csv);そのほか(*.*)";
  const std::string save_head = "【出力ファイルの指定】 3Dデータ(*.csv);そのほか(*.*)";
  const std::string answer_box = "続行不可能なエラーが発生しました hullsect [1行]\n入力が終わったため、答えを読めません\n";
  const std::string name_box = "続行不可能なエラーが発生しました hullsect [1行]\n入力が終わったため、ファイル名を読めません\n";
  struct Case {
    const char* what;
    std::deque<std::string> answers;
    Stage<Count> stage;
    std::string log;     // what the plain log holds after the line printed first
    std::string screen;  // and the console's contents
  };
  const Case cases[] = {
      {"number prompt", {},
       [](Count&, Runtime& rt) { rt.prompt_number("写真撮影時船首方向は左右どちらですか？ 1)左側 2)右側"); },
       bow + "\n" + answer_box, bow + "\n" + answer_box},
      {"number prompt asked again", {"3x"},
       [](Count&, Runtime& rt) { rt.prompt_number("写真撮影時船首方向は左右どちらですか？ 1)左側 2)右側"); },
       bow + "3x\n" + bow + "\n" + answer_box, bow + "3x\n" + bow + "\n" + answer_box},
      {"text prompt", {}, [](Count&, Runtime& rt) { rt.prompt_text("データをセーブしますか   (y/n)  "); },
       "データをセーブしますか   (y/n)  \n" + answer_box, "データをセーブしますか   (y/n)\n" + answer_box},
      {"open dialog", {},
       [](Count&, Runtime& rt) { rt.open_dialog("ファイルのオープン", "*.csv", "3Dデータ(*.csv);そのほか(*.*)"); },
       open_head + "\n開くファイル [*.csv]: \n" + name_box, name_box},
      {"save dialog", {},
       [](Count&, Runtime& rt) { rt.save_dialog("出力ファイルの指定", "save.csv", "3Dデータ(*.csv);そのほか(*.*)"); },
       save_head + "\n保存するファイル [save.csv]: \n" + name_box, name_box},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::array<Stage<Count>, 1> stages = {c.stage};
    InMemoryRun log("hullsect", {.answers = c.answers});
    log.rt.print_line("points.csv");
    Count count;
    EXPECT_EQ(run_stages(log.rt, count, stages), 2);
    EXPECT_EQ(log.term.out, "points.csv\n" + c.log);
    EXPECT_EQ(log.rt.screen().text(), "points.csv\n" + c.screen);

    // Drawn on a terminal, with the answers piped: the rows above the box
    // are those of the console, the question's row ends where it did.
    InMemoryRun drawn("hullsect", {.answers = c.answers, .screen = true});
    drawn.rt.console_window(80, 25);
    drawn.rt.print_line("points.csv");
    EXPECT_EQ(run_stages(drawn.rt, count, stages), 2);
    VirtualScreen view(80, 25);
    view.feed(drawn.term.out);
    const std::string box_line = "続行不可能なエラーが発生しました hullsect [1行]";
    std::string above;
    for (int r = 0; r < 25 && view.row(r).find(box_line) == std::string::npos; ++r)
      if (view.row(r).find("┌") == std::string::npos) above += view.row(r) + "\n";
    while (above.size() > 1 && above.ends_with("\n\n")) above.pop_back();
    EXPECT_EQ(above, "points.csv\n" + c.screen.substr(0, c.screen.find(box_line)));
    EXPECT_EQ(view.text().find("ファイル ["), std::string::npos);  // no dialog left behind
    EXPECT_EQ(drawn.term.err, c.screen.substr(c.screen.find(box_line)));
  }
}

// A standard output that fails ends the run as a fault at the end of the
// stage it failed in (or at the end, where the log's last row is written),
// whatever the run would have ended with; a fault of the run's own that
// comes first is the one reported.
TEST(Driver, AStandardOutputThatFailsIsAFaultOfTheStageItFailedIn) {
  using Stages = std::array<Stage<Count>, 2>;
  struct Case {
    std::string what;
    Stages stages;
    int steps;                 // stages begun
    std::string box, message;  // on standard error
  } cases[] = {
      {"a line printed in the first stage",
       {[](Count& c, Runtime& rt) { ++c.steps, rt.print_line("読み込み中"); }, [](Count& c, Runtime&) { ++c.steps; }},
       1, "[1行]", "標準出力に書き込めません (ディスクに空きがありません)"},
      {"a progress row written only at the end",
       {[](Count& c, Runtime& rt) { ++c.steps, rt.progress_line(2, "読み込み中     : #######", {7}); },
        [](Count& c, Runtime&) { ++c.steps; }},
       2, "[2行]", "標準出力に書き込めません (ディスクに空きがありません)"},
      {"a cancel after the failure",
       {[](Count& c, Runtime& rt) { ++c.steps, rt.print_line("ファイル名が入力されていません"), rt.end(1); },
        [](Count& c, Runtime&) { ++c.steps; }},
       1, "[1行]", "標準出力に書き込めません (ディスクに空きがありません)"},
      {"a fault of the run's own after the failure",
       {[](Count& c, Runtime& rt) { ++c.steps, rt.print_line("読み込み中"), rt.open_read("missing.csv", kAny); },
        [](Count& c, Runtime&) { ++c.steps; }},
       1, "[1行]", "ファイルを開けません: missing.csv (ファイルがありません)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InMemoryRun f("hullsect");
    f.term.out_room = 0;
    Count count;
    EXPECT_EQ(run_stages(f.rt, count, c.stages), 2);
    EXPECT_EQ(count.steps, c.steps);
    EXPECT_EQ(f.term.err, "続行不可能なエラーが発生しました hullsect " + c.box + "\n" + c.message + "\n");
  }
}

}  // namespace
}  // namespace rt
