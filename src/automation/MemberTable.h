#pragma once

// The vocabulary of the member tables: an interface's members are listed once,
// as rows of an X-macro, and every piece that needs the list (the C++
// declarations and their default bodies, the dispatch, the recording fakes,
// the bus tables and introspection, the hosts' proxies, the type library's
// IDL) expands the same rows. A new member is one row.
//
// A row names its parameters as `(Type, name, Pass)` triples, where Type is
// one of the automation types below and Pass is `In` or `ByRef`. The helpers
// here turn such a list into C++ parameter lists, argument lists and
// constexpr descriptions.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "automation/ByteArray.h"
#include "automation/Text.h"
#include "automation/Variant.h"

namespace plumeta::members {

// The automation types the tables use. SevenLongs is seven Longs passed as
// seven arguments, which the C++ member takes as one list (the pad control's
// SetLcdGeometry).
enum class Type : std::uint8_t {
  Void,
  Boolean,
  Long,
  Single,
  Double,
  String,
  Variant,
  Object,
  Bytes,
  SevenLongs
};

// How a parameter passes.
enum class Pass : std::uint8_t { In, ByRef };

// What kind of member a row is.
enum class Kind : std::uint8_t { Method, PropertyGet, PropertyPut };

// One parameter of a member.
struct Param {
  Type type;
  std::string_view name;
  Pass pass;
};

}  // namespace plumeta::members

// --- Applying a macro to each parameter triple (at most 8 parameters).
#define PLUMETA_MT_EXPAND(x) x
#define PLUMETA_MT_FIRST(a, ...) a
#define PLUMETA_MT_EACH_0(F, SEP)
#define PLUMETA_MT_EACH_1(F, SEP, p) F p
#define PLUMETA_MT_EACH_2(F, SEP, p, ...) F p SEP() PLUMETA_MT_EACH_1(F, SEP, __VA_ARGS__)
#define PLUMETA_MT_EACH_3(F, SEP, p, ...) F p SEP() PLUMETA_MT_EACH_2(F, SEP, __VA_ARGS__)
#define PLUMETA_MT_EACH_4(F, SEP, p, ...) F p SEP() PLUMETA_MT_EACH_3(F, SEP, __VA_ARGS__)
#define PLUMETA_MT_EACH_5(F, SEP, p, ...) F p SEP() PLUMETA_MT_EACH_4(F, SEP, __VA_ARGS__)
#define PLUMETA_MT_EACH_6(F, SEP, p, ...) F p SEP() PLUMETA_MT_EACH_5(F, SEP, __VA_ARGS__)
#define PLUMETA_MT_EACH_7(F, SEP, p, ...) F p SEP() PLUMETA_MT_EACH_6(F, SEP, __VA_ARGS__)
#define PLUMETA_MT_EACH_8(F, SEP, p, ...) F p SEP() PLUMETA_MT_EACH_7(F, SEP, __VA_ARGS__)
#define PLUMETA_MT_PICK(_0, _1, _2, _3, _4, _5, _6, _7, _8, NAME, ...) NAME
// PLUMETA_MT_FOR_EACH(F, SEP, params...) expands to `F(Type, name, Pass)` for
// each triple, with SEP() between two of them (PLUMETA_MT_COMMA or
// PLUMETA_MT_NOTHING). An empty list expands to nothing.
#define PLUMETA_MT_FOR_EACH(F, SEP, ...)                                                                 \
  PLUMETA_MT_PICK(_ __VA_OPT__(, ) __VA_ARGS__, PLUMETA_MT_EACH_8, PLUMETA_MT_EACH_7, PLUMETA_MT_EACH_6, \
                  PLUMETA_MT_EACH_5, PLUMETA_MT_EACH_4, PLUMETA_MT_EACH_3, PLUMETA_MT_EACH_2,            \
                  PLUMETA_MT_EACH_1, PLUMETA_MT_EACH_0)                                                  \
  (F, SEP __VA_OPT__(, ) __VA_ARGS__)
#define PLUMETA_MT_COMMA() ,
#define PLUMETA_MT_NOTHING()

