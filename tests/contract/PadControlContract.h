#pragma once

// What every pad control promises the program: the tablet opens only while a
// pad is attached, pen data read from one control loads into another, texts
// are measured in the current LCD font, the LCD's two memories follow the
// rectangle writes and refreshes, and unknown members and missing objects
// fail with 438 and 91.
//
// A test file instantiates the suite with its controls: each is a type made
// with a pad attached or not (a constructor taking a bool), with members
//   PadControl& Control()                 the control, on a 320 x 240 LCD
//   std::shared_ptr<PadControl> Fresh()   another control of the same kind
//   void Sign()                           opens the tablet and signs as a signer would
//   bool Display(x, y), Background(x, y)  whether an LCD pixel is set in that memory
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "automation/Dispatch.h"
#include "helpers/ErrorOf.h"
#include "platform/PadControl.h"

namespace plumeta::contract {

template <class Side>
class PadControlContract : public ::testing::Test {
 protected:
  Side side;
};

TYPED_TEST_SUITE_P(PadControlContract);

TYPED_TEST_P(PadControlContract, TheTabletOpensOnlyWhileAPadIsAttached) {
  PadControl& pad = this->side.Control();
  EXPECT_TRUE(pad.IsPadConnected());
  EXPECT_EQ(pad.TabletState(), 0);
  pad.SetTabletState(1);
  EXPECT_EQ(pad.TabletState(), 1);
  pad.SetTabletState(0);
  EXPECT_EQ(pad.TabletState(), 0);

  TypeParam unplugged(false);
  EXPECT_FALSE(unplugged.Control().IsPadConnected());
  unplugged.Control().SetTabletState(1);
  EXPECT_EQ(unplugged.Control().TabletState(), 0);
}

TYPED_TEST_P(PadControlContract, PenDataLoadsIntoAnotherControlAndClearsAway) {
  this->side.Sign();
  PadControl& pad = this->side.Control();
  const String text = pad.SigString();
  ASSERT_FALSE(text.empty());
  EXPECT_GT(pad.numberOfTabletPoints(), 0);
  auto other = this->side.Fresh();
  other->SetSigString(text);
  EXPECT_EQ(other->SigString(), text);
  pad.ClearTablet();
  EXPECT_EQ(pad.numberOfTabletPoints(), 0);
  EXPECT_EQ(pad.SigString(), u"");
}

TYPED_TEST_P(PadControlContract, TextsAreMeasuredInTheCurrentFont) {
  PadControl& pad = this->side.Control();
  auto size = [&](const String& text) {
    const auto packed = static_cast<std::uint32_t>(pad.GetLCDStringSize(text));
    return std::pair<std::uint32_t, std::uint32_t>{packed & 0xFFFF, packed >> 16};
  };
  pad.LCDSetFont(19, 0, 0, 0, 0, 0, u"Arial");
  EXPECT_EQ(size(u"").first, 0u);
  EXPECT_GT(size(u"W").first, 0u);
  EXPECT_GT(size(u"WW").first, size(u"W").first);
  const std::uint32_t small = size(u"W").second;
  EXPECT_GT(small, 0u);
  pad.LCDSetFont(28, 0, 0, 0, 0, 0, u"Arial");
  EXPECT_GT(size(u"W").second, small);
}

TYPED_TEST_P(PadControlContract, TheLcdMemoriesFollowWritesAndRefreshes) {
  PadControl& pad = this->side.Control();
  auto& side = this->side;
  EXPECT_EQ(pad.LcdSize(), (240 << 16) | 320);
  // A block in background memory shows only after a refresh copies it.
  pad.LCDWriteFile(1, 1, 10, 10, 20, 20, 0, u"");
  EXPECT_TRUE(side.Background(15, 15));
  EXPECT_FALSE(side.Display(15, 15));
  pad.LcdRefresh(3, 0, 0, 320, 240);
  EXPECT_TRUE(side.Display(15, 15));
  EXPECT_TRUE(side.Display(29, 29));
  EXPECT_FALSE(side.Display(30, 30));
  // Writes to the display and refreshes that clear or complement it.
  pad.LCDWriteFile(0, 0, 10, 10, 5, 5, 0, u"");
  EXPECT_FALSE(side.Display(12, 12));
  EXPECT_TRUE(side.Display(15, 15));
  EXPECT_TRUE(side.Background(12, 12));
  pad.LcdRefresh(1, 0, 0, 40, 40);
  EXPECT_TRUE(side.Display(12, 12));
  EXPECT_FALSE(side.Display(15, 15));
  pad.LcdRefresh(0, 0, 0, 320, 240);
  EXPECT_FALSE(side.Display(12, 12));
  // Rectangles are clipped to the LCD.
  pad.LCDWriteFile(1, 1, 310, 230, 100, 100, 0, u"");
  EXPECT_TRUE(side.Background(319, 239));
  EXPECT_FALSE(side.Background(309, 229));
  // A text goes into the memory it is written to.
  pad.LCDSetFont(19, 0, 0, 0, 0, 0, u"Arial");
  pad.LcdWriteText(1, 3, 100, 100, 0, 0, 0, u"WWW");
  const auto packed = static_cast<std::uint32_t>(pad.GetLCDStringSize(u"WWW"));
  bool drawn = false;
  for (std::uint32_t y = 0; y < (packed >> 16) && !drawn; ++y)
    for (std::uint32_t x = 0; x < (packed & 0xFFFF) && !drawn; ++x) drawn = side.Background(100 + x, 100 + y);
  EXPECT_TRUE(drawn);
  EXPECT_FALSE(side.Display(110, 110));
  // ClearLCD clears both memories.
  pad.ClearLCD();
  EXPECT_FALSE(side.Background(15, 15));
  EXPECT_FALSE(side.Background(319, 239));
  EXPECT_FALSE(side.Display(15, 15));
}

TYPED_TEST_P(PadControlContract, UnknownMembersFailWith438AndMissingObjectsWith91) {
  PadControl& pad = this->side.Control();
  std::vector<Variant> none;
  auto number = [](auto&& call) { return testing_support::ErrorOf(call); };
  EXPECT_EQ(number([&] { pad.InvokeByName(u"NoSuchMember", InvokeKind::Method, none); }), 438);
  EXPECT_EQ(number([&] { pad.InvokeById(9999, InvokeKind::PropertyGet, none); }), 438);
  EXPECT_EQ(number([&] { pad.InvokeByName(u"TabletState", InvokeKind::PropertyGet, none); }), 0);
  ObjectRef held = this->side.Fresh();
  EXPECT_EQ(number([&] { CallByName(held, u"ClearTablet"); }), 0);
  held.reset();
  EXPECT_EQ(number([&] { CallByName(held, u"ClearTablet"); }), 91);
}

REGISTER_TYPED_TEST_SUITE_P(PadControlContract, TheTabletOpensOnlyWhileAPadIsAttached,
                            PenDataLoadsIntoAnotherControlAndClearsAway, TextsAreMeasuredInTheCurrentFont,
                            TheLcdMemoriesFollowWritesAndRefreshes,
                            UnknownMembersFailWith438AndMissingObjectsWith91);

}  // namespace plumeta::contract
