#pragma once
// The machine's clock that never goes back.

#include "runtime/ports.h"

namespace rt {

class WindowsClock : public Clock {
 public:
  std::int64_t now_ms() override;
  std::int64_t utc_offset(std::int64_t seconds) override;
};

}  // namespace rt
