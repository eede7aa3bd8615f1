/*
 * Copies the file name and two options from the command line into a State and hands it to
 * rt::run_stages with the six stages in order.
 */
#include "hullfair/driver.h"

#include <array>

#include "hullfair/stages.h"
#include "runtime/driver.h"

namespace hullfair {

int run(rt::Runtime& rt, const rt::CommandLine& line) {
  static constexpr std::array<rt::Stage<State>, 6> kStages = {
      CHECK_OPTIONS, CHOOSE_OFFSETS, READ_OFFSETS, FAIR_SURFACE, REPORT_FAIRING, SAVE_FILES,
  };
  rt.console_window(80, 25);
  rt.window_size(800, 600);
  State s;
  // Names after the first are not used.
  s.ARG_OFN = line.names.empty() ? "" : line.names.front();
  s.ARG_TOLERANCE = line.value("--tolerance");
  s.ARG_KNUCKLE = line.value("--knuckle");
  return rt::run_stages(rt, s, kStages);
}

}  // namespace hullfair
