#include "hullsect/exchange_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "hullsect/exchange_sort_fixture.h"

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
      // 0 and -0 are equal keys: never exchanged.
      {{0, -0.0f, 0}, {0, 1, 2}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    for (const auto& [got, how] :
         {std::pair{exchange_sort(c.keys), "fast"}, std::pair{literal_exchange_sort(c.keys), "literal"}}) {
      SCOPED_TRACE(how);
      EXPECT_EQ(got.order, c.order);
      EXPECT_EQ(got.exchanges, c.exchanges);
    }
  }
}

// The fast computation against the literal sort, pass by pass.
void expect_same_as_literal(const std::vector<float>& keys, const std::string& what) {
  SCOPED_TRACE(what);
  const SortPasses fast = exchange_sort(keys);
  const SortPasses literal = literal_exchange_sort(keys);
  EXPECT_EQ(fast.order, literal.order);
  ASSERT_EQ(fast.exchanges.size(), literal.exchanges.size());
  for (size_t p = 0; p < fast.exchanges.size(); ++p) ASSERT_EQ(fast.exchanges[p], literal.exchanges[p]) << "pass " << p + 1;
}

TEST(ExchangeSort, MatchesTheLiteralSortPassByPass) {
  std::mt19937 rng(7);
  for (int n : {0, 1, 2, 3, 17, 300, 2000}) {
    std::vector<float> random(n), few(n), sorted(n), falling(n), one(n, 0.25f);
    std::uniform_real_distribution<float> any(-5, 5);
    std::uniform_int_distribution<int> small(0, 3);
    for (int i = 0; i < n; ++i) {
      random[i] = any(rng);
      few[i] = float(small(rng)) * 0.5f;  // many equal keys
      sorted[i] = float(i) / 7;
      falling[i] = float(n - i) / 7;
    }
    std::vector<float> nearly = sorted;  // a sorted list with a few pairs swapped
    for (int s = 0; s + 1 < n && s < 10; ++s) std::swap(nearly[(s * 37) % (n - 1)], nearly[(s * 37) % (n - 1) + 1]);
    for (const auto& [keys, what] : {std::pair{random, "random"}, std::pair{few, "many equal"},
                                     std::pair{sorted, "sorted"}, std::pair{falling, "falling"},
                                     std::pair{one, "all equal"}, std::pair{nearly, "nearly sorted"}})
      expect_same_as_literal(keys, std::string(what) + " n=" + std::to_string(n));
  }
  // Two keys, every arrangement.
  for (const std::vector<float>& two : {std::vector<float>{1, 2}, {2, 1}, {1, 1}})
    expect_same_as_literal(two, "two keys");
}

TEST(ExchangeSort, ReorderMovesWholePointsWithinTheRange) {
  std::vector<float> x = {0, 10, 30, 20, 99}, y = {0, 1, 3, 2, 98};
  reorder({1, 0}, 2, {&x, &y});
  EXPECT_EQ(x, (std::vector<float>{0, 10, 20, 30, 99}));
  EXPECT_EQ(y, (std::vector<float>{0, 1, 2, 3, 98}));
}

}  // namespace
}  // namespace hullsect
