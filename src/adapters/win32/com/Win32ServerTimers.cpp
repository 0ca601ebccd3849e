/*
 * Runs the object table's delayed calls on thread timers with no window, keyed by the id SetTimer
 * returns. The static Fired callback finds the instance through a thread-local pointer that the
 * constructor sets and the destructor clears.
 */
#include "adapters/win32/com/Win32ServerTimers.h"

namespace plumeta::com {
namespace {
thread_local Win32ServerTimers* t_timers = nullptr;
}  // namespace

Win32ServerTimers::Win32ServerTimers() { t_timers = this; }

Win32ServerTimers::~Win32ServerTimers() {
  for (const auto& [id, due] : pending_) KillTimer(nullptr, id);
  if (t_timers == this) t_timers = nullptr;
}

server::ServerTimers::Handle Win32ServerTimers::CallAfter(int ms, std::function<void()> due) {
  // Zero and negative delays become one millisecond; a zero id means SetTimer failed, and 0 goes
  // back as the handle.
  const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(ms < 1 ? 1 : ms), &Win32ServerTimers::Fired);
  if (!id) return 0;
  pending_[id] = std::move(due);
  return static_cast<Handle>(id);
}

void Win32ServerTimers::Cancel(Handle handle) {
  const auto it = pending_.find(static_cast<UINT_PTR>(handle));
  if (it == pending_.end()) return;
  KillTimer(nullptr, it->first);
  pending_.erase(it);
}

void CALLBACK Win32ServerTimers::Fired(HWND, UINT, UINT_PTR id, DWORD) {
  // The timer is killed first so each callback fires once only.
  KillTimer(nullptr, id);
  Win32ServerTimers* self = t_timers;
  if (!self) return;
  const auto it = self->pending_.find(id);
  if (it == self->pending_.end()) return;
  // The entry is removed before the call, so the callback may start or cancel timers without
  // touching its own entry.
  std::function<void()> due = std::move(it->second);
  self->pending_.erase(it);
  due();
}

}  // namespace plumeta::com
