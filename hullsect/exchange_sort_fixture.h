#pragma once
// The converter's exchange sort as it was first written, pass by pass: the
// reference that the fast computation in exchange_sort.cc must match, for
// the tests and the benchmark. Quadratic; not used by the program.

#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "hullsect/exchange_sort.h"

namespace hullsect {

inline SortPasses literal_exchange_sort(std::span<const float> keys) {
  const int n = static_cast<int>(keys.size());
  SortPasses out;
  out.order.resize(n);
  std::iota(out.order.begin(), out.order.end(), 0);
  std::vector<float> k(keys.begin(), keys.end());
  int exchanges;
  do {
    exchanges = 0;
    for (int i = 0; i + 1 < n; ++i) {
      if (k[i] > k[i + 1]) {
        std::swap(k[i], k[i + 1]);
        std::swap(out.order[i], out.order[i + 1]);
        ++exchanges;
      }
    }
    out.exchanges.push_back(exchanges);
  } while (exchanges != 0);
  return out;
}

}  // namespace hullsect
