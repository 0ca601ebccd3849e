#include "adapters/qt/dbus/QtServerTimers.h"

namespace plumeta::bus {

QtServerTimers::Handle QtServerTimers::CallAfter(int ms, std::function<void()> due) {
  const Handle handle = ++last_;
  auto* timer = new QTimer(&timers_);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, timer, [this, handle] { Fire(handle); });
  pending_.emplace(handle, Pending{timer, std::move(due)});
  timer->start(ms);
  return handle;
}

void QtServerTimers::Cancel(Handle handle) {
  const auto it = pending_.find(handle);
  if (it == pending_.end()) return;
  it->second.timer->stop();
  it->second.timer->deleteLater();
  pending_.erase(it);
}

void QtServerTimers::Fire(Handle handle) {
  const auto it = pending_.find(handle);
  if (it == pending_.end()) return;
  // The timer is inside its own signal: it goes once the event loop has it back.
  it->second.timer->deleteLater();
  const std::function<void()> due = std::move(it->second.due);
  pending_.erase(it);
  due();
}

}  // namespace plumeta::bus
