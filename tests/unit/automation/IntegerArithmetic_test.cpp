/*
 * The Long and Integer arithmetic helpers are checked at the edges of their ranges, from
 * -2147483648 to 2147483647 and from -32768 to 32767. Results that fit come back exactly and
 * division truncates toward zero. In the shown cases a result outside the type throws 6 and a zero
 * divisor throws 11, both caught by ErrorOf.
 */
#include "automation/IntegerArithmetic.h"

#include <gtest/gtest.h>

#include <functional>

#include "helpers/ErrorOf.h"

namespace plumeta {
namespace {

using testing_support::ErrorOf;

TEST(IntegerArithmetic, LongResultsInRange) {
  EXPECT_EQ(LongAdd(2147483646, 1), 2147483647);
  EXPECT_EQ(LongSub(-2147483647, 1), -2147483647 - 1);
  // -65536 × 32768 is exactly -2147483648, the lowest Long, so it fits.
  EXPECT_EQ(LongMul(-65536, 32768), -2147483647 - 1);
  EXPECT_EQ(LongDiv(-7, 2), -3);  // toward zero
  EXPECT_EQ(LongDiv(7, -2), -3);
}

TEST(IntegerArithmetic, IntegerResultsInRange) {
  EXPECT_EQ(IntegerAdd(32766, 1), 32767);
  EXPECT_EQ(IntegerSub(-32767, 1), -32768);
  EXPECT_EQ(IntegerMul(-128, 256), -32768);
  EXPECT_EQ(IntegerDiv(-7, 2), -3);
}

// Each overflow is one step past the range: 40000 × 60000 = 2400000000, 200 × 200 = 40000, and the
// lowest value divided by -1 gives its positive, which has no room in the type.
TEST(IntegerArithmetic, ResultsOutsideTheTypeAreOverflowAndDivisionByZeroIsError11) {
  const struct {
    const char* what;
    std::function<void()> op;
    int error;
  } cases[] = {
      {"Long +", [] { LongAdd(2147483647, 1); }, 6},
      {"Long -", [] { LongSub(-2147483647 - 1, 1); }, 6},
      {"Long *", [] { LongMul(40000, 60000); }, 6},
      {"Long \\ -1", [] { LongDiv(-2147483647 - 1, -1); }, 6},
      {"Long \\ 0", [] { LongDiv(5, 0); }, 11},
      {"Integer +", [] { IntegerAdd(32767, 1); }, 6},
      {"Integer -", [] { IntegerSub(-32768, 1); }, 6},
      {"Integer *", [] { IntegerMul(200, 200); }, 6},
      {"Integer \\ -1", [] { IntegerDiv(-32768, -1); }, 6},
      {"Integer \\ 0", [] { IntegerDiv(1, 0); }, 11},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.op), c.error) << c.what;
}

}  // namespace
}  // namespace plumeta
