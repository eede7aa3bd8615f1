#include "runtime/windows/clock.h"

#include <windows.h>

namespace rt {

std::int64_t WindowsClock::now_ms() { return static_cast<std::int64_t>(GetTickCount64()); }

}  // namespace rt
