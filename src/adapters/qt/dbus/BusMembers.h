#pragma once

// How the rows of the member tables (platform/HostInterfaceMembers.h,
// platform/SignatureHostMembers.h) appear on the bus. A member is a method
// named after the row's CppName ("Set" and the name for a property put, the
// name otherwise). Its in arguments are the row's parameters, named as in the
// row; its out arguments are the result ("result"), then each by-reference
// parameter, which comes back as the member may have changed it. A property
// put's value is never changed (it passes [in] in the type library too), so
// it does not come back.
//
// Types: Boolean "b", Long "i", Single and Double "d", String "s", Variant
// "v", Object "o" (an object path: the caller's callback object), Bytes "ay".

#include "automation/MemberTable.h"

// The signature of one automation type.
#define PLUMETA_BUS_SIG_Void ""
#define PLUMETA_BUS_SIG_Boolean "b"
#define PLUMETA_BUS_SIG_Long "i"
#define PLUMETA_BUS_SIG_Single "d"
#define PLUMETA_BUS_SIG_Double "d"
#define PLUMETA_BUS_SIG_String "s"
#define PLUMETA_BUS_SIG_Variant "v"
#define PLUMETA_BUS_SIG_Object "o"
#define PLUMETA_BUS_SIG_Bytes "ay"

// The name of the result among the out arguments.
#define PLUMETA_BUS_RESULT_NAME_Void ""
#define PLUMETA_BUS_RESULT_NAME_Boolean "result"
#define PLUMETA_BUS_RESULT_NAME_Long "result"
#define PLUMETA_BUS_RESULT_NAME_Single "result"
#define PLUMETA_BUS_RESULT_NAME_Double "result"
#define PLUMETA_BUS_RESULT_NAME_String "result"
#define PLUMETA_BUS_RESULT_NAME_Variant "result"
#define PLUMETA_BUS_RESULT_NAME_Bytes "result"

#define PLUMETA_BUS_TEXT_COMMA() ","
#define PLUMETA_BUS_ONE_SIG(T, n, P) PLUMETA_BUS_SIG_##T
#define PLUMETA_BUS_ONE_NAME(T, n, P) #n

// A row's in signature ("iii") and its argument names ("DataType,ImageXSize,ImageYSize").
#define PLUMETA_BUS_IN_SIGNATURE(...) \
  "" PLUMETA_MT_FOR_EACH(PLUMETA_BUS_ONE_SIG, PLUMETA_MT_NOTHING, __VA_ARGS__)
#define PLUMETA_BUS_IN_NAMES(...) \
  "" PLUMETA_MT_FOR_EACH(PLUMETA_BUS_ONE_NAME, PLUMETA_BUS_TEXT_COMMA, __VA_ARGS__)

// Whether a parameter comes back, by the row's kind and the parameter's pass
// mode: PLUMETA_BUS_BACK_<Kind>(F, Type, name, Pass) is F(Type, name) for a
// parameter that comes back, nothing otherwise.
#define PLUMETA_BUS_BACK_Method(F, T, n, P) PLUMETA_BUS_BACK_##P(F, T, n)
#define PLUMETA_BUS_BACK_PropertyGet(F, T, n, P) PLUMETA_BUS_BACK_##P(F, T, n)
#define PLUMETA_BUS_BACK_PropertyPut(F, T, n, P)
#define PLUMETA_BUS_BACK_In(F, T, n)
#define PLUMETA_BUS_BACK_ByRef(F, T, n) F(T, n)

#define PLUMETA_BUS_BACK_SIG(T, n) PLUMETA_BUS_SIG_##T
#define PLUMETA_BUS_BACK_NAME(T, n) "," #n
#define PLUMETA_BUS_OUT_SIG_Method(T, n, P) PLUMETA_BUS_BACK_Method(PLUMETA_BUS_BACK_SIG, T, n, P)
#define PLUMETA_BUS_OUT_SIG_PropertyGet(T, n, P) PLUMETA_BUS_BACK_PropertyGet(PLUMETA_BUS_BACK_SIG, T, n, P)
#define PLUMETA_BUS_OUT_SIG_PropertyPut(T, n, P)
#define PLUMETA_BUS_OUT_NAME_Method(T, n, P) PLUMETA_BUS_BACK_Method(PLUMETA_BUS_BACK_NAME, T, n, P)
#define PLUMETA_BUS_OUT_NAME_PropertyGet(T, n, P) PLUMETA_BUS_BACK_PropertyGet(PLUMETA_BUS_BACK_NAME, T, n, P)
#define PLUMETA_BUS_OUT_NAME_PropertyPut(T, n, P)

// A row's out signature ("si") and its argument names ("result,DataType").
#define PLUMETA_BUS_OUT_SIGNATURE(Kind, Result, ...) \
  PLUMETA_BUS_SIG_##Result "" PLUMETA_MT_FOR_EACH(PLUMETA_BUS_OUT_SIG_##Kind, PLUMETA_MT_NOTHING, __VA_ARGS__)
#define PLUMETA_BUS_OUT_NAMES(Kind, Result, ...) \
  PLUMETA_BUS_RESULT_NAME_##Result               \
      "" PLUMETA_MT_FOR_EACH(PLUMETA_BUS_OUT_NAME_##Kind, PLUMETA_MT_NOTHING, __VA_ARGS__)
