/*
 * Runs WRITE_CHECK_OFFSETS, FORCE_RISING_Y and SAVE_OFFSETS on small hulls set up by hand and
 * compares the files, screen and state they leave. A test fills the State of a Harness through
 * arrange, calls the stages in the order it needs, then reads the result from the harness's disk
 * and screen. The stages share that State: WRITE_CHECK_OFFSETS sets the section count NUMCS, the
 * breadth BRTH and the stations CSD, FORCE_RISING_Y changes Y3D in place, and SAVE_OFFSETS writes
 * the heights as they then stand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hullsect/stages.h"
#include "hullsect/test_support.h"

namespace hullsect {
namespace {

struct Section {
  // Used twice by arrange, as the section's X_MID and as the X3D of its points, so a section here
  // has no spread in X.
  float x_mid;
  std::vector<std::array<float, 2>> offsets;  // (Y, Z) in girth order
};

// A state as ORDER_GIRTH leaves it, with the given extents and sections.
void arrange(Harness& h, float bow, std::array<float, 3> ranges, const std::vector<Section>& sections) {
  h.s.BOW_D = bow;
  h.s.X_RANGE = ranges[0];
  h.s.Y_RANGE = ranges[1];
  h.s.Z_RANGE = ranges[2];
  h.s.NUM_SS = static_cast<int>(sections.size());
  // Points and sections count from 1, while the vector counts from 0. Sections of 2, 1 and 2
  // points give SN 1, 3, 4 and TD_NUM 5.
  int i = 1;
  for (int j = 1; j <= h.s.NUM_SS; ++j) {
    const Section& sec = sections[j - 1];
    h.s.SN[j] = i;
    h.s.G_NUM[j] = static_cast<int>(sec.offsets.size());
    h.s.X_MID[j] = sec.x_mid;
    for (auto [y, z] : sec.offsets) {
      h.s.X3D[i] = sec.x_mid;
      h.s.Y3D[i] = y;
      h.s.Z3D[i] = z;
      ++i;
    }
  }
  h.s.TD_NUM = i - 1;
}

TEST(WriteCheckOffsets, WritesTheLayoutInBowSideOrder) {
  const std::vector<Section> sections = {{4, {{0.1f, 0.5f}, {0.4f, 0.6f}}}, {2, {{0.2f, 0.3f}}}, {0, {{0, 0.2f}, {0.3f, 0.5f}}}};
  // The second line comes from the ranges given to arrange: X_RANGE 4 twice, Z_RANGE 0.6 doubled
  // to the full breadth 1.2, and Y_RANGE 0.8 twice. The 3 is the number of sections.
  const std::string head = "\"points.csv\"\n4,4,1.2,0.8,0.8\n3\n";
  // A block holds the station, the point count with its mark, then Y and Z for the points. The
  // station is X over the length times 10, so X 4, 2 and 0 on a length of 4 give 10, 5 and 0.
  const std::string largest_x = "10\n2,\"M\"\n0.1 0.5\n0.4 0.6\n", middle = "5\n1,\"Q\"\n0.2 0.3\n",
                    smallest_x = "0\n2,\"Q\"\n0 0.2\n0.3 0.5\n";
  struct Case {
    float bow;
    std::string file;
  };
  // The bow side turns round the order of the sections alone: the points inside a block keep their
  // order, and M stays with the same section.
  const Case cases[] = {
      {2, head + largest_x + middle + smallest_x},
      {1, head + smallest_x + middle + largest_x},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bow == 2 ? "bow on the right" : "bow on the left");
    Harness h;
    h.s.SFN = "points.csv";
    arrange(h, c.bow, {4, 0.8f, 0.6f}, sections);
    WRITE_CHECK_OFFSETS(h.s, h.rt);
    EXPECT_EQ(h.disk.files["TEST6.off"], c.file);
    EXPECT_EQ(h.s.NUMCS, 3);
    EXPECT_EQ(h.s.BRTH, 1.2f);
    EXPECT_EQ(h.rt.screen().text(), "");
  }
}

TEST(WriteCheckOffsets, MarksTheMiddleSectionByNumber) {
  struct Case {
    int count;
    float bow;
    std::string marks;  // in file order
  };
  // M falls on section count / 2 rounded down, in list order from 1: section 2 of 5, and none for
  // a single section. With bow 1 the file runs backwards, so section 2 of 5 comes fourth.
  for (const Case& c : {Case{1, 2, "Q"}, Case{2, 2, "MQ"}, Case{4, 2, "QMQQ"}, Case{5, 2, "QMQQQ"},
                        Case{5, 1, "QQQMQ"}}) {
    SCOPED_TRACE(std::to_string(c.count) + " sections, bow " + std::to_string(int(c.bow)));
    std::vector<Section> sections;
    for (int j = 0; j < c.count; ++j) sections.push_back({float(c.count - j), {{0, 0}}});
    Harness h;
    arrange(h, c.bow, {float(c.count), 0, 0}, sections);
    WRITE_CHECK_OFFSETS(h.s, h.rt);
    std::string marks;
    const std::string& file = h.disk.files["TEST6.off"];
    // A comma directly before a quote occurs just in the count line of a section, as in 2,"M", so
    // the character after the pair is the mark. Stepping on by 2 keeps the search from finding the
    // same pair again.
    for (size_t at = 0; (at = file.find(",\"", at)) != std::string::npos; at += 2) marks += file[at + 2];
    EXPECT_EQ(marks, c.marks);
  }
}

TEST(WriteCheckOffsets, StationValues) {
  struct Case {
    float x_mid, lpp, station;
  };
  // 0.3 over 0.9 pins the rounding: the quotient and the product are taken in double and rounded
  // to float once at the end. A length of 0 would give 0/0, and the expected station is 0 instead
  // of NaN.
  for (const Case& c : {Case{2, 4, 5}, Case{0, 4, 0}, Case{4, 4, 10}, Case{0.3f, 0.9f, float(double(0.3f) / 0.9f * 10)},
                        Case{0, 0, 0}}) {
    SCOPED_TRACE(::testing::PrintToString(c.x_mid) + "/" + ::testing::PrintToString(c.lpp));
    Harness h;
    arrange(h, 2, {c.lpp, 1, 1}, {{c.x_mid, {{0, 0}}}});
    WRITE_CHECK_OFFSETS(h.s, h.rt);
    EXPECT_EQ(h.s.CSD[1], c.station);
    EXPECT_TRUE(std::isfinite(h.s.CSD[1]));
  }
}

TEST(WriteCheckOffsets, NoInfinityReachesTheFile) {
  Harness h;
  // An infinite X over a length of 1 gives an infinite station. The stage must fault before
  // TEST6.off appears on the disk.
  arrange(h, 2, {1, 1, 1}, {{std::numeric_limits<float>::infinity(), {{0, 0}}}});
  EXPECT_THROW(WRITE_CHECK_OFFSETS(h.s, h.rt), rt::Fault);
  EXPECT_EQ(h.disk.files.count("TEST6.off"), 0u);
}

TEST(ForceRisingY, LiftsEachFallToAMillimetreAboveItsPredecessor) {
  Harness h;
  arrange(h, 2, {2, 2, 1},
          {{2, {{1.0f, 0}, {0.8f, 0}, {0.9f, 0}, {1.2f, 0}}},
           {1, {{0.5f, 0}, {0.5f, 0}}},
           {0.5f, {{0.1f, 0}}},            // one point: unchanged
           {0, {{0.05f, 0}, {0.2f, 0}}}}); // lower than the section before: unchanged
  // WRITE_CHECK_OFFSETS sets NUMCS in a full run; it is not called here, so the count is given by
  // hand.
  h.s.NUMCS = h.s.NUM_SS;
  FORCE_RISING_Y(h.s, h.rt);
  // The sum is taken in double from the float 0.001 and then rounded, so the expected values are
  // built the same way. The third point, 0.9, is compared with the lifted 1.001 and not with the
  // measured 0.8, which puts it near 1.002; 1.2 is above that and stays.
  const float second = float(1.0 + double(0.001f));
  const float third = float(double(second) + double(0.001f));
  EXPECT_EQ(second, 1.001f);
  EXPECT_EQ(third, std::nextafter(1.002f, 2.0f));  // one float step above 1.002
  // The equal pair 0.5, 0.5 stays as it is: a point must be lower than its predecessor to be
  // lifted.
  const std::vector<float> expected = {1.0f, second, third, 1.2f, 0.5f, 0.5f, 0.1f, 0.05f, 0.2f};
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(h.s.Y3D[i], expected[i - 1]) << i;
  // The lift moves the height alone; the half-breadth and X of the lifted point stay.
  EXPECT_EQ(h.s.Z3D[2], 0);
  EXPECT_EQ(h.s.X3D[2], 2);
  // What it lifted, section by section, for the report.
  EXPECT_EQ(std::vector<int>(h.s.LIFTED.begin() + 1, h.s.LIFTED.begin() + 5), (std::vector<int>{2, 0, 0, 0}));
}

struct Dialogue {
  std::deque<std::string> answers;
  bool saved;
  std::vector<std::string> screen;  // its rows, trailing blanks cut
};

TEST(SaveOffsets, OnlyNOrCapitalNEndsWithoutSaving) {
  const std::string q = "データをセーブしますか   (y/n)  ";
  const std::string none = "ファイル名が入力されていません";
  const std::string saved = "out.OFFをセーブしました";
  // The answer must be exactly n or N to end: "no" and " n" go on to the file dialog. An empty
  // file name shows the notice and leads back to the question, where N can still end the stage.
  const Dialogue cases[] = {
      {{"n"}, false, {"", q + "n"}},
      {{"N"}, false, {"", q + "N"}},
      {{"no", "out.OFF"}, true, {"", q + "no", "out.OFF", "", saved}},
      {{"Y", "out.OFF"}, true, {"", q + "Y", "out.OFF", "", saved}},
      {{"", "out.OFF"}, true, {"", "データをセーブしますか   (y/n)", "out.OFF", "", saved}},
      {{" n", "out.OFF"}, true, {"", q + " n", "out.OFF", "", saved}},
      {{"y", "", "N"}, false, {"", q + "y", none, "", q + "N"}},
      {{"y", "", "y", "", "y", "out.OFF"}, true,
       {"", q + "y", none, "", q + "y", none, "", q + "y", "out.OFF", "", saved}},
  };
  for (const Dialogue& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.answers));
    Harness h(c.answers);
    h.s.SFN = "points.csv";
    arrange(h, 2, {1, 1, 1}, {{1, {{0.5f, 0.25f}}}});
    WRITE_CHECK_OFFSETS(h.s, h.rt);
    SAVE_OFFSETS(h.s, h.rt);
    EXPECT_EQ(h.disk.files.count("out.OFF"), c.saved ? 1u : 0u);
    // TEST6.off from WRITE_CHECK_OFFSETS is the first file, so a second one exists just when the
    // offsets were saved.
    EXPECT_EQ(h.disk.files.size(), c.saved ? 2u : 1u);
    std::string screen;
    for (const std::string& row : c.screen) screen += row + "\n";
    EXPECT_EQ(h.rt.screen().text(), screen);
    // An answer left over would mean that a prompt was skipped.
    EXPECT_TRUE(h.term.answers.empty());
    EXPECT_EQ(h.s.SFN, c.saved ? "out.OFF" : "points.csv");
  }
}

TEST(SaveOffsets, TheSavedFileCarriesItsOwnNameAndTheRaisedHeights) {
  Harness h({"y", "hull.OFF"});
  h.s.SFN = "points.csv";
  arrange(h, 2, {4, 0.8f, 0.6f}, {{4, {{0.4f, 0.5f}, {0.1f, 0.6f}}}, {0, {{0, 0.2f}}}});
  // The order matters: the check file is written before the heights are raised and keeps 0.1,
  // while the saved file shows 0.401, a millimetre above the 0.4 before it.
  WRITE_CHECK_OFFSETS(h.s, h.rt);
  FORCE_RISING_Y(h.s, h.rt);
  SAVE_OFFSETS(h.s, h.rt);
  const std::string body = "4,4,1.2,0.8,0.8\n2\n10\n2,\"M\"\n0.4 0.5\n";
  EXPECT_EQ(h.disk.files["TEST6.off"], "\"points.csv\"\n" + body + "0.1 0.6\n0\n1,\"Q\"\n0 0.2\n");
  EXPECT_EQ(h.disk.files["hull.OFF"], "\"hull.OFF\"\n" + body + "0.401 0.6\n0\n1,\"Q\"\n0 0.2\n");
  // The save dialog with its title, initial name and filter.
  EXPECT_NE(h.term.out.find("【ファイルの保存】 データファイル(*.OFF);そのほか(*.*)\n保存するファイル [*.OFF]: "),
            std::string::npos);
}

TEST(SaveOffsets, AFileThatCannotBeWrittenIsAFault) {
  Harness h({"y", "ro.OFF"});
  // The harness's disk refuses this name, so the dialog succeeds and the fault comes from writing.
  h.disk.unwritable.insert("ro.OFF");
  arrange(h, 2, {1, 1, 1}, {{1, {{0.5f, 0.25f}}}});
  EXPECT_THROW(SAVE_OFFSETS(h.s, h.rt), rt::Fault);
}

}  // namespace
}  // namespace hullsect
