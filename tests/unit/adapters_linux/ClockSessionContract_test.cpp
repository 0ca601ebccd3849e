// The clock and session suites against the fakes and the host's own, and the
// host adapters' own cases.
#include "contract/ClockSessionContract.h"

#include <pwd.h>
#include <time.h>
#include <unistd.h>

#include "adapters/posix/PosixSession.h"
#include "adapters/posix/SteadyClock.h"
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
}

}  // namespace
}  // namespace plumeta
