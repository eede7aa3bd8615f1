#include "runtime/windows/clock.h"

#include <windows.h>

#include <cstdint>

namespace rt {

std::int64_t WindowsClock::now_ms() { return static_cast<std::int64_t>(GetTickCount64()); }

std::int64_t WindowsClock::utc_offset(std::int64_t seconds) {
  // The time zone's rules for that year, not the offset in force today.
  constexpr std::int64_t kTicksTo1970 = 116444736000000000, kTicksPerSecond = 10000000;
  const auto ticks = static_cast<std::uint64_t>(seconds * kTicksPerSecond + kTicksTo1970);
  const FILETIME utc_file{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{}, local{};
  FILETIME local_file{};
  if (seconds < -kTicksTo1970 / kTicksPerSecond || !FileTimeToSystemTime(&utc_file, &utc) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) || !SystemTimeToFileTime(&local, &local_file))
    return 0;
  const std::uint64_t local_ticks = (std::uint64_t(local_file.dwHighDateTime) << 32) | local_file.dwLowDateTime;
  return (static_cast<std::int64_t>(local_ticks) - static_cast<std::int64_t>(ticks)) / kTicksPerSecond;
}

}  // namespace rt
