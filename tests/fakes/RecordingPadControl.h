#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "platform/PadControl.h"

namespace plumeta::fakes {

// A pad control that records every call of every member in order, made from
// the rows of PLUMETA_PAD_CONTROL (platform/PadControlMembers.h). Calls are
// recorded as readable texts:
//   method calls   LCDSetFont(12,0,0,0,0,0,"Arial")   (the row's name, each
//                  argument: a number, a quoted text, True/False)
//   MethodById     #103(0,3,10,20,0,0,0,"Sign here")
//   property puts  TabletState=1
//   property gets  TabletState?      (only in AllCalls())
// Unnamed dispatch ids appear as #109(1), #25=True and #3?.
//
// It keeps what is written to a property and answers its reads with it (0,
// False or the empty text before the first write); methods answer 0, False,
// an empty text or no bytes. FakePadControl builds the pad's behaviour on top.
class RecordingPadControl : public PadControl {
 public:
  std::map<DispId, Variant> unnamed;  // values of the unnamed properties

  // Makes the member fail with the error number (by name as recorded, e.g.
  // "LCDSetFont", "TabletState", or "#109"); number 0 makes it succeed again.
  void Fail(const std::string& member, std::int32_t number) {
    if (number == 0)
      failures_.erase(member);
    else
      failures_[member] = number;
  }

  // The recorded calls without property gets.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& c : all_) {
      if (c.empty() || c.back() != '?') out.push_back(c);
    }
    return out;
  }
  // Every recorded call, property gets included.
  const std::vector<std::string>& AllCalls() const { return all_; }
  void ClearCalls() { all_.clear(); }
  // Told of every call as it is recorded (property gets included), when set.
  std::function<void(const std::string&)> on_call;

  // The current value of a property as the fake holds it.
  std::int32_t Int(const std::string& name) const {
    auto i = ints_.find(name);
    return i == ints_.end() ? 0 : i->second;
  }
  String Str(const std::string& name) const {
    auto i = strs_.find(name);
    return i == strs_.end() ? String() : i->second;
  }

  // The typed members: each records its call, then answers from what the
  // properties hold (properties) or with an empty result (methods).
#define PLUMETA_FAKE_PAD_Property(Text, Cpp, T)                                    \
  PLUMETA_MT_RESULT(T) Cpp() override { return Read<PLUMETA_MT_RESULT(T)>(Text); } \
  void Set##Cpp(PLUMETA_MT_IN_##T v) override { Write(Text, v); }
#define PLUMETA_FAKE_PAD_PropertyGet(Text, Cpp, T) \
  PLUMETA_MT_RESULT(T) Cpp() override { return Read<PLUMETA_MT_RESULT(T)>(Text); }
#define PLUMETA_FAKE_PAD_Method(Text, Cpp, T, ...)                                                      \
  PLUMETA_MT_RESULT(T)                                                                                  \
  Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_MT_CPP_PARAM, PLUMETA_MT_COMMA, __VA_ARGS__)) override {              \
    Record(CallText(Text, {PLUMETA_MT_FOR_EACH(PLUMETA_FAKE_PAD_ARG, PLUMETA_MT_COMMA, __VA_ARGS__)})); \
    return Nothing<PLUMETA_MT_RESULT(T)>();                                                             \
  }
#define PLUMETA_FAKE_PAD_MethodById PLUMETA_FAKE_PAD_Method
#define PLUMETA_FAKE_PAD_ARG(T, n, P) Format(n)
// A MethodById is recorded as "#<dispid>", every other member by its name.
#define PLUMETA_FAKE_PAD_TEXT_Property(dispid, Name) #Name
#define PLUMETA_FAKE_PAD_TEXT_PropertyGet(dispid, Name) #Name
#define PLUMETA_FAKE_PAD_TEXT_Method(dispid, Name) #Name
#define PLUMETA_FAKE_PAD_TEXT_MethodById(dispid, Name) "#" #dispid
#define PLUMETA_FAKE_PAD_ID(dispid, IdName, Kind, Name, Cpp, T, ...) \
  PLUMETA_FAKE_PAD_##Kind(PLUMETA_FAKE_PAD_TEXT_##Kind(dispid, Name), Cpp, T __VA_OPT__(, ) __VA_ARGS__)
