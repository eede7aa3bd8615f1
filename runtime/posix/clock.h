#pragma once
// The machine's steady clock.

#include "runtime/ports.h"

namespace rt {

class SystemClock : public Clock {
 public:
  std::int64_t now_ms() override;
};

}  // namespace rt
