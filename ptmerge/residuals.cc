#include "ptmerge/residuals.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ptmerge/stages.h"
#include "runtime/number_text.h"
#include "runtime/utf8.h"

namespace ptmerge {

float root_mean_square(std::span<const float> gaps) {
  double sum = 0;
  for (float g : gaps) sum += double(g) * double(g);
  return float(std::sqrt(sum / double(gaps.size())));
}

std::string labelled(std::string_view label, float value) {
  constexpr int kLabelColumns = 14;
  std::string line(label);
  line.append(size_t(std::max(0, kLabelColumns - rt::text_columns(label))), ' ');
  return line + " : " + rt::number_text(value);
}

void show_target_gaps(rt::Runtime& rt, std::string_view heading, std::span<const float> gaps, float rms) {
  rt.print_line(heading);
  for (size_t k = 0; k < gaps.size(); ++k) rt.print_line(labelled("基準点 " + std::to_string(k), gaps[k]));
  rt.print_line(labelled("二乗平均平方根", rms));
}

void SHOW_RESIDUALS(State& s, rt::Runtime& rt) {
  for (int k = 0; k <= 3; ++k) {
    const double dx = double(s.X3D_B[k]) - double(s.AX[k]);
    const double dy = double(s.Y3D_B[k]) - double(s.AY[k]);
    const double dz = double(s.Z3D_B[k]) - double(s.AZ[k]);
    s.RES_D[k] = float(std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  s.RES_RMS = root_mean_square(s.RES_D);
  show_target_gaps(rt, "測った回転角で重ねたときの基準点のずれ (ビューファイルの単位)", s.RES_D, s.RES_RMS);
  rt.stop();
}

}  // namespace ptmerge
