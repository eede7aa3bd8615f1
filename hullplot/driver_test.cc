#include "hullplot/driver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "hullplot/body_plan.h"
#include "hullplot/stages.h"
#include "runtime/testkit/testing.h"

namespace hullplot {
namespace {

const std::string kFile = "\"hull.OFF\"\n4,4,1.2,0.8,0.8\n2\n10\n2,\"M\"\n0.1 0.5\n0.4 0.6\n0\n2,\"Q\"\n0 0.2\n0.3 0.5\n";

struct Session : rt::InMemoryRun {
  explicit Session(std::deque<std::string> answers = {}) : InMemoryRun("hullplot", {.answers = std::move(answers)}) {}
  int operator()(std::string named) { return run(rt, Arguments{std::move(named)}); }
  int with(Arguments args) { return run(rt, std::move(args)); }
};

TEST(Hullplot, DrawsTheFileNamedOnTheCommandLineBesideIt) {
  Session r;
  r.disk.files["out/hull.OFF"] = kFile;
  EXPECT_EQ(r({"out/hull.OFF"}), 0);
  ASSERT_EQ(r.disk.files.count("out/hull.svg"), 1u);
  const std::string& svg = r.disk.files["out/hull.svg"];
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("points=\"885,565 960,340\""), std::string::npos);
  EXPECT_EQ(r.rt.screen().text(),
            "out/hull.OFF\n断面数 : 2  点数 : 4\n\nout/hull.svgをセーブしました\nout/hull-lines.svgをセーブしました\n"
            "out/hull-offsets.csvをセーブしました\nout/hull-table.csvをセーブしました\nout/hull-lines.dxfをセーブしました\nout/hull-offsets.svgをセーブしました\n");
  EXPECT_NE(r.disk.files["out/hull-lines.svg"].find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"420mm\""),
            std::string::npos);
  EXPECT_EQ(r.term.err, "");
  ASSERT_EQ(r.disk.files.count("out/hull-offsets.csv"), 1u);
  EXPECT_EQ(r.disk.files["out/hull-offsets.csv"].rfind("section,station,x_m,line,level_m,offset_m\n1,10,4,waterline,0.1,0.5\n", 0), 0u);
}

// A file saved through the Windows dialog carries its whole path in its
// name record: every drawing and table shows the file's own name, so that
// neither that account's folders nor the reader's go out with them.
TEST(Hullplot, TheFilesShowTheOwnNameWithoutFolders) {
  Session r;
  const std::string file = "\"C:\\Users\\taro\\Documents\\kekka.off\"" + kFile.substr(kFile.find('\n'));
  r.disk.files["/home/hanako/kekka.off"] = file;
  EXPECT_EQ(r({"/home/hanako/kekka.off"}), 0) << r.term.err;
  for (const char* name : {"/home/hanako/kekka.svg", "/home/hanako/kekka-lines.svg", "/home/hanako/kekka-offsets.csv",
                           "/home/hanako/kekka-table.csv", "/home/hanako/kekka-lines.dxf", "/home/hanako/kekka-offsets.svg"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(r.disk.files.count(name), 1u);
    const std::string& out = r.disk.files[name];
    for (const char* folder : {"taro", "Users", "hanako", "home"}) EXPECT_EQ(out.find(folder), std::string::npos) << folder;
  }
  EXPECT_NE(r.disk.files["/home/hanako/kekka-lines.svg"].find("<title>線図 kekka.off</title>"), std::string::npos);
  EXPECT_NE(r.disk.files["/home/hanako/kekka.svg"].find("正面線図 kekka.off</text>"), std::string::npos);
  EXPECT_NE(r.disk.files["/home/hanako/kekka-lines.dxf"].find("\nkekka.off  線図  縮尺 1:1  単位 mm\n"), std::string::npos);
}

// A hull measured at stations 10 to 6 and 3 to 2 (stations 5 and 4 never
// measured), one point of station 9 put 250 mm out: both are named on the
// console, as notes, and the drawings are made all the same.
TEST(Hullplot, AStationGapAndAPointOffItsCurveAreNamed) {
  std::string file = "\"gap.OFF\"\n10,10,1.52,1,1\n7\n";
  for (const char* station : {"10", "9", "8", "7", "6", "3", "2"}) {
    file += std::string(station) + "\n6,\"Q\"\n0 0\n0.05 0.3\n";
    file += std::string(station) == "9" ? "0.2 0.8\n" : "0.2 0.55\n";
    file += "0.45 0.7\n0.7 0.75\n1 0.76\n";
  }
  Session r;
  r.disk.files["gap.OFF"] = file;
  ASSERT_EQ(r({"gap.OFF"}), 0) << r.term.err;
  const std::vector<std::string> lines = rt::lines_of(r.term.out);  // the log: lines as printed, not wrapped
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1], "断面数 : 7  点数 : 42");
  EXPECT_EQ(lines[2],
            "断面位置 3 と 6 の間が 3 (3000 mm) あいています (ふつうの間隔 1 の2倍を超えます): 測っていない断面はありませんか");
  EXPECT_EQ(lines[3].substr(0, lines[3].find("曲線から")), "断面 2 (断面位置 9) の 3 番目の点は、前後の点を通る");
  EXPECT_EQ(r.disk.files.count("gap-lines.svg"), 1u);
}