// PLUMETA_MT_FOR_EACH_INDEXED(F, SEP, params...) expands to `F(i, Type, name,
// Pass)` for each triple, i being the parameter's 0-based position as an
// expression (`0`, `0 + 1`, ...).
#define PLUMETA_MT_CALL(F, ...) F(__VA_ARGS__)
#define PLUMETA_MT_UNPACK(...) __VA_ARGS__
#define PLUMETA_MT_IEACH_0(F, SEP, i)
#define PLUMETA_MT_IEACH_1(F, SEP, i, p) PLUMETA_MT_CALL(F, i, PLUMETA_MT_UNPACK p)
#define PLUMETA_MT_IEACH_2(F, SEP, i, p, ...) \
  PLUMETA_MT_CALL(F, i, PLUMETA_MT_UNPACK p) SEP() PLUMETA_MT_IEACH_1(F, SEP, i + 1, __VA_ARGS__)
#define PLUMETA_MT_IEACH_3(F, SEP, i, p, ...) \
  PLUMETA_MT_CALL(F, i, PLUMETA_MT_UNPACK p) SEP() PLUMETA_MT_IEACH_2(F, SEP, i + 1, __VA_ARGS__)
#define PLUMETA_MT_IEACH_4(F, SEP, i, p, ...) \
  PLUMETA_MT_CALL(F, i, PLUMETA_MT_UNPACK p) SEP() PLUMETA_MT_IEACH_3(F, SEP, i + 1, __VA_ARGS__)
#define PLUMETA_MT_IEACH_5(F, SEP, i, p, ...) \
  PLUMETA_MT_CALL(F, i, PLUMETA_MT_UNPACK p) SEP() PLUMETA_MT_IEACH_4(F, SEP, i + 1, __VA_ARGS__)
#define PLUMETA_MT_IEACH_6(F, SEP, i, p, ...) \
  PLUMETA_MT_CALL(F, i, PLUMETA_MT_UNPACK p) SEP() PLUMETA_MT_IEACH_5(F, SEP, i + 1, __VA_ARGS__)
#define PLUMETA_MT_IEACH_7(F, SEP, i, p, ...) \
  PLUMETA_MT_CALL(F, i, PLUMETA_MT_UNPACK p) SEP() PLUMETA_MT_IEACH_6(F, SEP, i + 1, __VA_ARGS__)
#define PLUMETA_MT_IEACH_8(F, SEP, i, p, ...) \
  PLUMETA_MT_CALL(F, i, PLUMETA_MT_UNPACK p) SEP() PLUMETA_MT_IEACH_7(F, SEP, i + 1, __VA_ARGS__)
#define PLUMETA_MT_FOR_EACH_INDEXED(F, SEP, ...)                                                            \
  PLUMETA_MT_PICK(_ __VA_OPT__(, ) __VA_ARGS__, PLUMETA_MT_IEACH_8, PLUMETA_MT_IEACH_7, PLUMETA_MT_IEACH_6, \
                  PLUMETA_MT_IEACH_5, PLUMETA_MT_IEACH_4, PLUMETA_MT_IEACH_3, PLUMETA_MT_IEACH_2,           \
                  PLUMETA_MT_IEACH_1, PLUMETA_MT_IEACH_0)                                                   \
  (F, SEP, 0 __VA_OPT__(, ) __VA_ARGS__)

