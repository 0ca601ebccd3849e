#include "platform/PadControl.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"

namespace plumeta {

void PadControl::NoSuchMember() { Raise(err::kNoSuchMember); }

// Every member a control does not override is missing: a default body for
// each typed member of PLUMETA_PAD_CONTROL (platform/PadControlMembers.h).
#define PLUMETA_PAD_DEFAULT_Property(Cpp, T)                 \
  PLUMETA_MT_RESULT(T) PadControl::Cpp() { NoSuchMember(); } \
  void PadControl::Set##Cpp(PLUMETA_MT_IN_##T) { NoSuchMember(); }
#define PLUMETA_PAD_DEFAULT_PropertyGet(Cpp, T) \
  PLUMETA_MT_RESULT(T) PadControl::Cpp() { NoSuchMember(); }
#define PLUMETA_PAD_DEFAULT_Method(Cpp, T, ...) \
  PLUMETA_MT_RESULT(T)                          \
  PadControl::Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_MT_CPP_TYPE, PLUMETA_MT_COMMA, __VA_ARGS__)) { NoSuchMember(); }
#define PLUMETA_PAD_DEFAULT_MethodById PLUMETA_PAD_DEFAULT_Method
#define PLUMETA_PAD_DEFAULT_NAMED(Kind, Name, Cpp, T, ...) \
  PLUMETA_PAD_DEFAULT_##Kind(Cpp, T __VA_OPT__(, ) __VA_ARGS__)
#define PLUMETA_PAD_DEFAULT_ID(dispid, IdName, Kind, Name, Cpp, T, ...) \
  PLUMETA_PAD_DEFAULT_NAMED(Kind, Name, Cpp, T __VA_OPT__(, ) __VA_ARGS__)
PLUMETA_PAD_CONTROL(PLUMETA_PAD_DEFAULT_ID, PLUMETA_PAD_DEFAULT_NAMED, PLUMETA_PAD_SKIP, PLUMETA_PAD_SKIP)
Variant PadControl::GetUnnamed(DispId) { NoSuchMember(); }
void PadControl::PutUnnamed(DispId, const Variant&) { NoSuchMember(); }
Variant PadControl::CallUnnamed(DispId, std::vector<Variant>&) { NoSuchMember(); }

namespace {

using Args = std::vector<Variant>;

// One member: its name, its dispatch id (-1 when it is reached by name only)
// and what a get, a put and a call do. A missing action means the member
// cannot be used that way (error 438).
struct Member {
  const char16_t* name;
  DispId id;
  Variant (*get)(PadControl&);
  void (*put)(PadControl&, const Variant&);
  Variant (*call)(PadControl&, Args&);
};

// Returns argument i, or raises 449-like error 5 when it is missing.
const Variant& Arg(Args& a, std::size_t i) {
  if (i >= a.size()) Raise(err::kInvalidProcedureCall);
  return a[i];
}
std::int32_t L(Args& a, std::size_t i) { return CLng(Arg(a, i)); }
String S(Args& a, std::size_t i) { return CStr(Arg(a, i)); }
// Arguments first .. first + count - 1 as Longs.
std::vector<std::int32_t> Longs(Args& a, std::size_t first, std::size_t count) {
  std::vector<std::int32_t> v;
  for (std::size_t i = first; i < first + count; ++i) v.push_back(L(a, i));
  return v;
}
// What a call gives: its result, or Empty for a member without one.
template <class Call>
Variant Returned(Call call) {
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    return Empty{};
  } else {
    return call();
  }
}

// Reads argument i as the automation type of a parameter.
#define PLUMETA_PAD_ARG_Long(a, i) L(a, i)
#define PLUMETA_PAD_ARG_Double(a, i) CDbl(Arg(a, i))
#define PLUMETA_PAD_ARG_Boolean(a, i) CBool(Arg(a, i))
#define PLUMETA_PAD_ARG_String(a, i) S(a, i)
#define PLUMETA_PAD_ARG_SevenLongs(a, i) Longs(a, i, 7)
#define PLUMETA_PAD_ARG(i, T, n, P) PLUMETA_PAD_ARG_##T(a, i)
// Converts a property's new value.
#define PLUMETA_PAD_VALUE_Long(v) CLng(v)
#define PLUMETA_PAD_VALUE_Double(v) CDbl(v)
#define PLUMETA_PAD_VALUE_Boolean(v) CBool(v)
#define PLUMETA_PAD_VALUE_String(v) CStr(v)

