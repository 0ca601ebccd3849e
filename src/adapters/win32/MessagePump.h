#pragma once

#include <windows.h>

namespace plumeta::adapters {

// Dispatches this thread's messages (in a single-threaded apartment, the
// calls that reach it) for `ms` milliseconds, waiting for them in between.
inline void DispatchMessagesFor(DWORD ms) {
  const ULONGLONG end = ::GetTickCount64() + ms;
  for (;;) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
  }
}

}  // namespace plumeta::adapters
