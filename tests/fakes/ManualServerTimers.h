#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "server/ServerTimers.h"

namespace plumeta::fakes {

// Server timers whose time moves only when the test says so.
class ManualServerTimers : public server::ServerTimers {
 public:
  Handle CallAfter(int ms, std::function<void()> due) override {
    const Handle handle = ++last_;
    pending_[handle] = Pending{now_ + ms, std::move(due)};
    return handle;
  }
  void Cancel(Handle handle) override { pending_.erase(handle); }

  // Moves time on by `ms`, running each call that falls due, in order of time
  // (and of starting, for the same time).
  void Advance(std::int64_t ms) {
    const std::int64_t until = now_ + ms;
    while (true) {
      auto next = pending_.end();
      for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->second.at <= until && (next == pending_.end() || it->second.at < next->second.at)) next = it;
      }
      if (next == pending_.end()) break;
      now_ = next->second.at;
      std::function<void()> due = std::move(next->second.due);
      pending_.erase(next);
      due();
    }
    now_ = until;
  }

  // Returns the number of calls not yet due.
  std::size_t PendingCount() const { return pending_.size(); }

 private:
  struct Pending {
    std::int64_t at;
    std::function<void()> due;
  };
  std::int64_t now_ = 0;
  Handle last_ = 0;
  std::map<Handle, Pending> pending_;
};

}  // namespace plumeta::fakes
