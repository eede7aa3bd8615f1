#include "hullsect/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hullsect/options.h"

#include "runtime/testkit/testing.h"

namespace hullsect {
namespace {

TEST(Driver, SetsConstantsAndSizesTheArrays) {
  rt::InMemoryRun f("hullsect");
  State s;
  set_up(s, f.rt);
  EXPECT_EQ(s.PI, 3.14159274f);
  EXPECT_EQ(s.DN, 100000);
  EXPECT_EQ(s.SC, 100);
  EXPECT_EQ(s.X3D.size(), 100001u);
  EXPECT_EQ(s.SHTA.size(), 100001u);
  EXPECT_EQ(s.CSN.size(), 101u);
  EXPECT_EQ(s.X3D[100000], 0.0f);
  EXPECT_EQ(s.CSN[100], "");
}

TEST(Driver, AnEmptyListRunsEveryStage) {
  rt::InMemoryRun f("hullsect", {.answers = {"empty.csv", "2", "y", "e.OFF"}});
  f.disk.files["empty.csv"] = "";
  EXPECT_EQ(run(f.rt), 0);
  EXPECT_EQ(f.disk.files["TEST0.dat"], "0\n0,0,0\n");
  EXPECT_EQ(f.disk.files["TEST4.dat"], "0,0,0\n0,0,0\n0,0,0\n0\n0,0,0\n");
  // The one section of the zero point: station 0, one offset record.
  EXPECT_EQ(f.disk.files["TEST6.off"], "\"empty.csv\"\n0,0,0,0,0\n1\n0\n1,\"Q\"\n0 0\n");
  EXPECT_EQ(f.disk.files["e.OFF"], "\"e.OFF\"\n0,0,0,0,0\n1\n0\n1,\"Q\"\n0 0\n");
  const rt::Screen& screen = f.rt.screen();
  EXPECT_EQ(screen.row_text(2), "読み込み中     :       0");
  // The sort's line replaces the bow-side prompt's row.
  EXPECT_EQ(screen.row_text(3), "ソート中       :       1        0");
  EXPECT_EQ(screen.row_text(4), "重複チェック中 :       1");
  EXPECT_EQ(screen.row_text(11), "グループ分け中 :       1        1");
  EXPECT_EQ(screen.row_text(12), "ソート中       :       1        0");
  EXPECT_EQ(screen.row_text(17), "e.OFFをセーブしました");
}

TEST(Driver, ASmallListEndToEnd) {
  // Two sections of two points, given in millimetres, X rising, one repeat.
  rt::InMemoryRun f("hullsect", {.answers = {"p.csv", "2", "y", "p.OFF"}});
  f.disk.files["p.csv"] = "4000,500,0\n4000,800,300\r\n0,0,0\n0,800,200\n0,800,200\n4000,400,100\n";
  EXPECT_EQ(run(f.rt), 0);
  EXPECT_EQ(f.disk.files["TEST4.dat"],
            "4,0.8,0.3\n0,0.8,0.3\n-4,0,0\n5\n4,0,0\n4,0.8,0.2\n0,0.5,0\n0,0.8,0.3\n0,0.4,0.1\n");
  // Section 1 (X 4) in girth order (0, 0), (0.8, 0.2); section 2 (X 0):
  // (0.4, 0.1), (0.5, 0), (0.8, 0.3); the rising rule lifts 0.5 over 0.4
  // only where it follows a higher point.
  EXPECT_EQ(f.disk.files["TEST6.off"],
            "\"p.csv\"\n4,4,0.6,0.8,0.8\n2\n10\n2,\"M\"\n0 0\n0.8 0.2\n0\n3,\"Q\"\n0.5 0\n0.4 0.1\n0.8 0.3\n");
  EXPECT_EQ(f.disk.files["p.OFF"],
            "\"p.OFF\"\n4,4,0.6,0.8,0.8\n2\n10\n2,\"M\"\n0 0\n0.8 0.2\n0\n3,\"Q\"\n0.5 0\n0.501 0.1\n0.8 0.3\n");
}

// A hull of three sections with breadth, a profile measured on the
// centreline (X 0, station 10, the top first as a sort by X leaves equal X)
// and a piece of two points at the other end: the notes come before the
// save question, in file order, and the files hold the heights as the rules
// leave them.
TEST(Driver, NotesOnTheSectionsComeBeforeTheSaveQuestion) {
  const std::string points =
      "0,800,0\n0,600,0.01\n0,0,0\n0,300,0\n"                           // the profile run
      "1000,0,0\n1000,100,150\n1000,300,250\n1000,500,290\n1000,800,300\n"  // sections with breadth
      "2000,0,0\n2000,100,150\n2000,300,250\n2000,500,290\n2000,800,300\n"
      "3000,0,0\n3000,100,150\n3000,300,250\n3000,700,300\n3000,650,600\n"  // a sponson, lower than the point before it
      "3500,700,10\n3520,780,5\n";                                           // two points of a raked stem
  struct Case {
    std::vector<std::string> args;
    std::deque<std::string> answers;
    std::string rule;
  };
  const Case cases[] = {
      {{}, {"p.csv", "2", "y", "p.OFF"},
       "断面のまとめ方: 最初の点から X の差が 43.5 mm (X の範囲の1/81) 以内の点を1断面とします "
       "(--group-tolerance MM で変えられます)"},
      {{"--group-tolerance", "45", "p.csv"}, {"2", "y", "p.OFF"},
       "断面のまとめ方: 最初の点から X の差が 45 mm (--group-tolerance) 以内の点を1断面とします"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    rt::InMemoryRun f("hullsect", {.answers = c.answers});
    f.disk.files["p.csv"] = points;
    const rt::CommandLine line = parse_options(std::vector<std::string_view>(c.args.begin(), c.args.end()));
    ASSERT_EQ(run(f.rt, arguments_of(line)), 0) << f.term.err;
    const std::vector<std::string> log = rt::lines_of(f.term.out);
    const auto notes = std::find(log.begin(), log.end(), "ソート中       :       5        0");
    ASSERT_NE(notes, log.end()) << f.term.out;
    EXPECT_EQ(std::vector<std::string>(notes + 1, notes + 7),
              (std::vector<std::string>{
                  "断面 5 (断面位置 0.028409064) は 2 点しかありません (ほかの断面はおおむね 5 点、この断面の X の幅 20 mm)",
                  c.rule,
                  "断面 1 (断面位置 10) は点がみな中心線上にあるため、船首尾の輪郭として下から高さの順に並べました",
                  "断面 4 (断面位置 1.4772726): 前の点より低い 1 点を、前の点の 1 mm 上に上げました",
                  "(TEST6.off には測ったままの高さがあります)",
                  "",
              }));
    // The profile from the bottom up, as measured in both files; the
    // sponson's point lower than the one before it only in the saved file.
    const std::string profile = "10\n4,\"Q\"\n0 0\n0.3 0\n0.6 1e-05\n0.8 0\n";
    EXPECT_NE(f.disk.files["TEST6.off"].find(profile), std::string::npos) << f.disk.files["TEST6.off"];
    EXPECT_NE(f.disk.files["p.OFF"].find(profile), std::string::npos) << f.disk.files["p.OFF"];
    EXPECT_NE(f.disk.files["TEST6.off"].find("0.7 0.3\n0.65 0.6\n"), std::string::npos);
    EXPECT_NE(f.disk.files["p.OFF"].find("0.7 0.3\n0.701 0.6\n"), std::string::npos);
  }
}

// The point list named on the command line: no open dialog, and the piped
// answers start at the bow side; the same files as the dialog's run.
TEST(Driver, APointListNamedOnTheCommandLine) {
  const std::string points = "4000,500,0\n4000,800,300\r\n0,0,0\n0,800,200\n0,800,200\n4000,400,100\n";
  rt::InMemoryRun asked("hullsect", {.answers = {"p.csv", "2", "y", "p.OFF"}});
  asked.disk.files["p.csv"] = points;
  ASSERT_EQ(run(asked.rt), 0);
  rt::InMemoryRun named("hullsect", {.answers = {"2", "y", "p.OFF"}});
  named.disk.files["p.csv"] = points;
  ASSERT_EQ(run(named.rt, {.named = "p.csv"}), 0) << named.term.err;
  EXPECT_EQ(named.disk.files, asked.disk.files);
  EXPECT_EQ(named.term.answers.size(), 0u);
  EXPECT_EQ(named.term.out.find("【ファイルのオープン】"), std::string::npos);
  EXPECT_EQ(rt::lines_of(named.term.out).at(0), "p.csv");
}

// A file name with a line break, chosen in the picker from the folder, once
// made a name record of two lines that no reader takes back.
TEST(Driver, ASaveNameWithALineBreakIsAFaultAndTheEarlierFileStays) {
  rt::InMemoryRun f("hullsect", {.answers = {"2", "y"}, .screen = true});
  f.term.keyboard = true;
  f.term.cols = 80;
  f.term.rows = 25;
  f.editor.keys = {"p.csv", "a\t", "y"};  // Tab completes the one name starting with "a"
  f.disk.files["p.csv"] = "4000,500,0\n4000,800,300\n0,0,0\n0,800,200\n";
  f.disk.files["a\nb.OFF"] = "earlier\n";
  EXPECT_EQ(run(f.rt), 2);
  EXPECT_EQ(f.term.err,
            "続行不可能なエラーが発生しました hullsect [12行]\n"
            "a\\x0Ab.OFF: 改行を含む文字列は1行のレコードにならないため書き込めません \"a\\x0Ab.OFF\"\n");
  EXPECT_EQ(f.disk.files["a\nb.OFF"], "earlier\n");
}

TEST(Driver, MoreThanTheBoundStopsBeforeAnyCheckpoint) {
  std::string big;
  for (int i = 0; i <= 100000; ++i) big += "1,2,3\n";
  rt::InMemoryRun f("hullsect", {.answers = {"big.csv", "2", "y", "big.OFF"}});
  f.disk.files["big.csv"] = big;
  EXPECT_EQ(run(f.rt), 2);
  EXPECT_EQ(f.disk.files.size(), 1u);
  EXPECT_EQ(f.term.err, "続行不可能なエラーが発生しました hullsect [1行]\nbig.csv: 点の数が上限の100000点を超えています\n");
}

// A read that fails partway once passed for the end of the file: the run
// went on with the points before it and wrote every file.
TEST(Driver, AFileThatCannotBeReadWholeStopsBeforeAnyCheckpoint) {
  std::string list;
  for (int i = 1; i <= 791; ++i) list += std::to_string(i) + ",2,3\n";
  struct Case {
    std::string contents;
    std::string unreadable;  // the reason its read fails, if it does
    std::string message;
  } cases[] = {
      {list, "入出力エラーです", "ファイルを読めません: p.csv (入出力エラーです)"},
      {"1" + std::string(9600000, '0') + ",2,3\n", "",
       "p.csv: ファイルが大きすぎます (100000点の点リストの上限の9600000バイトを超えています)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    rt::InMemoryRun f("hullsect", {.answers = {"p.csv", "2", "y", "p.OFF"}});
    f.disk.files["p.csv"] = c.contents;
    if (!c.unreadable.empty()) f.disk.unreadable["p.csv"] = c.unreadable;
    EXPECT_EQ(run(f.rt), 2);
    EXPECT_EQ(f.disk.files.size(), 1u);
    EXPECT_EQ(f.term.err, "続行不可能なエラーが発生しました hullsect [1行]\n" + c.message + "\n");
  }
}

// Standard output that fails at any write of a run, wholly or after its
// first byte, as a log or drawn in place: the run ends with status 2 and
// the reason on standard error; each file written before the failure is
// whole, and no file is written and no answer read after it.
TEST(Driver, StandardOutputThatFailsAnywhereEndsTheRunAndWritesNothingMore) {
  const std::deque<std::string> answers = {"p.csv", "2", "y", "p.OFF"};
  const std::string points = "4000,500,0\n4000,800,300\n0,0,0\n0,800,200\n4000,400,100\n";
  for (bool screen : {false, true}) {
    SCOPED_TRACE(screen ? "drawn in place" : "log");
    // The whole run, noting how much output had been sent at each write to
    // the terminal, each answer read and each file written.
    rt::InMemoryRun whole("hullsect", {.answers = answers, .screen = screen});
    std::vector<std::pair<std::string, size_t>> sent;  // file, bytes of output before it
    whole.disk.on_write = [&](const std::string& name) { sent.emplace_back(name, whole.term.out.size()); };
    whole.disk.files["p.csv"] = points;
    ASSERT_EQ(run(whole.rt), 0);
    ASSERT_EQ(sent.size(), 4u);
    ASSERT_GT(whole.term.writes_at.size(), 10u);
    std::vector<size_t> rooms;
    for (size_t start : whole.term.writes_at)
      for (size_t room : {start, start + 1})
        if (room < whole.term.out.size()) rooms.push_back(room);
    for (size_t room : rooms) {
      SCOPED_TRACE("output fails after byte " + std::to_string(room));
      rt::InMemoryRun f("hullsect", {.answers = answers, .screen = screen});
      f.term.out_room = room;
      f.disk.files["p.csv"] = points;
      ASSERT_EQ(run(f.rt), 2);
      const std::string reason = "\n標準出力に書き込めません (ディスクに空きがありません)\n";
      ASSERT_GE(f.term.err.size(), reason.size());
      EXPECT_EQ(f.term.err.rfind("続行不可能なエラーが発生しました hullsect [", 0), 0u) << f.term.err;
      EXPECT_EQ(f.term.err.substr(f.term.err.size() - reason.size()), reason);
      size_t read = 0;
      for (size_t before : whole.term.asked_at) read += before <= room;
      EXPECT_EQ(f.term.answers.size(), answers.size() - read) << "answers read after the output failed";
      for (const auto& [name, before] : sent) {
        SCOPED_TRACE(name);
        if (before <= room) {
          EXPECT_EQ(f.disk.files[name], whole.disk.files[name]);
        } else {
          EXPECT_EQ(f.disk.files.count(name), 0u) << "written after the output failed";
        }
      }
    }
  }
}

}  // namespace
}  // namespace hullsect
