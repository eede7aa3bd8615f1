#include "hullplot/driver.h"

#include <array>

#include "hullplot/stages.h"
#include "runtime/driver.h"

namespace hullplot {

int run(rt::Runtime& rt, Arguments args) {
  static constexpr std::array<rt::Stage<State>, 7> kStages = {
      CHOOSE_OFFSETS, READ_OFFSETS, NOTE_IRREGULARITIES, TAKE_OFF_LINES, DRAW_BODY_PLAN, DRAW_LINES, SAVE_FILES,
  };
  rt.console_window(80, 25);
  rt.window_size(800, 600);
  State s;
  s.ARGS = std::move(args);
  return rt::run_stages(rt, s, kStages);
}

}  // namespace hullplot
