/*
 * Feeds point lists to READ_POINTS through the harness's disk and queued answers, and checks the
 * points, the bow side, the screen and the faults at the size limits. The answers are taken in
 * order, first the file dialog and then the bow side, so a test queues them that way. SAVE_RAW is
 * checked on a list just read and on one set by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "hullsect/stages.h"
#include "hullsect/test_support.h"

namespace hullsect {
namespace {

using ::testing::ThrowsMessage;

constexpr const char* kBowSide = "写真撮影時船首方向は左右どちらですか？ 1)左側 2)右側";

TEST(ReadPoints, ReadsMillimetresAsMetresAndShowsTheCount) {
  Harness h({"pts.csv", "2"});
  // Blanks around a number and a carriage return before the line end are accepted; 125.5 mm
  // becomes 0.1255 m.
  h.disk.files["pts.csv"] = "125.5,-250,0\r\n1000, 2000 ,3000\r\n";
  READ_POINTS(h.s, h.rt);
  EXPECT_EQ(h.s.SFN, "pts.csv");
  ASSERT_EQ(h.s.TD_NUM, 2);
  EXPECT_EQ(h.points(), (std::vector<Point>{{0.1255f, -0.25f, 0}, {1, 2, 3}}));
  EXPECT_EQ(h.s.BOW_D, 2);
  EXPECT_EQ(h.row(2), "読み込み中     :       2");
  EXPECT_EQ(h.row(3), std::string(kBowSide) + "2");
  // The open dialog with its title, initial name and filter.
  EXPECT_NE(h.term.out.find("【ファイルのオープン】 3Dデータ(*.csv);そのほか(*.*)\n開くファイル [*.csv]: "),
            std::string::npos);
}

TEST(ReadPoints, EmptyListStillAsksForTheBowSideAndSaveRawWritesPointOne) {
  // Blank lines make no point, so both contents give a count of 0.
  for (const char* contents : {"", "\r\n\n"}) {
    SCOPED_TRACE(contents);
    Harness h({"empty.csv", "1"});
    h.disk.files["empty.csv"] = contents;
    READ_POINTS(h.s, h.rt);
    EXPECT_EQ(h.s.TD_NUM, 0);
    EXPECT_EQ(h.row(2), "読み込み中     :       0");
    EXPECT_EQ(h.s.BOW_D, 1);
    SAVE_RAW(h.s, h.rt);
    // The counted loop runs once even for a count of 0, so the untouched zero point at index 1
    // follows the count.
    EXPECT_EQ(h.disk.files["TEST0.dat"], "0\n0,0,0\n");
  }
}

TEST(ReadPoints, BowSideIsAskedUntilItIsExactlyOneOrTwo) {
  struct Case {
    std::deque<std::string> answers;
    float bow;
    int prompts;
  };
  // Answers are compared as numbers: "2.0" is taken as 2, while 1.5 and "x" bring the question
  // again. Four answers therefore mean four prompts.
  for (const Case& c : {Case{{"1"}, 1, 1}, Case{{"2"}, 2, 1}, Case{{"0", "3", "1.5", "2.0"}, 2, 4},
                        Case{{"-1", "x", "1"}, 1, 3}}) {
    SCOPED_TRACE(c.answers.front());
    std::deque<std::string> answers = c.answers;
    answers.push_front("p.csv");
    Harness h(answers);
    h.disk.files["p.csv"] = "1,2,3\n";
    READ_POINTS(h.s, h.rt);
    EXPECT_EQ(h.s.BOW_D, c.bow);
    int shown = 0;
    // Counted in the raw terminal output, which keeps the text of repeated prompts.
    for (size_t at = 0; (at = h.term.out.find(kBowSide, at)) != std::string::npos; ++at) ++shown;
    EXPECT_EQ(shown, c.prompts);
    EXPECT_TRUE(h.term.answers.empty());
  }
}

TEST(ReadPoints, EveryCancelAddsOneLineBeforeTheDialogAgain) {
  // Input ends at the fourth dialog: the screen then is what it showed.
  Harness h({"", "", ""});
  EXPECT_THROW(READ_POINTS(h.s, h.rt), rt::Fault);
  EXPECT_EQ(h.rt.screen().text(),
            "ファイル名が入力されていません\nファイル名が入力されていません\nファイル名が入力されていません\n");

  Harness chosen({"", "p.csv", "1"});
  // The last line has no line end and still counts as a point.
  chosen.disk.files["p.csv"] = "1,2,3";
  READ_POINTS(chosen.s, chosen.rt);
  EXPECT_EQ(chosen.row(0), "ファイル名が入力されていません");
  EXPECT_EQ(chosen.s.TD_NUM, 1);
}

TEST(ReadPoints, FillsTheArraysToTheBoundAndStopsBeyondIt) {
  std::string full;
  // X is the line number in millimetres, so the last point lies at 100 m, and its Z is -5 mm
  // because 100000 % 7 is 5.
  for (int i = 1; i <= 100000; ++i) full += std::to_string(i) + ",0,-" + std::to_string(i % 7) + "\n";
  Harness h({"full.csv", "2"});
  h.disk.files["full.csv"] = full;
  READ_POINTS(h.s, h.rt);
  EXPECT_EQ(h.s.TD_NUM, 100000);
  EXPECT_EQ(h.s.X3D[100000], 100.0f);
  EXPECT_EQ(h.s.Z3D[100000], float(-(100000 % 7) / 1000.0));
  EXPECT_EQ(h.row(2), "読み込み中     :  100000");

  Harness over({"over.csv", "2"});
  // A line takes at most 12 bytes, far below the byte limit, so it is the number of points that
  // stops this read.
  over.disk.files["over.csv"] = full + "1,2,3\n";
  EXPECT_THAT([&] { READ_POINTS(over.s, over.rt); },
              ThrowsMessage<rt::Fault>("over.csv: 点の数が上限の100000点を超えています"));
  // Index 0 is unused, hence one element more than the limit. TD_NUM is set after the whole list
  // is read, so a fault leaves it at 0.
  EXPECT_EQ(over.s.X3D.size(), 100001u);
  EXPECT_EQ(over.s.TD_NUM, 0);
}

// A read is bounded by the bytes the largest list can take, so that an
// endless or huge file costs no more: 100000 points of three fields, each
// with 32 bytes of room. A list that fills the room to the byte is read.
TEST(ReadPoints, TheLargestListIsReadAndOneByteMoreIsRefused) {
  // The longest number the programs write, padded: 3 x 32 bytes a point.
  std::string field = "-1.17549435e-38";
  // Three fields of 30 characters, each followed by two characters of separator or line end, make
  // 96 bytes; 100000 such lines come to exactly 9600000.
  field.resize(30, ' ');
  const std::string point = field + ", " + field + ", " + field + "\r\n";
  ASSERT_EQ(point.size(), 96u);
  std::string full;
  for (int i = 0; i < 100000; ++i) full += point;
  Harness h({"full.csv", "2"});
  h.disk.files["full.csv"] = full;
  READ_POINTS(h.s, h.rt);
  EXPECT_EQ(h.s.TD_NUM, 100000);
  // The quotient is too small for a normal float but is still kept as a subnormal, not flushed to
  // 0.
  EXPECT_EQ(h.s.Z3D[100000], float(double(-1.17549435e-38f) / 1000.0));

  Harness over({"over.csv", "2"});
  // The extra blank adds no point; the byte limit alone refuses the file.
  over.disk.files["over.csv"] = full + " ";
  EXPECT_THAT([&] { READ_POINTS(over.s, over.rt); },
              ThrowsMessage<rt::Fault>(
                  "over.csv: ファイルが大きすぎます (100000点の点リストの上限の9600000バイトを超えています)"));
  EXPECT_EQ(over.s.TD_NUM, 0);
}

TEST(SaveRaw, WritesTheCountThenEveryPointInMetres) {
  Harness h;
  // The points are already in metres and are written as they stand, with no second division by
  // 1000.
  h.points({{0.1255f, -0.25f, 0}, {1.5f, 1e-5f, 12345.678f}});
  SAVE_RAW(h.s, h.rt);
  EXPECT_EQ(h.disk.files["TEST0.dat"], "2\n0.1255,-0.25,0\n1.5,1e-05,12345.678\n");
}

}  // namespace
}  // namespace hullsect
