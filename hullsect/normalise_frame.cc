// NORMALISE_FRAME: X reversed, every axis shifted to start at 0, the extents
// kept, and the checkpoint "TEST4.dat" written.

#include "hullsect/stages.h"
#include "runtime/loops.h"

namespace hullsect {

void NORMALISE_FRAME(State& s, rt::Runtime& rt) {
  s.X_SIGN = -1;
  s.Y_SIGN = 1;
  s.Z_SIGN = 1;
  rt::counted_loop(1, s.TD_NUM, [&](int I) {
    s.X3D[I] = float(double(s.X_SIGN) * s.X3D[I]);
    s.Y3D[I] = float(double(s.Y_SIGN) * s.Y3D[I]);
    s.Z3D[I] = float(double(s.Z_SIGN) * s.Z3D[I]);
  });

  s.X_MIN = s.X_MAX = s.X3D[1];
  s.Y_MIN = s.Y_MAX = s.Y3D[1];
  s.Z_MIN = s.Z_MAX = s.Z3D[1];
  for (int I = 2; I <= s.TD_NUM; ++I) {
    if (s.X3D[I] < s.X_MIN) s.X_MIN = s.X3D[I];
    if (s.Y3D[I] < s.Y_MIN) s.Y_MIN = s.Y3D[I];
    if (s.Z3D[I] < s.Z_MIN) s.Z_MIN = s.Z3D[I];
    if (s.X3D[I] > s.X_MAX) s.X_MAX = s.X3D[I];
    if (s.Y3D[I] > s.Y_MAX) s.Y_MAX = s.Y3D[I];
    if (s.Z3D[I] > s.Z_MAX) s.Z_MAX = s.Z3D[I];
  }

  // The shift and the ranges form the same differences, rounded the same
  // way, so the point that held a maximum now holds exactly the range.
  rt::counted_loop(1, s.TD_NUM, [&](int I) {
    s.X3D[I] = float(double(s.X3D[I]) - s.X_MIN);
    s.Y3D[I] = float(double(s.Y3D[I]) - s.Y_MIN);
    s.Z3D[I] = float(double(s.Z3D[I]) - s.Z_MIN);
  });
  s.X_RANGE = float(double(s.X_MAX) - s.X_MIN);
  s.Y_RANGE = float(double(s.Y_MAX) - s.Y_MIN);
  s.Z_RANGE = float(double(s.Z_MAX) - s.Z_MIN);

  rt.open_write("TEST4.dat");
  rt.write_record({s.X_RANGE, s.Y_RANGE, s.Z_RANGE});
  rt.write_record({s.X_MAX, s.Y_MAX, s.Z_MAX});
  rt.write_record({s.X_MIN, s.Y_MIN, s.Z_MIN});
  rt.write_record({float(s.TD_NUM)});
  rt::counted_loop(1, s.TD_NUM, [&](int I) { rt.write_record({s.X3D[I], s.Y3D[I], s.Z3D[I]}); });
  rt.close();
}

}  // namespace hullsect
