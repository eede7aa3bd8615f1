#include "hullstat/driver.h"

#include <array>

#include "hullstat/stages.h"
#include "runtime/driver.h"

namespace hullstat {

int run(rt::Runtime& rt, const rt::CommandLine& line) {
  static constexpr std::array<rt::Stage<State>, 14> kStages = {
      CHOOSE_OFFSETS,       READ_OFFSETS,     ASK_DRAUGHT, CHECK_STABILITY_INPUT,
      COMPUTE_HYDROSTATICS, SHOW_PARTICULARS, DRAW_CURVES, COMPUTE_CROSS_CURVES,
      COMPUTE_GZ,           SHOW_STABILITY,   DRAW_GZ,     COMPUTE_AREA_CURVES,
      DRAW_AREA_CURVES,     SAVE_FILES,
  };
  rt.console_window(80, 25);
  rt.window_size(800, 600);
  State s;
  s.ARG_OFN = line.names.empty() ? "" : line.names.front();
  s.ARG_DRAFT = line.value("--draught");
  s.ARG_BASE = line.value("--base");
  s.ARG_HEEL_STEP = line.value("--heel-step");
  s.ARG_KG = line.value("--kg");
  s.ARG_TRIM = line.value("--trim");
  s.ARG_LCG = line.value("--lcg");
  s.ARG_FLOOD_ANGLE = line.value("--flood-angle");
  s.ARG_FLOOD_POINT = line.value("--flood-point");
  s.ARG_DENSITY = line.value("--density");
  return rt::run_stages(rt, s, kStages);
}

}  // namespace hullstat
