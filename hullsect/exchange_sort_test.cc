#include "hullsect/exchange_sort.h"

#include <gtest/gtest.h>

namespace hullsect {
namespace {

TEST(ExchangeSort, PassesAndExchangesOfTheWorkedLists) {
  struct Case {
    std::vector<float> keys;
    std::vector<int> order;
    std::vector<int> exchanges;
  };
  const Case cases[] = {
      {{}, {}, {0}},
      {{7}, {0}, {0}},
      {{1, 2, 3, 4}, {0, 1, 2, 3}, {0}},
      {{5, 4, 3, 2, 1}, {4, 3, 2, 1, 0}, {4, 3, 2, 1, 0}},
      {{1, 1, 1}, {0, 1, 2}, {0}},
      // Equal keys keep their order: the two 2s and the two 1s.
      {{2, 1, 2, 1}, {1, 3, 0, 2}, {2, 1, 0}},
      // One large key moves to the end in a single pass; a small key at the
      // end moves one place forward in each pass.
      {{9, 1, 2, 3}, {1, 2, 3, 0}, {3, 0}},
      {{2, 3, 4, 1}, {3, 0, 1, 2}, {1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    const SortPasses got = exchange_sort(c.keys);
    EXPECT_EQ(got.order, c.order);
    EXPECT_EQ(got.exchanges, c.exchanges);
  }
}

TEST(ExchangeSort, ReorderMovesWholePointsWithinTheRange) {
  std::vector<float> x = {0, 10, 30, 20, 99}, y = {0, 1, 3, 2, 98};
  reorder({1, 0}, 2, {&x, &y});
  EXPECT_EQ(x, (std::vector<float>{0, 10, 20, 30, 99}));
  EXPECT_EQ(y, (std::vector<float>{0, 1, 2, 3, 98}));
}

}  // namespace
}  // namespace hullsect
