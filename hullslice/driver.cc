#include "hullslice/driver.h"

#include <array>

#include "hullslice/stages.h"
#include "runtime/driver.h"

namespace hullslice {

int run(rt::Runtime& rt, const rt::CommandLine& line) {
  static constexpr std::array<rt::Stage<State>, 7> kStages = {
      TAKE_OPTIONS, CHOOSE_MESH, READ_MESH, PLACE_FRAME, CUT_SECTIONS, SHOW_SECTIONS, SAVE_OFFSETS,
  };
  rt.console_window(80, 25);
  rt.window_size(800, 600);
  State s;
  s.LINE = line;
  return rt::run_stages(rt, s, kStages);
}

}  // namespace hullslice
