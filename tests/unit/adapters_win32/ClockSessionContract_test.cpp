// The clock and session suites against the Windows clocks and user, and their
// agreement with Windows' own calls.
#include "contract/ClockSessionContract.h"

#include <windows.h>
// windows.h first: the multimedia header needs its types.
#include <mmsystem.h>

#include "adapters/win32/Win32Clock.h"
#include "adapters/win32/Win32Session.h"

namespace plumeta::contract {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ClockContract, ::testing::Types<adapters::Win32Clock>);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, SessionContract, ::testing::Types<adapters::Win32Session>);

TEST(Win32Clock, FollowsTheWindowsClocks) {
  adapters::Win32Clock clock;
  const DWORD expected_tick = ::timeGetTime();
  EXPECT_LT(static_cast<std::uint32_t>(clock.TickCount()) - expected_tick, 1000u);
  SYSTEMTIME utc{}, local{};
  ::GetSystemTime(&utc);
  ::GetLocalTime(&local);
  const DateTime u = clock.UtcNow();
  const DateTime l = clock.LocalNow();
  // Same minute (a test that straddles a minute boundary may see the next one).
  EXPECT_TRUE(u.hour == utc.wHour && (u.minute == utc.wMinute || u.minute == (utc.wMinute + 1) % 60));
  EXPECT_TRUE(l.hour == local.wHour || l.hour == (local.wHour + 1) % 24);
  EXPECT_EQ(u.year, utc.wYear);
}

TEST(Win32Session, NamesTheUserWindowsNames) {
  wchar_t name[257] = {};
  DWORD size = 257;
  ASSERT_TRUE(::GetUserNameW(name, &size));
  adapters::Win32Session session;
  const String user = session.UserName();
  EXPECT_EQ(std::wstring(user.begin(), user.end()), std::wstring(name));
}

}  // namespace
}  // namespace plumeta::contract
