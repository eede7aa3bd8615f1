// ORDER_GIRTH: every point's girth angle, measured at one reference point
// for the whole list, and the points of each section sorted by it; points
// of equal angle, and the points of a profile run, by rising height.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <vector>

#include "hullsect/exchange_sort.h"
#include "hullsect/stages.h"
#include "runtime/loops.h"
#include "runtime/maths/maths.h"

namespace hullsect {

namespace {

constexpr std::string_view kSorting = "ソート中       : #######  #######";

// A section is a profile run, a stem or stern measured on the centreline,
// when its largest half-breadth is at most 1/50 of its height range, or at
// most 1 mm (the measuring noise of a short run). Seen from the one
// reference point every such point lies straight below it, so their girth
// angles are all 0, or as good as 0, and say nothing of the order.
bool profile_run(const State& s, int J) {
  float low = s.Y3D[s.SN[J]], high = low, widest = 0;
  for (int I = s.SN[J]; I < s.SN[J] + s.G_NUM[J]; ++I) {
    low = std::min(low, s.Y3D[I]);
    high = std::max(high, s.Y3D[I]);
    widest = std::max(widest, std::fabs(s.Z3D[I]));
  }
  return double(widest) <= std::max((double(high) - low) / 50, 0.001);
}

// A profile run goes from the bottom up.
std::vector<float> heights(const State& s, int J) {
  return std::vector<float>(s.Y3D.begin() + s.SN[J], s.Y3D.begin() + s.SN[J] + s.G_NUM[J]);
}

// Girth angle first, height second: each point's rank in that order, equal
// pairs sharing a rank, so that points of equal angle go from the bottom up
// and sections whose angles all differ keep the order of the angles alone.
std::vector<float> girth_keys(const State& s, int J) {
  const int first = s.SN[J], n = s.G_NUM[J];
  auto before = [&](int a, int b) {
    return s.SHTA[a] < s.SHTA[b] || (s.SHTA[a] == s.SHTA[b] && s.Y3D[a] < s.Y3D[b]);
  };
  std::vector<int> by_key(n);
  std::iota(by_key.begin(), by_key.end(), first);
  std::sort(by_key.begin(), by_key.end(), before);
  std::vector<float> keys(n);
  int rank = 0;
  for (int k = 0; k < n; ++k) {
    if (k > 0 && before(by_key[k - 1], by_key[k])) ++rank;
    keys[by_key[k] - first] = float(rank);
  }
  return keys;
}

}  // namespace

void ORDER_GIRTH(State& s, rt::Runtime& rt) {
  // The reference point: the height of the highest point, on the centreline.
  s.Y0 = -s.Y_RANGE;
  s.Z0 = 0;
  rt::counted_loop(1, s.TD_NUM, [&](int I) {
    if (s.Y3D[I] > s.Y0) s.Y0 = s.Y3D[I];
  });

  // The angle between the downward direction (-1, 0) and the way from the
  // reference point to the point: 0 straight below it, PI/2 level with it.
  rt::counted_loop(1, s.TD_NUM, [&](int I) {
    const double dy = double(s.Y3D[I]) - s.Y0;
    const double dz = double(s.Z3D[I]) - s.Z0;
    const double length = std::sqrt(dy * dy + dz * dz);
    if (length == 0) {
      // The reference point itself has no direction; it is put at the top of
      // the girth, level with itself, rather than at the bottom where the
      // rising rule would lift every later point of its section above it.
      s.SHTA[I] = float(double(s.PI) / 2);
      return;
    }
    const float X = float((dy * -1 + dz * 0) / length);
    if (X == 1) {
      s.SHTA[I] = 0;
    } else {
      // The arc cosine written through the arc tangent: acos differs from it
      // in the last bit for most cosines, and that can change the order of
      // nearly equal angles, so the files would no longer match.
      const double c = X;
      s.SHTA[I] = float(-rt::atan(c / std::sqrt(1 - c * c)) + double(s.PI) / 2);
    }
  });

  // An exchange sort within each section, passes repeated until one
  // exchanges nothing; only a strictly greater key is exchanged, so points
  // of equal key keep their order.
  rt::counted_loop(1, s.NUM_SS, [&](int J) {
    s.PROFILE[J] = profile_run(s, J);
    const std::vector<float> keys = s.PROFILE[J] ? heights(s, J) : girth_keys(s, J);
    const SortPasses passes = exchange_sort(keys);
    reorder(passes.order, s.SN[J], {&s.X3D, &s.Y3D, &s.Z3D, &s.SHTA});
    for (int NUM_C : passes.exchanges) rt.progress_line(12, kSorting, {float(J), float(NUM_C)});
  });
}

}  // namespace hullsect
