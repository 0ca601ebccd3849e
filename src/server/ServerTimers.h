#pragma once

#include <cstdint>
#include <functional>

namespace plumeta::server {

// The timers a server's object table needs, from its transport: each call
// comes later on the thread that serves the objects, never from inside
// CallAfter. The Qt transport runs them on QTimer; tests advance time by hand.
class ServerTimers {
 public:
  // Names one pending call; 0 names none.
  using Handle = std::uint64_t;

  virtual ~ServerTimers() = default;

  // Calls `due` once, `ms` milliseconds from now, unless it is cancelled
  // first. Returns its handle (never 0).
  virtual Handle CallAfter(int ms, std::function<void()> due) = 0;

  // Cancels a pending call; a handle that has run, was cancelled or is 0 is
  // ignored.
  virtual void Cancel(Handle handle) = 0;
};

}  // namespace plumeta::server
