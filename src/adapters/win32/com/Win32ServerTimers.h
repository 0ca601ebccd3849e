#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "server/ServerTimers.h"

namespace plumeta::com {

// The object table's timers on the thread's own timers (SetTimer without a
// window): each runs from the thread's message loop, or from the wait of an
// outgoing call, which dispatches too. One instance per thread.
class Win32ServerTimers final : public server::ServerTimers {
 public:
  Win32ServerTimers();
  ~Win32ServerTimers() override;
  Win32ServerTimers(const Win32ServerTimers&) = delete;
  Win32ServerTimers& operator=(const Win32ServerTimers&) = delete;

  Handle CallAfter(int ms, std::function<void()> due) override;
  void Cancel(Handle handle) override;

 private:
  static void CALLBACK Fired(HWND, UINT, UINT_PTR id, DWORD);

  std::map<UINT_PTR, std::function<void()>> pending_;
};

}  // namespace plumeta::com
