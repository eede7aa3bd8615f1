#include "hullplot/driver.h"

#include <array>

#include "hullplot/stages.h"
#include "runtime/driver.h"

namespace hullplot {

int run(rt::Runtime& rt, std::string named) {
  static constexpr std::array<rt::Stage<State>, 4> kStages = {
      CHOOSE_OFFSETS,
      READ_OFFSETS,
      DRAW_BODY_PLAN,
      SAVE_BODY_PLAN,
  };
  rt.console_window(80, 25);
  rt.window_size(800, 600);
  State s;
  s.NAMED = std::move(named);
  return rt::run_stages(rt, s, kStages);
}

}  // namespace hullplot
