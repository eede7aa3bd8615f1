#include "ptmerge/residuals.h"

#include <cmath>
#include <string>

#include "ptmerge/stages.h"
#include "runtime/number_text.h"

namespace ptmerge {

float root_mean_square(const std::array<float, 4>& gaps) {
  double sum = 0;
  for (float g : gaps) sum += double(g) * double(g);
  return float(std::sqrt(sum / 4));
}

void show_target_gaps(rt::Runtime& rt, std::string_view heading, const std::array<float, 4>& gaps, float rms) {
  rt.print_line(heading);
  // Labels padded to one column width, as on the converter's progress rows.
  for (int k = 0; k <= 3; ++k) rt.print_line("基準点 " + std::to_string(k) + "       : " + rt::number_text(gaps[k]));
  rt.print_line("二乗平均平方根 : " + rt::number_text(rms));
  rt.stop();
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
}

}  // namespace ptmerge