// A section that no waterline or buttock crosses is named on the console,
// and so is one without points; the table has no row for them.
TEST(Hullplot, NamesASectionThatNoLevelCrosses) {
  Session r;
  r.disk.files["hull.OFF"] =
      "\"hull.OFF\"\n4,4,1.2,0.8,0.8\n4\n10\n2,\"Q\"\n0.1 0.5\n0.4 0.6\n5\n1,\"M\"\n0.07 0.03\n0\n2,\"Q\"\n0 0.2\n0.3 0.5\n"
      "2\n0,\"Q\"\n";
  EXPECT_EQ(r({"hull.OFF"}), 0);
  EXPECT_EQ(r.rt.screen().row_text(2), "断面 2 (断面位置 5) はどの水線ともバトックとも交わりません");
  EXPECT_EQ(r.rt.screen().row_text(3), "断面 4 (断面位置 2) には点がありません");
  const std::string& csv = r.disk.files["hull-offsets.csv"];
  EXPECT_NE(csv.find("\n1,10,"), std::string::npos);
  EXPECT_EQ(csv.find("\n2,"), std::string::npos);
  EXPECT_NE(csv.find("\n3,0,"), std::string::npos);
}

// The options of the lines are read once the file is: a value that gives
// no sound levels or sheet ends the run in the error box, nothing written.
TEST(Hullplot, AnOptionThatGivesNoLinesEndsWithTheErrorBox) {
  struct Case {
    Arguments args;
    std::string box;
  } cases[] = {
      {{"hull.OFF", {}, {}, {}, "A4"}, "--sheet: 用紙 \"A4\" は選べません: A3、A2、A1、A0 のどれかです"},
      {{"hull.OFF", "0.81"}, "計画喫水 0.81 m は引けません: 0 より大きく、深さ 0.4 m 以下の喫水を指定してください"},
      {{"hull.OFF", "x"}, "--draught: "},
      {{"hull.OFF", {}, "0"}, "--waterline-spacing 0: 水線の間隔は 0.1 から 100000 mm までの値で指定してください"},
      {{"hull.OFF", {}, "3e38"}, "--waterline-spacing 3e+38: 水線の間隔は 0.1 から 100000 mm までの値で指定してください"},
      {{"hull.OFF", {}, {}, "0.0999"}, "--buttock-spacing 0.0999: バトックの間隔は 0.1 から 100000 mm までの値で指定してください"},
      {{"hull.OFF", {}, {}, "100001"}, "--buttock-spacing 100001: バトックの間隔は 0.1 から 100000 mm までの値で指定してください"},
      {{"hull.OFF", {}, {}, "0.1"}, "hull.OFF: バトックの間隔 0.1 mm ではバトックが 1000 本を超えます"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    Session r;
    r.disk.files["hull.OFF"] = kFile;
    EXPECT_EQ(r.with(c.args), 2);
    const std::string start = "続行不可能なエラーが発生しました hullplot [4行]\n" + c.box;
    EXPECT_EQ(r.term.err.substr(0, start.size()), start);
    EXPECT_EQ(r.disk.files.size(), 1u);
  }
}

TEST(Hullplot, AsksInTheOpenDialogWithoutAnArgumentAndEndsOnACancel) {
  Session chosen({"hull.OFF"});
  chosen.disk.files["hull.OFF"] = kFile;
  EXPECT_EQ(chosen({}), 0);
  EXPECT_EQ(chosen.disk.files.count("hull.svg"), 1u);
  EXPECT_NE(chosen.term.out.find("【ファイルのオープン】 データファイル(*.OFF);そのほか(*.*)\n開くファイル [*.OFF]: hull.OFF\n"),
            std::string::npos);

  Session cancelled({""});
  cancelled.disk.files["hull.OFF"] = kFile;
  EXPECT_EQ(cancelled({}), 1);
  EXPECT_EQ(cancelled.disk.files.size(), 1u);
  EXPECT_EQ(cancelled.rt.screen().text(), "ファイル名が入力されていません\n");
}

TEST(Hullplot, BadInputEndsWithTheErrorBoxAndWritesNothing) {
  auto cr_only = [](std::string text) {
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
  };
  std::string many_lines;
  for (int i = 0; i < 600007; ++i) many_lines += "0 0\n";
  struct Case {
    std::string named;
    std::string contents;  // of hull.OFF; absent when empty
    std::string box;
    std::string unreadable = {};  // why its read fails, if it does
  } cases[] = {
      {{"missing.OFF"}, kFile, "[2行]\nファイルを開けません: missing.OFF (ファイルがありません)"},
      {{"hull.OFF"}, "\"hull.OFF\"\n4,4,1.2,0.8\n", "[2行]\nhull.OFF 2行目: 主要寸法のレコードの項目は 5 個のはずですが 4 個です"},
      {{"hull.OFF"}, kFile + "0 0\n", "[2行]\nhull.OFF 12行目: 断面 2 の点数は 2 ですが、点の行がそれより多くあります"},
      {{"hull.OFF"}, cr_only(kFile + "0 0\n"), "[2行]\nhull.OFF 12行目: 断面 2 の点数は 2 ですが、点の行がそれより多くあります"},
      {{"hull.OFF"}, kFile + "5\n", "[2行]\nhull.OFF 12行目: 最後の断面のあとに余分なレコードがあります"},
      {{"hull.OFF"}, kFile, "[2行]\nファイルを読めません: hull.OFF (入出力エラーです)", "入出力エラーです"},
      {{"hull.OFF"}, std::string(16004289, '0'),
       "[2行]\nhull.OFF: ファイルが大きすぎます (100000点のオフセットファイルの上限の16004288バイトを超えています)"},
      {{"hull.OFF"}, many_lines,
       "[2行]\nhull.OFF: 行が多すぎます (100000点のオフセットファイルの上限の600006行を超えています)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    Session r;
    r.disk.files["hull.OFF"] = c.contents;
    if (!c.unreadable.empty()) r.disk.unreadable["hull.OFF"] = c.unreadable;
    EXPECT_EQ(r(c.named), 2);
    EXPECT_EQ(r.term.err, "続行不可能なエラーが発生しました hullplot " + c.box + "\n");
    EXPECT_EQ(r.disk.files.size(), 1u);
  }
}

// A hull too large for the sheets and the DXF in millimetres (4e35 m is
// inf mm) is refused as it is read, and so is a spacing whose levels would
// leave the float range: nothing is written, never "inf".
TEST(Hullplot, SizesBeyondTheFloatRangeInMillimetresWriteNothing) {
  const std::string huge = "\"hull.OFF\"\n4e35,4e35,0.4,0.25,0.25\n2\n1\n2,\"M\"\n0 0\n0.25 0.2\n9\n2,\"Q\"\n0 0\n0.25 0.2\n";
  const std::string within = " は大きすぎます (オフセットファイルの長さ、高さ、半幅と断面位置は絶対値 10000 までです)";
  struct Case {
    std::string contents;
    Arguments args;
    std::string box;
  } cases[] = {
      {huge, {"hull.OFF", {}, "3e38", "3e38"}, "[2行]\nhull.OFF 2行目: 全長 LALL 4e+35 m" + within},
      {huge, {"hull.OFF"}, "[2行]\nhull.OFF 2行目: 全長 LALL 4e+35 m" + within},
      {"\"hull.OFF\"\n4,4,1.2,0.8,0.8\n1\n5\n2,\"M\"\n0 0\n0.4 3e36\n", {"hull.OFF"},
       "[2行]\nhull.OFF 7行目: 断面 1 の点 2 の半幅 3e+36 m" + within},
      {kFile, {"hull.OFF", {}, "3e38", "3e38"},
       "[4行]\n--waterline-spacing 3e+38: 水線の間隔は 0.1 から 100000 mm までの値で指定してください"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    Session r;
    r.disk.files["hull.OFF"] = c.contents;
    EXPECT_EQ(r.with(c.args), 2);
    EXPECT_EQ(r.term.err, "続行不可能なエラーが発生しました hullplot " + c.box + "\n");
    EXPECT_EQ(r.disk.files.size(), 1u);
  }
}

TEST(Hullplot, OldMacLineEndsAreLineEnds) {
  Session r;
  std::string file = kFile;
  std::replace(file.begin(), file.end(), '\n', '\r');
  r.disk.files["hull.OFF"] = file;
  EXPECT_EQ(r({"hull.OFF"}), 0);
  EXPECT_EQ(r.rt.screen().row_text(1), "断面数 : 2  点数 : 4");
}

// The largest file the converter writes, every item with its full room
// (a name of 4096 bytes, 32 bytes for every other item; 100000 sections of
// one point), is read; a byte more is not.
TEST(Hullplot, TheLargestOffsetsFileIsReadAndOneByteMoreIsRefused) {
  auto item = [](std::string text, char end) {
    text.resize(31, ' ');
    return text + end;
  };
  std::string name = "\"hull.OFF\"";
  name.resize(4095, ' ');
  std::string full = name + "\n";
  for (int i = 0; i < 5; ++i) full += item("1.17549435e-38", i < 4 ? ',' : '\n');
  full += item("100000", '\n');
  const std::string section = item("1.17549435e-38", '\n') + item("1", ',') + item("\"Q\"", '\n') +
                              item("1.17549435e-38", ' ') + item("1.17549435e-38", '\n');
  for (int i = 0; i < 100000; ++i) full += section;
  ASSERT_EQ(full.size(), 16004288u);

  Session r;
  r.disk.files["hull.OFF"] = full;
  State s;
  s.OFN = "hull.OFF";
  READ_OFFSETS(s, r.rt);
  EXPECT_EQ(s.OFF.sections.size(), 100000u);

  r.disk.files["hull.OFF"] = full + "\n";
  EXPECT_THROW(READ_OFFSETS(s, r.rt), rt::Fault);
}

// Any of the six files that cannot be written is a fault, and every
// earlier file stays as it was: none is replaced before all are complete.
TEST(Hullplot, AnyFileThatCannotBeWrittenIsAFaultAndLeavesEveryEarlierOne) {
  const std::vector<std::string> outputs = {"hull.svg",       "hull-lines.svg", "hull-offsets.csv", "hull-table.csv",
                                            "hull-lines.dxf", "hull-offsets.svg"};
  for (const std::string& unwritable : outputs) {
    SCOPED_TRACE(unwritable);
    Session r;
    r.disk.files["hull.OFF"] = kFile;
    for (const std::string& name : outputs) r.disk.files[name] = "earlier";
    r.disk.unwritable.insert(unwritable);
    EXPECT_EQ(r({"hull.OFF"}), 2);
    EXPECT_EQ(r.term.err, "続行不可能なエラーが発生しました hullplot [7行]\nファイルに書き込めません: " + unwritable +
                              " (アクセスが許可されていません)\n");
    for (const std::string& name : outputs) EXPECT_EQ(r.disk.files[name], "earlier") << name;
  }
}

// The drawing's date: --date as typed, else the local day of the offsets
// file's last change, else none known; a date that is no day of the
// calendar is refused before anything is written.
TEST(Hullplot, TheLinesDrawingIsDatedByTheOptionOrElseByTheOffsetsFile) {
  struct Case {
    std::optional<std::string> date;
    std::optional<std::int64_t> changed;
    std::string shown;  // in the title block; empty for a refused date
    std::int64_t utc_offset = 0;
  } cases[] = {
      {"2026-12-26", {}, "日付 2026-12-26"},
      {"2024-02-29", 1798243200, "日付 2024-02-29", 9 * 3600},
      {{}, 1798329599, "日付 2026-12-26"},  // the last second of that day in UTC
      {{}, 1798327800, "日付 2026-12-27", 9 * 3600},   // 08:30 on 27 December in Tokyo
      {{}, 1798246800, "日付 2026-12-25", -5 * 3600},  // 20:00 on 25 December in New York
      {{}, {}, "日付 不明"},
      {"2026-02-29", 0, ""},
      {"26-12-26", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.value_or("(none)"));
    Session r;
    r.disk.files["hull.OFF"] = kFile;
    if (c.changed) r.disk.times["hull.OFF"] = *c.changed;
    r.clock.offset = c.utc_offset;
    const int status = r.with(Arguments{.named = "hull.OFF", .date = c.date});
    if (c.shown.empty()) {
      EXPECT_EQ(status, 2);
      EXPECT_EQ(r.term.err, "続行不可能なエラーが発生しました hullplot [6行]\n--date: 日付 \"" + *c.date +
                                "\" は読めません: 2026-12-26 のように年-月-日で指定してください\n");
      EXPECT_EQ(r.disk.files.size(), 1u);
      continue;
    }
    ASSERT_EQ(status, 0) << r.term.err;
    EXPECT_NE(r.disk.files["hull-lines.svg"].find(">" + c.shown + "</text>"), std::string::npos);
  }
}

}  // namespace
}  // namespace hullplot