#define PLUMETA_PAD_GET(Cpp) [](PadControl& c) -> Variant { return c.Cpp(); }
#define PLUMETA_PAD_PUT(Cpp, T) [](PadControl& c, const Variant& v) { c.Set##Cpp(PLUMETA_PAD_VALUE_##T(v)); }
#define PLUMETA_PAD_CALL(Cpp, ...)                                                                           \
  [](PadControl& c, Args& a) -> Variant {                                                                    \
    (void)a;                                                                                                 \
    return Returned(                                                                                         \
        [&] { return c.Cpp(PLUMETA_MT_FOR_EACH_INDEXED(PLUMETA_PAD_ARG, PLUMETA_MT_COMMA, __VA_ARGS__)); }); \
  }
#define PLUMETA_PAD_ACTIONS_Property(Cpp, T) PLUMETA_PAD_GET(Cpp), PLUMETA_PAD_PUT(Cpp, T), nullptr
#define PLUMETA_PAD_ACTIONS_PropertyGet(Cpp, T) PLUMETA_PAD_GET(Cpp), nullptr, nullptr
#define PLUMETA_PAD_ACTIONS_Method(Cpp, T, ...) nullptr, nullptr, PLUMETA_PAD_CALL(Cpp, __VA_ARGS__)
#define PLUMETA_PAD_ACTIONS_MethodById PLUMETA_PAD_ACTIONS_Method
#define PLUMETA_PAD_DISPATCH_ID(dispid, IdName, Kind, Name, Cpp, T, ...) \
  Member{u"" #Name, dispid, PLUMETA_PAD_ACTIONS_##Kind(Cpp, T __VA_OPT__(, ) __VA_ARGS__)},
#define PLUMETA_PAD_DISPATCH_NAMED(Kind, Name, Cpp, T, ...) \
  PLUMETA_PAD_DISPATCH_ID(-1, _, Kind, Name, Cpp, T __VA_OPT__(, ) __VA_ARGS__)

// The named members: a row of PLUMETA_PAD_CONTROL each, its get, put and call
// made from the row's kind, C++ name and types.
const Member kDispatch[] = {PLUMETA_PAD_CONTROL(PLUMETA_PAD_DISPATCH_ID, PLUMETA_PAD_DISPATCH_NAMED,
                                                PLUMETA_PAD_SKIP, PLUMETA_PAD_SKIP)};

char16_t UpperAscii(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Orders names as their upper-case forms do.
bool NameBefore(StringView a, StringView b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return UpperAscii(x) < UpperAscii(y); });
}

// The named members in that order; of names equal but for case, the first in kDispatch first.
const std::vector<const Member*>& MembersByName() {
  static const std::vector<const Member*> members = [] {
    std::vector<const Member*> sorted;
    for (const auto& m : kDispatch) sorted.push_back(&m);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Member* a, const Member* b) { return NameBefore(a->name, b->name); });
    return sorted;
  }();
  return members;
}

// The first member of kDispatch whose name equals `name` but for the case of ASCII letters.
const Member* ByName(StringView name) {
  const auto& members = MembersByName();
  const auto found = std::lower_bound(members.begin(), members.end(), name,
                                      [](const Member* m, StringView n) { return NameBefore(m->name, n); });
  return found != members.end() && EqualsIgnoreCase((*found)->name, name) ? *found : nullptr;
}

const Member* ById(DispId id) {
  for (const auto& m : kDispatch) {
    if (m.id == id) return &m;
  }
  return nullptr;
}

bool IsUnnamed(DispId id) {
  for (const DispId unnamed : pad::kUnnamedIds) {
    if (unnamed == id) return true;
  }
  return false;
}

Variant Invoke(const Member* m, PadControl& c, InvokeKind kind, Args& args) {
  if (m == nullptr) Raise(err::kNoSuchMember);
  switch (kind) {
    case InvokeKind::PropertyGet:
      // A method without arguments may be read like a property, as automation allows.
      if (m->get) return m->get(c);
      if (m->call) return m->call(c, args);
      break;
    case InvokeKind::PropertyPut:
      if (m->put) {
        m->put(c, Arg(args, args.empty() ? 0 : args.size() - 1));
        return Empty{};
      }
      break;
    case InvokeKind::Method:
      if (m->call) return m->call(c, args);
      if (m->get && args.empty()) return m->get(c);
      break;
  }
  Raise(err::kNoSuchMember);
}

}  // namespace

Variant PadControl::InvokeByName(StringView name, InvokeKind kind, std::vector<Variant>& args) {
  return Invoke(ByName(name), *this, kind, args);
}

Variant PadControl::InvokeById(DispId id, InvokeKind kind, std::vector<Variant>& args) {
  if (IsUnnamed(id)) {
    switch (kind) {
      case InvokeKind::PropertyGet:
        return args.empty() ? GetUnnamed(id) : CallUnnamed(id, args);
      case InvokeKind::PropertyPut:
        PutUnnamed(id, Arg(args, args.size() - 1));
        return Empty{};
      case InvokeKind::Method:
        return CallUnnamed(id, args);
    }
  }
  return Invoke(ById(id), *this, kind, args);
}

}  // namespace plumeta
