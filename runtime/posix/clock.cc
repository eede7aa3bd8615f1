#include "runtime/posix/clock.h"

#include <time.h>

#include <chrono>

namespace rt {

std::int64_t SystemClock::now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::utc_offset(std::int64_t seconds) {
  tzset();  // TZ as it is now, which localtime_r need not look at
  const time_t t = static_cast<time_t>(seconds);
  tm local{};
  return localtime_r(&t, &local) ? local.tm_gmtoff : 0;
}

}  // namespace rt
