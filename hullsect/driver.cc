#include "hullsect/driver.h"

#include <array>
#include <utility>

#include "hullsect/stages.h"
#include "runtime/driver.h"

namespace hullsect {

void set_up(State& s, rt::Runtime& rt) {
  rt.console_window(80, 25);
  rt.window_size(800, 600);
  s.PI = 3.1415927f;
  s.DN = 100000;
  s.SC = 100;
  for (auto* a : {&s.X3D, &s.Y3D, &s.Z3D, &s.SHTA}) a->assign(s.DN + 1, 0.0f);
  s.X_MID.assign(s.SC + 1, 0.0f);
  s.SN.assign(s.SC + 1, 0);
  s.G_NUM.assign(s.SC + 1, 0);
  s.CSN.assign(s.SC + 1, "");
  s.CSD.assign(s.SC + 1, 0.0f);
  s.NUMPT.assign(s.SC + 1, 0);
  s.PROFILE.assign(s.SC + 1, false);
  s.LIFTED.assign(s.SC + 1, 0);
}

int run(rt::Runtime& rt, Arguments args) {
  static constexpr std::array<rt::Stage<State>, 12> kStages = {
      READ_POINTS,     SAVE_RAW,          TRANSFORM_FRAME,     SORT_BY_X,
      DROP_REPEATS,    NORMALISE_FRAME,   GROUP_SECTIONS,      ORDER_GIRTH,
      WRITE_CHECK_OFFSETS, FORCE_RISING_Y, REPORT_SECTIONS,    SAVE_OFFSETS,
  };
  State s;
  set_up(s, rt);
  s.ARGS = std::move(args);
  return rt::run_stages(rt, s, kStages);
}

}  // namespace hullsect
