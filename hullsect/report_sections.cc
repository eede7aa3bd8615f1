// REPORT_SECTIONS: what the operator should know of the sections before
// saving them. Sections are named as in the offsets file: their place in it
// and their station value.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "hullsect/stages.h"
#include "runtime/number_text.h"

namespace hullsect {

namespace {

// Metres as millimetres to a tenth.
std::string mm(double metres) { return rt::number_text(float(std::round(metres * 10000) / 10)) + " mm"; }

// Section I (grouping order) by its place in the file and its station.
std::string named(const State& s, int I) {
  const int place = s.BOW_D == 1 ? s.NUM_SS + 1 - I : I;
  return "断面 " + std::to_string(place) + " (断面位置 " + rt::number_text(s.CSD[I]) + ")";
}

// The sections in file order, as grouping numbers.
std::vector<int> file_order(const State& s) {
  std::vector<int> order;
  for (int II = 1; II <= s.NUM_SS; ++II) order.push_back(s.BOW_D == 1 ? s.NUM_SS + 1 - II : II);
  return order;
}

// A section of fewer than half the points of the middle one by count is a
// piece of a station, most often of an end profile measured where it lies
// (raked), which the tolerance in X cut off the rest of its station.
void report_small_sections(const State& s, rt::Runtime& rt) {
  std::vector<int> counts(s.G_NUM.begin() + 1, s.G_NUM.begin() + 1 + s.NUM_SS);
  std::sort(counts.begin(), counts.end());
  const int usual = counts[counts.size() / 2];
  bool any = false;
  for (int I : file_order(s)) {
    if (2 * s.G_NUM[I] >= usual) continue;
    const auto [low, high] = std::minmax_element(s.X3D.begin() + s.SN[I], s.X3D.begin() + s.SN[I] + s.G_NUM[I]);
    rt.print_line(named(s, I) + " は " + std::to_string(s.G_NUM[I]) + " 点しかありません (ほかの断面はおおむね " +
                  std::to_string(usual) + " 点、この断面の X の幅 " + mm(double(*high) - *low) + ")");
    any = true;
  }
  if (!any) return;
  rt.print_line("断面のまとめ方: 最初の点から X の差が " + mm(s.X_DEL) +
                (s.ARGS.group_tolerance ? " (--group-tolerance)" : " (X の範囲の1/81)") +
                " 以内の点を1断面とします" + (s.ARGS.group_tolerance ? "" : " (--group-tolerance MM で変えられます)"));
}

}  // namespace

void REPORT_SECTIONS(State& s, rt::Runtime& rt) {
  report_small_sections(s, rt);
  for (int I : file_order(s))
    if (s.PROFILE[I] && s.G_NUM[I] > 1)
      rt.print_line(named(s, I) + " は点がみな中心線上にあるため、船首尾の輪郭として下から高さの順に並べました");
  bool lifted = false;
  for (int I : file_order(s)) {
    if (s.LIFTED[I] == 0) continue;
    rt.print_line(named(s, I) + ": 前の点より低い " + std::to_string(s.LIFTED[I]) +
                  " 点を、前の点の 1 mm 上に上げました");
    lifted = true;
  }
  if (lifted) rt.print_line("(TEST6.off には測ったままの高さがあります)");
}

}  // namespace hullsect
