// The clock and session suites against the fakes and the host's own, and the
// host adapters' own cases.
#include "contract/ClockSessionContract.h"

#include <pwd.h>
#include <time.h>
#include <unistd.h>

#include "adapters/linux/PosixSession.h"
#include "adapters/linux/SteadyClock.h"
#include "fakes/FakeServices.h"

namespace plumeta::contract {
namespace {

using Clocks = ::testing::Types<fakes::ManualClock, adapters::SteadyClock>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, ClockContract, Clocks);
using Sessions = ::testing::Types<fakes::FakeSession, adapters::PosixSession>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, SessionContract, Sessions);

}  // namespace
}  // namespace plumeta::contract

namespace plumeta {
namespace {

TEST(SteadyClock, FollowsTheHostClocks) {
  adapters::SteadyClock clock;
  timespec mono{};
  ::clock_gettime(CLOCK_MONOTONIC, &mono);
  const auto expected_tick = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(mono.tv_sec) * 1000 + mono.tv_nsec / 1000000));
  const std::int32_t tick = clock.TickCount();
  EXPECT_LT(static_cast<std::uint32_t>(tick) - static_cast<std::uint32_t>(expected_tick), 1000u);

  const time_t now = ::time(nullptr);
  tm utc{}, local{};
  ::gmtime_r(&now, &utc);
  ::localtime_r(&now, &local);
  const DateTime u = clock.UtcNow();
  const DateTime l = clock.LocalNow();
  // Same minute (a test that straddles a minute boundary may see the next one).
  EXPECT_TRUE(u.hour == utc.tm_hour && (u.minute == utc.tm_min || u.minute == (utc.tm_min + 1) % 60));
  EXPECT_TRUE(l.hour == local.tm_hour || l.hour == (local.tm_hour + 1) % 24);
  EXPECT_EQ(u.year, utc.tm_year + 1900);
}

TEST(PosixSession, NamesTheProcessOwner) {
  const passwd* pw = ::getpwuid(::geteuid());
  ASSERT_NE(pw, nullptr);
  adapters::PosixSession session;
  EXPECT_EQ(ToUtf8(session.UserName()), pw->pw_name);
}

}  // namespace
}  // namespace plumeta
