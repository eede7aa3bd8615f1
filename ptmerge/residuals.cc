// The report of the gaps the measured turns leave at the targets.

#include <cmath>

#include "ptmerge/reports.h"
#include "ptmerge/stages.h"

namespace ptmerge {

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