#define PLUMETA_FAKE_PAD_NAMED(Kind, Name, Cpp, T, ...) \
  PLUMETA_FAKE_PAD_ID(-1, _, Kind, Name, Cpp, T __VA_OPT__(, ) __VA_ARGS__)
  PLUMETA_PAD_CONTROL(PLUMETA_FAKE_PAD_ID, PLUMETA_FAKE_PAD_NAMED, PLUMETA_PAD_SKIP, PLUMETA_PAD_SKIP)
#undef PLUMETA_FAKE_PAD_ID
#undef PLUMETA_FAKE_PAD_NAMED
#undef PLUMETA_FAKE_PAD_Property
#undef PLUMETA_FAKE_PAD_PropertyGet
#undef PLUMETA_FAKE_PAD_Method
#undef PLUMETA_FAKE_PAD_MethodById
#undef PLUMETA_FAKE_PAD_ARG
#undef PLUMETA_FAKE_PAD_TEXT_Property
#undef PLUMETA_FAKE_PAD_TEXT_PropertyGet
#undef PLUMETA_FAKE_PAD_TEXT_Method
#undef PLUMETA_FAKE_PAD_TEXT_MethodById

  Variant GetUnnamed(DispId id) override {
    Record("#" + std::to_string(id) + "?");
    auto v = unnamed.find(id);
    return v == unnamed.end() ? Variant(std::int32_t{0}) : v->second;
  }
  void PutUnnamed(DispId id, const Variant& value) override {
    Record("#" + std::to_string(id) + "=" + Text(value));
    unnamed[id] = value;
  }
  Variant CallUnnamed(DispId id, std::vector<Variant>& args) override {
    std::string s = "#" + std::to_string(id) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + Text(args[i]);
    Record(s + ")");
    return Empty{};
  }

 protected:
  // Records a call, then raises the member's error when the test asked for one.
  void Record(const std::string& call) {
    all_.push_back(call);
    if (on_call) on_call(call);
    std::string member = call.substr(0, call.find_first_of("(=?"));
    auto f = failures_.find(member);
    if (f != failures_.end()) Raise(f->second);
  }
  // Changes what a property holds, without recording.
  void Keep(const std::string& name, std::int32_t v) { ints_[name] = v; }
  void Forget(const std::string& name) { strs_.erase(name); }

  // How an argument or a new value appears in a recorded call.
  static std::string Format(std::int32_t v) { return std::to_string(v); }
  static std::string Format(bool v) { return v ? "True" : "False"; }
  static std::string Format(double v) { return ToUtf8(CStr(Variant(v))); }
  static std::string Format(const String& s) { return "\"" + ToUtf8(s) + "\""; }
  static std::string Format(const std::vector<std::int32_t>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
  }
  static std::string Text(const Variant& v) {
    if (const auto* s = std::get_if<String>(&v)) return Format(*s);
    if (std::holds_alternative<Empty>(v)) return "Empty";
    return ToUtf8(CStr(v));
  }
  static std::string CallText(const std::string& name, const std::vector<std::string>& args) {
    std::string s = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + args[i];
    return s + ")";
  }

 private:
  // A property read: records "Name?" and answers what the property holds.
  template <class R>
  R Read(const std::string& name) {
    Record(name + "?");
    if constexpr (std::is_same_v<R, String>) {
      return Str(name);
    } else if constexpr (std::is_same_v<R, bool>) {
      return Int(name) != 0;
    } else {
      return static_cast<R>(Int(name));
    }
  }
  // A property write: records "Name=value" and keeps the value (a number as a Long).
  template <class V>
  void Write(const std::string& name, const V& v) {
    Record(name + "=" + Format(v));
    if constexpr (std::is_same_v<V, String>) {
      strs_[name] = v;
    } else {
      ints_[name] = static_cast<std::int32_t>(v);
    }
  }
  // The result of a method that the fake does not answer.
  template <class R>
  static R Nothing() {
    if constexpr (!std::is_void_v<R>) return R{};
  }

  std::vector<std::string> all_;
  std::map<std::string, std::int32_t> failures_;
  std::map<std::string, std::int32_t> ints_;
  std::map<std::string, String> strs_;
};

}  // namespace plumeta::fakes
