/*
 * Tests the small numeric helpers: signed Max and Min, MinD with its float result, UBoundEx on
 * arrays and variants, and MakeMultipleOf rounding up. Failures show plain boxes and give a
 * fallback value.
 */
#include "support/SmallArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fakes/FakePlatform.h"
#include "support/GlobalVars.h"

namespace plumeta {
namespace {

class SmallArithmeticTest : public ::testing::Test {
 protected:
  fakes::FakePlatform fake;
  GlobalVars globals{fake.platform, u"PlumetaZEVDevice2018_2"};
};

TEST_F(SmallArithmeticTest, MaxAndMinCompareSigned) {
  EXPECT_EQ(Max(3, 3), 3);
  EXPECT_EQ(Min(3, 3), 3);
  EXPECT_EQ(Max(-5, 2), 2);
  EXPECT_EQ(Min(-5, 2), -5);
}

TEST_F(SmallArithmeticTest, MinDReturnsSinglePrecision) {
  EXPECT_EQ(MinD(0.5, 0.5), 0.5f);
  // 1.1 narrowed to float is exactly 1.10000002384185791015625, which shows that the result is a
  // float.
  EXPECT_EQ(static_cast<double>(MinD(1.1, 2.0)), 1.10000002384185791015625);
  // The results here fit only this rule: the second argument comes back when the first is greater
  // than or equal to it. Any comparison with NaN is false, so the first argument comes back: 3
  // here and NaN below.
  EXPECT_EQ(MinD(3.0, std::nan("")), 3.0f);
  EXPECT_TRUE(std::isnan(MinD(std::nan(""), 3.0)));
}

TEST_F(SmallArithmeticTest, MinDOfEqualValuesIsTheSecond) {
  // Zero and minus zero compare equal: the sign shows which one came back.
  EXPECT_TRUE(std::signbit(MinD(0.0, -0.0)));
  EXPECT_FALSE(std::signbit(MinD(-0.0, 0.0)));
}

TEST_F(SmallArithmeticTest, UBoundEx) {
  // The upper bound is the count minus one; an unallocated array and an empty one both give -1.
  EXPECT_EQ(UBoundEx(ByteArray(std::vector<std::uint8_t>(4))), 3);
  EXPECT_EQ(UBoundEx(ByteArray()), -1);
  EXPECT_EQ(UBoundEx(ByteArray::WithBounds(0, -1)), -1);
  EXPECT_EQ(UBoundEx(globals, Variant(ByteArray())), -1);
  EXPECT_TRUE(fake.boxes.boxes.empty());
  // A variant holding no array gives 0 and error 13.
  EXPECT_EQ(UBoundEx(globals, Variant(String(u"no array"))), 0);
  EXPECT_EQ(fake.boxes.Texts(), std::vector<String>{u"ERROR #13 GlobalVars:UBoundEx:10 Type mismatch"});
}

TEST_F(SmallArithmeticTest, MakeMultipleOfRoundsUp) {
  struct Case {
    std::int32_t x;
    std::int16_t m;
    std::int32_t want;
  };
  for (const Case& c : {Case{0, 4, 0}, Case{1, 4, 4}, Case{4, 4, 4}, Case{5, 4, 8}, Case{24, 8, 24},
                        Case{1, 8, 8}, Case{2147483640, 4, 2147483640}}) {
    EXPECT_EQ(MakeMultipleOf(globals, c.x, c.m), c.want) << c.x << " " << c.m;
  }
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(SmallArithmeticTest, MakeMultipleOfFailuresShowAPlainBoxAndGiveNothing) {
  EXPECT_EQ(MakeMultipleOf(globals, 7, 0), std::nullopt);
  // 2147483647 would round up to 2^31, which is outside int32, so it gives error 6 and nullopt. A
  // multiple of 0 gives error 11.
  EXPECT_EQ(MakeMultipleOf(globals, 2147483647, 4), std::nullopt);
  EXPECT_EQ(fake.boxes.Texts(),
            (std::vector<String>{u"ERROR #11 GlobalVars:MakeMultipleOf:10Division by zero",
                                 u"ERROR #6 GlobalVars:MakeMultipleOf:10Overflow"}));
  EXPECT_EQ(fake.boxes.boxes[0].kind, fakes::RecordingMessageBoxes::Box::kPlain);
}

}  // namespace
}  // namespace plumeta
