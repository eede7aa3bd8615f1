#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <array>

#include "runtime/driver.h"
#include "runtime/testing.h"

namespace rt {
namespace {

struct Fixture {
  explicit Fixture(std::deque<std::string> answers, bool screen = false) : term(std::move(answers), screen) {}
  ScriptedTerminal term;
  MemoryDisk disk;
  Runtime rt{"hullsect", term, disk};
};

TEST(Prompt, NumberPromptAsksAgainUntilItGetsANumber) {
  Fixture f({"abc", "", " 2.0 "});
  EXPECT_EQ(f.rt.prompt_number("値？"), 2.0f);
  EXPECT_EQ(f.rt.screen().text(), "値？abc\n値？\n値？ 2.0\n");
}

TEST(Prompt, EndedInputIsAFaultNotALoop) {
  Fixture f({"x"});
  EXPECT_THROW(f.rt.prompt_number("値？"), Fault);
  EXPECT_THROW(f.rt.prompt_text("y/n"), Fault);
  EXPECT_THROW(f.rt.open_dialog("t", "*.csv", "f(*.csv)"), Fault);
}

TEST(Dialog, EmptyAnswerIsTheCancelResultAndANameComesBackAsTyped) {
  Fixture f({"", "  ", "data/points", "/tmp/a b.csv"});
  EXPECT_EQ(f.rt.open_dialog("ファイルのオープン", "*.csv", "3Dデータ(*.csv);そのほか(*.*)"), kCancel);
  EXPECT_EQ(f.rt.open_dialog("ファイルのオープン", "*.csv", "3Dデータ(*.csv);そのほか(*.*)"), kCancel);
  EXPECT_EQ(f.rt.save_dialog("ファイルの保存", "*.OFF", "データファイル(*.OFF);そのほか(*.*)"), "data/points");
  EXPECT_EQ(f.rt.open_dialog("ファイルのオープン", "*.csv", "3Dデータ(*.csv);そのほか(*.*)"), "/tmp/a b.csv");
  EXPECT_EQ(kCancel, std::string(1, '\x1b'));
  EXPECT_EQ(f.rt.screen().text(), "");  // a dialog is no part of the console's contents
}

TEST(Log, ProgressRowsAppearOnceWithTheirLastState) {
  Fixture f({});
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

TEST(Terminal, DrawsRowsInPlaceAndLeavesTheCursorBelow) {
  Fixture f({"2"}, true);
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

TEST(Stop, WaitsOnlyForAKeyboard) {
  Fixture piped({"left for the next prompt"});
  piped.rt.stop();
  EXPECT_EQ(piped.term.answers.size(), 1u);
  Fixture typed({"", "next"});
  typed.term.keyboard = true;
  typed.rt.stop();
  EXPECT_EQ(typed.term.answers.size(), 1u);
}

TEST(Channel, FilesAreReadAndWrittenWhole) {
  Fixture f({});
  f.disk.files["in.csv"] = "1,2,3\n";
  f.rt.open_read("in.csv");
  EXPECT_FALSE(f.rt.eof());
  EXPECT_EQ(f.rt.read_field(), 1.0f);
  EXPECT_THROW(f.rt.open_write("x"), Fault);  // one file at a time
  f.rt.close();
  f.rt.open_write("out.dat");
  f.rt.write_record({3.0f});
  EXPECT_EQ(f.disk.files.count("out.dat"), 0u);  // nothing reaches the disk before close
  f.rt.close();
  EXPECT_EQ(f.disk.files["out.dat"], "3\n");
  try {
    f.rt.open_read("missing.csv");
    ADD_FAILURE();
  } catch (const Fault& e) {
    EXPECT_EQ(std::string(e.what()), "ファイルを開けません: missing.csv (ファイルがありません)");
  }
  f.disk.unwritable.insert("ro.dat");
  f.rt.open_write("ro.dat");
  EXPECT_THROW(f.rt.close(), Fault);
}

TEST(Channel, WholeFileWritesLeaveChannelOneFree) {
  Fixture f({});
  f.disk.files["in.csv"] = "1\n";
  f.rt.open_read("in.csv");
  f.rt.write_file("plan.svg", "<svg/>\n");
  EXPECT_EQ(f.disk.files["plan.svg"], "<svg/>\n");
  EXPECT_EQ(f.rt.read_field(), 1.0f);
  f.rt.close();
  f.disk.unwritable.insert("ro.svg");
  try {
    f.rt.write_file("ro.svg", "x");
    ADD_FAILURE();
  } catch (const Fault& e) {
    EXPECT_EQ(std::string(e.what()), "ファイルに書き込めません: ro.svg (アクセスが許可されていません)");
  }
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
        rt.open_read("missing.csv");
      },
      [](Count& c, Runtime&) { ++c.steps; },
  };
  Fixture f({});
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

  ScriptedTerminal term;
  MemoryDisk disk;
  Runtime unnamed("", term, disk);
  unnamed.error_box(4, "x");
  EXPECT_EQ(term.err, "続行不可能なエラーが発生しました (モジュール名不明) [4行]\nx\n");
}

}  // namespace
}  // namespace rt
