#include <gtest/gtest.h>

#include "hullsect/stages.h"
#include "hullsect/test_support.h"

namespace hullsect {
namespace {

TEST(SortByX, SortsWholePointsAndShowsTheLastPass) {
  struct Case {
    std::vector<Point> in, out;
    const char* row3;
  };
  const Case cases[] = {
      // Already sorted: one pass without exchanges.
      {{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, "ソート中       :       1        0"},
      // Falling: n passes, the last one without exchanges.
      {{{4, 1, 2}, {3, 3, 4}, {2, 5, 6}, {1, 7, 8}},
       {{1, 7, 8}, {2, 5, 6}, {3, 3, 4}, {4, 1, 2}},
       "ソート中       :       4        0"},
      // Equal X keep file order, whatever Y and Z are.
      {{{1, 2, 3}, {1, 5, 6}, {0, 9, 9}, {1, 2, 3}},
       {{0, 9, 9}, {1, 2, 3}, {1, 5, 6}, {1, 2, 3}},
       "ソート中       :       3        0"},
      // One point and no point: one pass that compares nothing.
      {{{5, 6, 7}}, {{5, 6, 7}}, "ソート中       :       1        0"},
      {{}, {}, "ソート中       :       1        0"},
  };
  for (const Case& c : cases) {
    Harness h;
    h.points(c.in);
    SORT_BY_X(h.s, h.rt);
    EXPECT_EQ(h.points(), c.out);
    EXPECT_EQ(h.row(3), c.row3);
  }
}

TEST(SortByX, EmptyListComparesNothingPastTheList) {
  Harness h;
  h.s.X3D[2] = -1;  // a stale element past the list must stay where it is
  SORT_BY_X(h.s, h.rt);
  EXPECT_EQ(h.s.X3D[1], 0);
  EXPECT_EQ(h.s.X3D[2], -1);
}

TEST(DropRepeats, KeepsTheLastOfIdenticalNeighboursOnly) {
  struct Case {
    std::vector<Point> in, out;
    const char* row4;
  };
  const Case cases[] = {
      {{{1, 2, 3}, {1, 2, 3}, {2, 0, 0}}, {{1, 2, 3}, {2, 0, 0}}, "重複チェック中 :       3"},
      // Identical but not neighbours: both stay.
      {{{1, 2, 3}, {1, 5, 6}, {1, 2, 3}}, {{1, 2, 3}, {1, 5, 6}, {1, 2, 3}}, "重複チェック中 :       3"},
      // A run of three and a pair at the end; -0 and 0 are equal values.
      {{{0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {1, -0.0f, 0}, {1, 0, 0}},
       {{0, 1, 1}, {1, 0, 0}},
       "重複チェック中 :       5"},
      // Differing in one coordinate only: kept.
      {{{1, 2, 3}, {1, 2, 3.0000002f}}, {{1, 2, 3}, {1, 2, 3.0000002f}}, "重複チェック中 :       2"},
      {{{4, 5, 6}}, {{4, 5, 6}}, "重複チェック中 :       1"},
  };
  for (const Case& c : cases) {
    Harness h;
    h.points(c.in);
    DROP_REPEATS(h.s, h.rt);
    EXPECT_EQ(h.points(), c.out);
    EXPECT_EQ(h.row(4), c.row4);
  }
}

TEST(DropRepeats, LeavesThePositionsPastTheNewEndAsTheyWere) {
  Harness h;
  h.points({{1, 1, 1}, {1, 1, 1}, {2, 2, 2}});
  DROP_REPEATS(h.s, h.rt);
  EXPECT_EQ(h.s.TD_NUM, 2);
  EXPECT_EQ(h.s.X3D[3], 2);
}

TEST(DropRepeats, EmptyListVisitsIndexOneAndDropsIt) {
  Harness h;
  DROP_REPEATS(h.s, h.rt);
  EXPECT_EQ(h.s.TD_NUM, 0);
  EXPECT_EQ(h.row(4), "重複チェック中 :       1");
}

}  // namespace
}  // namespace hullsect
