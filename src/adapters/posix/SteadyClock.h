#pragma once

#include "platform/Clock.h"

namespace plumeta::adapters {

// The host's clocks: the tick counts milliseconds of the monotonic clock (since
// the system started) and wraps as a signed 32-bit value; local time follows
// the process's time zone.
class SteadyClock : public Clock {
 public:
  std::int32_t TickCount() override;
  DateTime LocalNow() override;
  DateTime UtcNow() override;
};

}  // namespace plumeta::adapters
