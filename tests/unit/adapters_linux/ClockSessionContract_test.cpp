// Clocks and sessions: what every implementation promises, and the host's own.
#include <gtest/gtest.h>
#include <pwd.h>
#include <time.h>
#include <unistd.h>

#include "adapters/linux/PosixSession.h"
#include "adapters/linux/SteadyClock.h"
#include "fakes/FakeServices.h"

namespace plumeta {
namespace {

template <class C>
class ClockContract : public ::testing::Test {
 protected:
  C clock;
};
using Clocks = ::testing::Types<fakes::ManualClock, adapters::SteadyClock>;
TYPED_TEST_SUITE(ClockContract, Clocks);

TYPED_TEST(ClockContract, DatesAreCalendarDatesAndTheTickDoesNotGoBack) {
  for (const DateTime& t : {this->clock.LocalNow(), this->clock.UtcNow()}) {
    EXPECT_GE(t.year, 2000);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12) << t.month;
    EXPECT_TRUE(t.day >= 1 && t.day <= 31) << t.day;
    EXPECT_TRUE(t.hour >= 0 && t.hour <= 23) << t.hour;
    EXPECT_TRUE(t.minute >= 0 && t.minute <= 59) << t.minute;
    EXPECT_TRUE(t.second >= 0 && t.second <= 59) << t.second;
    EXPECT_TRUE(t.millisecond >= 0 && t.millisecond <= 999) << t.millisecond;
  }
  const std::int32_t first = this->clock.TickCount();
  const std::int32_t second = this->clock.TickCount();
  EXPECT_GE(static_cast<std::int32_t>(static_cast<std::uint32_t>(second) - static_cast<std::uint32_t>(first)),
            0);
}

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
  fakes::FakeSession fake;
  EXPECT_FALSE(fake.UserName().empty());
}

}  // namespace
}  // namespace plumeta
