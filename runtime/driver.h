#pragma once
// Runs a program's stages once each, in order, and turns the ways a run can
// end into its exit status: 0 complete, the status of an early end, 2 a fault.

#include <exception>
#include <new>

#include "runtime/runtime.h"

namespace rt {

template <class State>
using Stage = void (*)(State&, Runtime&);

template <class State, class Stages>
int run_stages(Runtime& rt, State& state, const Stages& stages) {
  int step = 0;
  try {
    int status = 0;
    try {
      for (Stage<State> stage : stages) {
        ++step;
        stage(state, rt);
        rt.refresh();  // each stage ends with its last progress on the terminal
      }
    } catch (const EndRun& end) {
      status = end.status;
    }
    // The end writes too: a standard output that fails there is a fault of
    // the step the run ended in.
    return rt.finish(status);
  } catch (const std::bad_alloc&) {
    rt.error_box(step, "メモリが足りません");
  } catch (const std::exception& fault) {
    rt.error_box(step, fault.what());
  }
  return rt.finish(2);
}

}  // namespace rt
