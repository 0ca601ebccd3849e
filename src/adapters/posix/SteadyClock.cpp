/*
 * Reads the system clocks: the tick from CLOCK_MONOTONIC in milliseconds cut to 32 bits, and wall
 * time from CLOCK_REALTIME split into local or UTC calendar fields with milliseconds.
 */
#include "adapters/posix/SteadyClock.h"

#include <time.h>

#include <algorithm>

namespace plumeta::adapters {
namespace {

DateTime Now(bool local) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  if (local)
    ::localtime_r(&now.tv_sec, &parts);
  else
    ::gmtime_r(&now.tv_sec, &parts);
  // tm_sec can be 60 during a leap second; it is clamped so the seconds stay within 0 to 59.
  return DateTime{parts.tm_year + 1900,
                  parts.tm_mon + 1,
                  parts.tm_mday,
                  parts.tm_hour,
                  parts.tm_min,
                  std::min(parts.tm_sec, 59),
                  static_cast<int>(now.tv_nsec / 1000000)};
}

}  // namespace

std::int32_t SteadyClock::TickCount() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const auto ms =
      static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec / 1000000);
  // Only the low 32 bits are kept: after 2^31 ms, about 24.8 days, the tick turns negative, and at
  // 2^32 it is back at 0.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

DateTime SteadyClock::LocalNow() { return Now(true); }

DateTime SteadyClock::UtcNow() { return Now(false); }

}  // namespace plumeta::adapters
