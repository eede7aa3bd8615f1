#include "hullsect/exchange_sort.h"

#include <algorithm>
#include <numeric>

namespace hullsect {

// The exchange sort's result without its passes. In each pass a key with k
// earlier keys strictly greater than it meets the largest of them, which is
// carried along the list, and moves one place forward; nothing passes it
// the other way. So its k falls by one a pass, pass p exchanges as many keys
// as have k >= p, and the sort takes 1 + (largest k) passes, the last one
// without exchanges. The k come from a Fenwick tree over the keys' ranks,
// the order from a stable sort: O(n log n) in all.
SortPasses exchange_sort(std::span<const float> keys) {
  const int n = static_cast<int>(keys.size());
  SortPasses out;
  out.order.resize(n);
  std::iota(out.order.begin(), out.order.end(), 0);
  std::stable_sort(out.order.begin(), out.order.end(), [&](int a, int b) { return keys[a] < keys[b]; });

  // rank[i]: 1 + the number of distinct keys below keys[i]; equal keys
  // (0 and -0 among them) share a rank.
  std::vector<int> rank(n);
  int distinct = 0;
  for (int k = 0; k < n; ++k) {
    if (k == 0 || keys[out.order[k - 1]] < keys[out.order[k]]) ++distinct;
    rank[out.order[k]] = distinct;
  }

  std::vector<int> tree(distinct + 1, 0);  // counts of the keys seen, by rank
  std::vector<int> with_k(n + 1, 0);       // how many keys have each k
  int largest = 0;
  for (int i = 0; i < n; ++i) {
    int not_greater = 0;
    for (int r = rank[i]; r > 0; r -= r & -r) not_greater += tree[r];
    const int k = i - not_greater;
    ++with_k[k];
    largest = std::max(largest, k);
    for (int r = rank[i]; r <= distinct; r += r & -r) ++tree[r];
  }

  out.exchanges.assign(largest + 1, 0);
  int moving = 0;
  for (int p = largest; p >= 1; --p) {
    moving += with_k[p];
    out.exchanges[p - 1] = moving;
  }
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
