#include <gtest/gtest.h>

#include "fakes/FakePadControl.h"

namespace plumeta {
namespace {

std::vector<Variant> Args(std::initializer_list<Variant> a) { return a; }

TEST(PadControlDispatch, NamesAndIdsReachTheSameMembers) {
  fakes::FakePadControl pad;
  auto a = Args({std::int16_t{1}});
  pad.InvokeById(pad::kTabletState, InvokeKind::PropertyPut, a);
  auto b = Args({std::int16_t{12}, std::int32_t{0}, std::int32_t{0}, std::int16_t{0}, std::int16_t{0},
                 std::int16_t{0}, String(u"Arial")});
  pad.InvokeByName(u"lcdsetfont", InvokeKind::Method, b);
  auto c = Args({std::int16_t{1}});
  pad.InvokeById(pad::kUnnamed109, InvokeKind::Method, c);
  auto none = Args({});
  EXPECT_EQ(CLng(pad.InvokeByName(u"TabletState", InvokeKind::PropertyGet, none)), 1);
  EXPECT_EQ(pad.Calls(),
            (std::vector<std::string>{"TabletState=1", "LCDSetFont(12,0,0,0,0,0,\"Arial\")", "#109(1)"}));
}

TEST(PadControlDispatch, UnknownMembersAndBadArgumentsFail) {
  fakes::FakePadControl pad;
  auto none = Args({});
  try {
    pad.InvokeByName(u"NoSuchThing", InvokeKind::Method, none);
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 438);
  }
  auto text = Args({String(u"x")});
  try {
    pad.InvokeById(pad::kTabletState, InvokeKind::PropertyPut, text);
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
  ObjectRef nothing;
  try {
    CallByName(nothing, u"ClearTablet");
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 91);
  }
}

TEST(PadControlDispatch, TheFakeFailsAMemberOnRequest) {
  fakes::FakePadControl pad;
  pad.Fail("KeyPadClearHotSpotList", 5);
  auto none = Args({});
  EXPECT_THROW(pad.InvokeById(pad::kKeyPadClearHotSpotList, InvokeKind::Method, none), AutomationError);
  EXPECT_EQ(pad.Calls(), std::vector<std::string>{"KeyPadClearHotSpotList()"});
}

}  // namespace
}  // namespace plumeta