// --- C++ forms of the automation types.
// The C++ type of a result.
#define PLUMETA_MT_RESULT_Void void
#define PLUMETA_MT_RESULT_Boolean bool
#define PLUMETA_MT_RESULT_Long std::int32_t
#define PLUMETA_MT_RESULT_Single float
#define PLUMETA_MT_RESULT_Double double
#define PLUMETA_MT_RESULT_String ::plumeta::String
#define PLUMETA_MT_RESULT_Variant ::plumeta::Variant
#define PLUMETA_MT_RESULT_Bytes ::plumeta::ByteArray
#define PLUMETA_MT_RESULT(T) PLUMETA_MT_RESULT_##T
// The C++ type that holds a parameter's value (a local copy of an argument).
// Object parameters take the type that the table's own header gives
// PLUMETA_MT_VALUE_Object.
#define PLUMETA_MT_VALUE_Boolean bool
#define PLUMETA_MT_VALUE_Long std::int32_t
#define PLUMETA_MT_VALUE_Single float
#define PLUMETA_MT_VALUE_Double double
#define PLUMETA_MT_VALUE_String ::plumeta::String
#define PLUMETA_MT_VALUE_Variant ::plumeta::Variant
#define PLUMETA_MT_VALUE_Bytes ::plumeta::ByteArray
#define PLUMETA_MT_VALUE_SevenLongs std::vector<std::int32_t>
#define PLUMETA_MT_VALUE(T) PLUMETA_MT_VALUE_##T
// The C++ type of a parameter passed by value / by reference.
#define PLUMETA_MT_IN_Boolean bool
#define PLUMETA_MT_IN_Long std::int32_t
#define PLUMETA_MT_IN_Single float
#define PLUMETA_MT_IN_Double double
#define PLUMETA_MT_IN_String const ::plumeta::String&
#define PLUMETA_MT_IN_Variant const ::plumeta::Variant&
#define PLUMETA_MT_IN_Bytes const ::plumeta::ByteArray&
#define PLUMETA_MT_IN_SevenLongs const std::vector<std::int32_t>&
#define PLUMETA_MT_BYREF_Boolean bool&
#define PLUMETA_MT_BYREF_Long std::int32_t&
#define PLUMETA_MT_BYREF_Single float&
#define PLUMETA_MT_BYREF_Double double&
#define PLUMETA_MT_BYREF_String ::plumeta::String&
#define PLUMETA_MT_BYREF_Variant ::plumeta::Variant&
#define PLUMETA_MT_PASS_In(T) PLUMETA_MT_IN_##T
#define PLUMETA_MT_PASS_ByRef(T) PLUMETA_MT_BYREF_##T
// `Type name` as a C++ parameter. Object parameters take the type that the
// table's own header gives PLUMETA_MT_IN_Object.
#define PLUMETA_MT_CPP_PARAM(T, n, P) PLUMETA_MT_PASS_##P(T) n
// `Type` alone, for a definition that leaves the parameter unnamed.
#define PLUMETA_MT_CPP_TYPE(T, n, P) PLUMETA_MT_PASS_##P(T)
// `name` as a C++ argument.
#define PLUMETA_MT_CPP_ARG(T, n, P) n
// A constexpr Param.
#define PLUMETA_MT_DESCRIBE_PARAM(T, n, P) \
  ::plumeta::members::Param { ::plumeta::members::Type::T, #n, ::plumeta::members::Pass::P }
// The number of parameters.
#define PLUMETA_MT_ONE(T, n, P) +1
#define PLUMETA_MT_COUNT(...) (0 PLUMETA_MT_FOR_EACH(PLUMETA_MT_ONE, PLUMETA_MT_NOTHING, __VA_ARGS__))

namespace plumeta::members {

// One member of an interface, as the rows describe it.
struct Member {
  int slot;  // 1-based, after the seven of IDispatch
  std::int32_t dispid;
  Kind kind;
  std::string_view name;
  std::string_view cpp_name;
  Type result;
  std::array<Param, 8> params;
  int param_count;
};

#define PLUMETA_MT_DESCRIBE_MEMBER(slot, dispid, kind, Name, Cpp, Result, ...)         \
  ::plumeta::members::Member{                                                          \
      slot,                                                                            \
      static_cast<std::int32_t>(dispid),                                               \
      ::plumeta::members::Kind::kind,                                                  \
      #Name,                                                                           \
      #Cpp,                                                                            \
      ::plumeta::members::Type::Result,                                                \
      {PLUMETA_MT_FOR_EACH(PLUMETA_MT_DESCRIBE_PARAM, PLUMETA_MT_COMMA, __VA_ARGS__)}, \
      PLUMETA_MT_COUNT(__VA_ARGS__)},

}  // namespace plumeta::members
