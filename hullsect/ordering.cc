// SORT_BY_X and DROP_REPEATS: the point list in order along the length, and
// repeated points removed.

#include <span>
#include <string_view>

#include "hullsect/exchange_sort.h"
#include "hullsect/stages.h"
#include "runtime/loops.h"

namespace hullsect {

namespace {

constexpr std::string_view kSorting = "ソート中       : #######  #######";
constexpr std::string_view kCheckingRepeats = "重複チェック中 : #######";

}  // namespace

// An exchange sort by X that walks the whole list until a walk exchanges
// nothing, showing every walk. Only a strictly greater X is exchanged, so
// points of equal X keep their file order.
void SORT_BY_X(State& s, rt::Runtime& rt) {
  const SortPasses passes = exchange_sort(std::span<const float>(s.X3D).subspan(1, s.TD_NUM));
  reorder(passes.order, 1, {&s.X3D, &s.Y3D, &s.Z3D});
  int NUM_S = 0;
  for (int NUM_C : passes.exchanges) {
    ++NUM_S;
    rt.progress_line(3, kSorting, {float(NUM_S), float(NUM_C)});
  }
}

// Drops every point equal to the point after it, so of a run of identical
// neighbours only the last stays, and packs the kept points to the front.
// Positions are only copied downward, so each comparison still sees the
// sorted list.
void DROP_REPEATS(State& s, rt::Runtime& rt) {
  int NTD_NUM = 0;
  rt::counted_loop(1, s.TD_NUM, [&](int I) {
    const bool repeat = I != s.TD_NUM && s.X3D[I] == s.X3D[I + 1] && s.Y3D[I] == s.Y3D[I + 1] &&
                        s.Z3D[I] == s.Z3D[I + 1];
    if (!repeat) {
      ++NTD_NUM;
      s.X3D[NTD_NUM] = s.X3D[I];
      s.Y3D[NTD_NUM] = s.Y3D[I];
      s.Z3D[NTD_NUM] = s.Z3D[I];
    }
    rt.progress_line(4, kCheckingRepeats, {float(I)});
  });
  s.TD_NUM = NTD_NUM;
}

}  // namespace hullsect
