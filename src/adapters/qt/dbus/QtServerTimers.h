#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>

#include "server/ServerTimers.h"

namespace plumeta::bus {

// The server's timers on QTimer: each call runs from the event loop of the
// thread that made it, which must run one.
class QtServerTimers : public server::ServerTimers {
 public:
  QtServerTimers() = default;
  // Cancels every pending call.
  ~QtServerTimers() override = default;
  QtServerTimers(const QtServerTimers&) = delete;
  QtServerTimers& operator=(const QtServerTimers&) = delete;

  Handle CallAfter(int ms, std::function<void()> due) override;
  void Cancel(Handle handle) override;

 private:
  struct Pending {
    QTimer* timer;
    std::function<void()> due;
  };
  void Fire(Handle handle);

  // Parent of the timers, so that none outlives this object.
  QObject timers_;
  Handle last_ = 0;
  std::map<Handle, Pending> pending_;
};

}  // namespace plumeta::bus
