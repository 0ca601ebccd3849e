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

namespace plumeta {
namespace {

using members::Type;

// Arguments for a row's parameters and the text the recording fake shows for
// them: Longs 1, 2, ..., texts "t1", "t2", ..., Booleans True, Doubles 2.5.
struct Arguments {
  std::vector<Variant> values;
  std::string text;
};

Arguments ArgumentsFor(const pad::MemberInfo& m) {
  Arguments a;
  auto add = [&](Variant v, const std::string& shown) {
    a.values.push_back(std::move(v));
    a.text += (a.text.empty() ? "" : ",") + shown;
  };
  for (int i = 0; i < m.param_count; ++i) {
    const std::int32_t n = i + 1;
    switch (m.params[static_cast<std::size_t>(i)].type) {
      case Type::Long:
        add(n, std::to_string(n));
        break;
      case Type::String:
        add(u"t" + FromUtf8(std::to_string(n)), "\"t" + std::to_string(n) + "\"");
        break;
      case Type::Boolean:
        add(true, "True");
        break;
      case Type::Double:
        add(2.5, "2.5");
        break;
      case Type::SevenLongs:
        for (std::int32_t k = 1; k <= 7; ++k) add(k, std::to_string(k));
        break;
      default:
        ADD_FAILURE() << "no test argument for a parameter of " << m.name;
    }
  }
  return a;
}

// A new value for a property of the row's type, and how the fake shows it.
std::pair<Variant, std::string> ValueFor(const pad::MemberInfo& m) {
  switch (m.type) {
    case Type::Long:
      return {std::int32_t{7}, "7"};
    case Type::String:
      return {String(u"v"), "\"v\""};
    case Type::Boolean:
      return {true, "True"};
    case Type::Double:
      return {2.5, "2.5"};
    default:
      ADD_FAILURE() << "no test value for " << m.name;
      return {Empty{}, ""};
  }
}

std::int32_t ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const AutomationError& e) {
    return e.Number();
  }
  return 0;
}

// Every row of the pad control's table, reached by its name (in its own case
// and with the case of every letter turned) and by its id (when it has one), ends in its own typed member
// with its arguments in order, as the recording fake shows; a member that cannot be written (a read-only
// property, a method) refuses a put with 438.
TEST(PadControlDispatch, EveryRowOfTheTableIsReachedByNameAndById) {
  for (const pad::MemberInfo& m : pad::kMembers) {
    SCOPED_TRACE(std::string(m.name));
    const String name = FromUtf8(std::string(m.name));
    const std::string recorded =
        m.kind == pad::MemberKind::MethodById ? "#" + std::to_string(m.id) : std::string(m.name);
    using Route = std::function<Variant(Dispatch&, InvokeKind, std::vector<Variant>&)>;
    // The name as the table writes it, and with the case of every letter turned.
    String turned = name;
    for (char16_t& c : turned) {
      if (c >= u'a' && c <= u'z') {
        c = static_cast<char16_t>(c - u'a' + u'A');
      } else if (c >= u'A' && c <= u'Z') {
        c = static_cast<char16_t>(c - u'A' + u'a');
      }
    }
    std::vector<Route> routes = {[&](Dispatch& d, InvokeKind kind, std::vector<Variant>& args) {
                                   return d.InvokeByName(name, kind, args);
                                 },
                                 [&](Dispatch& d, InvokeKind kind, std::vector<Variant>& args) {
                                   return d.InvokeByName(turned, kind, args);
                                 }};
    if (m.id != -1) {
      routes.push_back([&](Dispatch& d, InvokeKind kind, std::vector<Variant>& args) {
        return d.InvokeById(m.id, kind, args);
      });
    }
    for (const Route& route : routes) {
      fakes::FakePadControl pad;
      std::vector<Variant> none;
      switch (m.kind) {
        case pad::MemberKind::Property: {
          auto [value, shown] = ValueFor(m);
          std::vector<Variant> args{value};
          route(pad, InvokeKind::PropertyPut, args);
          route(pad, InvokeKind::PropertyGet, none);
          EXPECT_EQ(pad.AllCalls(), (std::vector<std::string>{recorded + "=" + shown, recorded + "?"}));
          break;
        }
        case pad::MemberKind::PropertyGet: {
          route(pad, InvokeKind::PropertyGet, none);
          EXPECT_EQ(pad.AllCalls(), std::vector<std::string>{recorded + "?"});
          std::vector<Variant> args{std::int32_t{1}};
          EXPECT_EQ(ErrorOf([&] { route(pad, InvokeKind::PropertyPut, args); }), 438);
          break;
        }
        case pad::MemberKind::Method:
        case pad::MemberKind::MethodById: {
          Arguments a = ArgumentsFor(m);
          route(pad, InvokeKind::Method, a.values);
          EXPECT_EQ(pad.AllCalls(), std::vector<std::string>{recorded + "(" + a.text + ")"});
          std::vector<Variant> args{std::int32_t{1}};
          EXPECT_EQ(ErrorOf([&] { route(pad, InvokeKind::PropertyPut, args); }), 438);
          break;
        }
      }
    }
  }
}

// The ids without a fixed role reach the control's GetUnnamed, PutUnnamed and
// CallUnnamed; an id that is in no row is no member.
TEST(PadControlDispatch, EveryUnnamedIdIsReadWrittenAndCalled) {
  for (const DispId id : pad::kUnnamedIds) {
    SCOPED_TRACE(id);
    fakes::FakePadControl pad;
    const std::string shown = "#" + std::to_string(id);
    std::vector<Variant> value{true};
    pad.InvokeById(id, InvokeKind::PropertyPut, value);
    std::vector<Variant> none;
    EXPECT_EQ(pad.InvokeById(id, InvokeKind::PropertyGet, none), Variant(true));
    std::vector<Variant> one{std::int32_t{1}};
    pad.InvokeById(id, InvokeKind::Method, one);
    EXPECT_EQ(pad.AllCalls(), (std::vector<std::string>{shown + "=True", shown + "?", shown + "(1)"}));
  }
  fakes::FakePadControl pad;
  std::vector<Variant> none;
  EXPECT_EQ(ErrorOf([&] { pad.InvokeById(4, InvokeKind::Method, none); }), 438);
}

}  // namespace
}  // namespace plumeta
