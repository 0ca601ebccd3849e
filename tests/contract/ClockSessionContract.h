/*
 * Typed test suites that each clock and session implementation must pass. The clock suite checks
 * that local and UTC times fall in calendar ranges. It also checks that two tick readings in a row
 * do not go back. The session suite checks that a user name is given.
 */
#pragma once

// What every Clock and every Session promises. A test file instantiates the
// suites with its clock and session types.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Clock.h"
#include "platform/Session.h"

namespace plumeta::contract {

template <class C>
class ClockContract : public ::testing::Test {
 protected:
  C clock;
};

TYPED_TEST_SUITE_P(ClockContract);

TYPED_TEST_P(ClockContract, DatesAreCalendarDatesAndTheTickDoesNotGoBack) {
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
  // The difference is taken on unsigned values and then read as signed. A tick that wraps from
  // 2147483647 to -2147483648 therefore counts as one step forward.
  EXPECT_GE(static_cast<std::int32_t>(static_cast<std::uint32_t>(second) - static_cast<std::uint32_t>(first)),
            0);
}

REGISTER_TYPED_TEST_SUITE_P(ClockContract, DatesAreCalendarDatesAndTheTickDoesNotGoBack);

template <class S>
class SessionContract : public ::testing::Test {
 protected:
  S session;
};

TYPED_TEST_SUITE_P(SessionContract);

TYPED_TEST_P(SessionContract, NamesAUser) { EXPECT_FALSE(this->session.UserName().empty()); }

REGISTER_TYPED_TEST_SUITE_P(SessionContract, NamesAUser);

}  // namespace plumeta::contract
