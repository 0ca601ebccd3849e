#pragma once

#include "platform/Clock.h"

namespace plumeta::adapters {

// The Windows clocks: the multimedia timer's millisecond tick (timeGetTime,
// since the system started, wrapping as a signed 32-bit value), the local time
// and the system time in UTC.
class Win32Clock : public Clock {
 public:
  std::int32_t TickCount() override;
  DateTime LocalNow() override;
  DateTime UtcNow() override;
};

}  // namespace plumeta::adapters
