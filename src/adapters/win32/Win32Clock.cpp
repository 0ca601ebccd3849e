/*
 * Implements Clock with Windows calls: timeGetTime gives the tick, and GetLocalTime and
 * GetSystemTime give the date and time.
 */
#include "adapters/win32/Win32Clock.h"

#include <windows.h>
// windows.h first: the multimedia header needs its types.
#include <mmsystem.h>

namespace plumeta::adapters {
namespace {

// The SYSTEMTIME fields map one to one onto DateTime, from year through milliseconds.
DateTime FromSystemTime(const SYSTEMTIME& t) {
  return DateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

}  // namespace

std::int32_t Win32Clock::TickCount() { return static_cast<std::int32_t>(::timeGetTime()); }

DateTime Win32Clock::LocalNow() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return FromSystemTime(now);
}

DateTime Win32Clock::UtcNow() {
  SYSTEMTIME now{};
  ::GetSystemTime(&now);
  return FromSystemTime(now);
}

}  // namespace plumeta::adapters
