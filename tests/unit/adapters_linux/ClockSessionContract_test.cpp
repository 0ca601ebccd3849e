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

// Seconds since 1970 of a date and time read as UTC.
long long EpochSeconds(const DateTime& t) {
  tm fields{};
  fields.tm_year = t.year - 1900;
  fields.tm_mon = t.month - 1;
  fields.tm_mday = t.day;
  fields.tm_hour = t.hour;
  fields.tm_min = t.minute;
  fields.tm_sec = t.second;
  return static_cast<long long>(::timegm(&fields));
}

// The clock tells the host's time: UTC as the host's clock has it, local time
// ahead of UTC by the host's offset, and a tick that counts milliseconds.
// Compared as instants, so a test across a new hour, day or year holds too.
TEST(SteadyClock, TellsTheHostsTimeAndCountsMilliseconds) {
  adapters::SteadyClock clock;
  const time_t before = ::time(nullptr);
  const DateTime utc = clock.UtcNow();
  const DateTime local = clock.LocalNow();
  const time_t after = ::time(nullptr);
  EXPECT_GE(EpochSeconds(utc), static_cast<long long>(before));
  EXPECT_LE(EpochSeconds(utc), static_cast<long long>(after));
  tm host_local{};
  ::localtime_r(&after, &host_local);
  EXPECT_NEAR(static_cast<double>(EpochSeconds(local) - EpochSeconds(utc)),
              static_cast<double>(host_local.tm_gmtoff), 2.0);

  const std::int32_t first = clock.TickCount();
  ::usleep(50 * 1000);
  const auto elapsed = static_cast<std::uint32_t>(clock.TickCount()) - static_cast<std::uint32_t>(first);
  EXPECT_GE(elapsed, 50u);
  EXPECT_LT(elapsed, 60u * 1000u) << "milliseconds, not a coarser or finer unit";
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
