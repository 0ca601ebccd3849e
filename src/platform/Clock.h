#pragma once

#include <cstdint>

namespace plumeta {

// A calendar date and time.
struct DateTime {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int hour = 0;   // 0-23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Time services.
class Clock {
 public:
  virtual ~Clock() = default;

  // Returns the system's millisecond counter as a signed 32-bit value; it wraps.
  virtual std::int32_t TickCount() = 0;

  // Returns the local date and time.
  virtual DateTime LocalNow() = 0;

  // Returns the date and time in UTC, to the millisecond.
  virtual DateTime UtcNow() = 0;
};

}  // namespace plumeta
