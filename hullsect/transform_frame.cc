// TRANSFORM_FRAME: every point turned by three angles and moved by an offset
// in the turned frame. The stage sets all six parameters to zero, so each
// point keeps its coordinates; the transform stays for lists measured in a
// turned frame.

#include <cmath>

#include "hullsect/stages.h"
#include "runtime/loops.h"

namespace hullsect {

void TRANSFORM_FRAME(State& s, rt::Runtime&) {
  s.XG = 0;
  s.YG = 0;
  s.ZG = 0;
  s.FAI = 0;
  s.SITA = 0;
  s.PSAI = 0;
  const double fai = s.FAI, sita = s.SITA, psai = s.PSAI;
  rt::counted_loop(1, s.TD_NUM, [&](int I) {
    const double X = s.X3D[I], Y = s.Y3D[I], Z = s.Z3D[I];
    // R = Rx(FAI)·Ry(SITA)·Rz(PSAI), the yaw-pitch-roll direction cosines;
    // each coordinate one expression, formed left to right in double.
    const float XX = float(X * std::cos(sita) * std::cos(psai) + Y * std::cos(sita) * std::sin(psai) -
                           Z * std::sin(sita) - s.XG);
    const float YY = float(
        X * (std::sin(fai) * std::sin(sita) * std::cos(psai) - std::sin(psai) * std::cos(fai)) +
        Y * (std::sin(psai) * std::sin(sita) * std::sin(fai) + std::cos(psai) * std::cos(fai)) +
        Z * std::sin(fai) * std::cos(sita) - s.YG);
    const float ZZ = float(
        X * (std::cos(psai) * std::cos(fai) * std::sin(sita) + std::sin(psai) * std::sin(fai)) +
        Y * (std::sin(psai) * std::sin(sita) * std::cos(fai) - std::cos(psai) * std::sin(fai)) +
        Z * std::cos(fai) * std::cos(sita) - s.ZG);
    s.X3D[I] = XX;
    s.Y3D[I] = YY;
    s.Z3D[I] = ZZ;
  });
}

}  // namespace hullsect
