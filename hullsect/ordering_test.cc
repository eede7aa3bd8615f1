#include <gtest/gtest.h>

#include <span>
#include <string>

#include "hullsect/stages.h"
#include "hullsect/test_support.h"
#include "runtime/driver.h"

namespace hullsect {
namespace {

// A list of points, the list a stage leaves of it and the row it shows.
struct Case {
  std::vector<Point> in, out;
  const char* shown;
};

void expect_cases(rt::Stage<State> stage, int row, std::span<const Case> cases) {
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i + 1));
    Harness h;
    h.points(cases[i].in);
    stage(h.s, h.rt);
    EXPECT_EQ(h.points(), cases[i].out);
    EXPECT_EQ(h.row(row), cases[i].shown);
  }
}

TEST(SortByX, SortsWholePointsAndShowsTheLastPass) {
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
  expect_cases(SORT_BY_X, 3, cases);
}

TEST(SortByX, EmptyListComparesNothingPastTheList) {
  Harness h;
  h.s.X3D[2] = -1;  // a stale element past the list must stay where it is
  SORT_BY_X(h.s, h.rt);
  EXPECT_EQ(h.s.X3D[1], 0);
  EXPECT_EQ(h.s.X3D[2], -1);
}

TEST(DropRepeats, KeepsTheLastOfIdenticalNeighboursOnly) {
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
  expect_cases(DROP_REPEATS, 4, cases);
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
