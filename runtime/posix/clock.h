#pragma once
// The machine's steady clock.

#include "runtime/ports.h"

namespace rt {

class SystemClock : public Clock {
 public:
  std::int64_t now_ms() override;
  std::int64_t utc_offset(std::int64_t seconds) override;
};

}  // namespace rt
