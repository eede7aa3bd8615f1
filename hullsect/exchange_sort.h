#pragma once
// What the converter's exchange sort does to a list of keys: the sort walks
// the neighbouring pairs of the whole list again and again, exchanging a pair
// whose first key is strictly greater, until a walk exchanges nothing.

#include <initializer_list>
#include <span>
#include <vector>

namespace hullsect {

struct SortPasses {
  // order[k]: the position in `keys` of the key that ends up at place k.
  // Equal keys keep their relative order.
  std::vector<int> order;
  // exchanges[p]: the exchanges of pass p + 1. The last pass exchanges
  // nothing, and a list of fewer than two keys has that one pass only.
  std::vector<int> exchanges;
};

// Computed in O(n log n), without walking the passes. The keys are numbers
// (no NaN), as every X and girth angle of the converter is.
SortPasses exchange_sort(std::span<const float> keys);

// Moves whole points: the element at first + order[k] of every array goes to
// first + k.
void reorder(const std::vector<int>& order, int first, std::initializer_list<std::vector<float>*> arrays);

}  // namespace hullsect
