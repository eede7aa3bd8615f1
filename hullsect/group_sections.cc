// GROUP_SECTIONS: the list, X falling, cut into runs of points that lie
// within X_DEL of the run's first point. No point moves. X_DEL is 1/81 of
// the X range, so that stations measured square across the hull each make
// one section; a list whose stations spread in X as measured (raked stem
// and stern profiles) takes a tolerance of its own (--group-tolerance).

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "hullsect/stages.h"
#include "runtime/loops.h"
#include "runtime/number_text.h"

namespace hullsect {

namespace {

constexpr std::string_view kGrouping = "グループ分け中 : #######  #######";

constexpr float kMostGroupTolerance = 1e6f;

// --group-tolerance in millimetres, as metres; no positive number is a fault.
float group_tolerance(const std::string& text) {
  const std::optional<float> mm = rt::parse_typed_number(text);
  const float metres = mm ? float(double(*mm) / 1000) : 0;
  if (!(metres > 0)) throw rt::Fault("--group-tolerance: 正の数として読めない値 " + rt::quoted_for_message(text));
  // A kilometre takes any hull's whole length as one section.
  if (*mm > kMostGroupTolerance)
    throw rt::Fault("--group-tolerance " + rt::number_text(*mm) + ": 1つの断面にまとめる X の幅は 0 より大きく " +
                    rt::number_text(kMostGroupTolerance) + " mm までの値で指定してください");
  return metres;
}

}  // namespace

void GROUP_SECTIONS(State& s, rt::Runtime& rt) {
  int J = 1;
  s.SN[1] = 1;
  int NUM = 0;
  s.X_DEL = s.ARGS.group_tolerance ? group_tolerance(*s.ARGS.group_tolerance) : float(double(s.X_RANGE) / 81.0);
  float X_ADD = 0;  // a float, so the sum is rounded after every addition

  auto close_section = [&] {
    s.G_NUM[J] = NUM;
    s.X_MID[J] = float(double(X_ADD) / NUM);
    rt.progress_line(11, kGrouping, {float(J), float(NUM)});
  };

  rt::counted_loop(1, s.TD_NUM, [&](int I) {
    // Measured from the section's first point, never from the previous
    // point: closely spaced points are cut once the run drifts past X_DEL.
    if (!(std::fabs(double(s.X3D[s.SN[J]]) - s.X3D[I]) <= s.X_DEL)) {
      close_section();
      // X_RANGE / 81 makes at most 82 sections; a tolerance given smaller
      // can make more than the section arrays hold.
      if (J == s.SC)
        throw rt::Fault("断面の数が上限の" + std::to_string(s.SC) +
                        "を超えます (--group-tolerance の幅を大きくしてください)");
      ++J;
      s.SN[J] = s.SN[J - 1] + NUM;
      NUM = 0;
      X_ADD = 0;
    }
    // Point I now joins section J; when it has just opened the section it is
    // its first point, and a point always lies within X_DEL of itself.
    ++NUM;
    X_ADD = float(double(X_ADD) + s.X3D[I]);
  });
  close_section();
  s.NUM_SS = J;
}

}  // namespace hullsect
