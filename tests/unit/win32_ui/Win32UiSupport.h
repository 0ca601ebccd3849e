#pragma once

// What the tests of the Win32 windows share: letting the message loop run.

#include <windows.h>

#include <functional>

namespace plumeta::testing_support {

// Dispatches the thread's waiting messages.
inline void PumpMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// Runs the message loop until the condition holds or `ms` milliseconds have
// passed; returns whether it holds.
inline bool WaitFor(const std::function<bool()>& condition, int ms) {
  const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(ms);
  for (;;) {
    PumpMessages();
    if (condition()) return true;
    if (::GetTickCount64() >= end) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// Lets the message loop run for `ms` milliseconds.
inline void Wait(int ms) {
  WaitFor([] { return false; }, ms);
}

}  // namespace plumeta::testing_support
