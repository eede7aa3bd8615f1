#include "hullsect/exchange_sort.h"

#include <algorithm>
#include <numeric>

namespace hullsect {

SortPasses exchange_sort(std::span<const float> keys) {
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

void reorder(const std::vector<int>& order, int first, std::initializer_list<std::vector<float>*> arrays) {
  std::vector<float> moved(order.size());
  for (std::vector<float>* a : arrays) {
    for (size_t k = 0; k < order.size(); ++k) moved[k] = (*a)[first + order[k]];
    std::copy(moved.begin(), moved.end(), a->begin() + first);
  }
}

}  // namespace hullsect
