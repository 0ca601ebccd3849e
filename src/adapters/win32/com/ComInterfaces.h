#pragma once

// The three interfaces of a server as C++ method tables, written from the
// member tables in slot order after the seven slots of IDispatch, with the
// COM types of the type libraries' IDL (server/TypeLibraryIdl.cpp): Boolean
// VARIANT_BOOL, Long LONG, String BSTR, Variant VARIANT, the callback object
// ISignatureHostSlots*; a by-reference parameter a pointer (a property put's
// value too: the IDL passes it as `[in] BSTR*`); a result an
// `[out, retval]` pointer after the parameters. Every method returns HRESULT.
// The interfaces' IIDs are the edition's (support/Edition.h): the same table
// serves every edition.

#include <oaidl.h>
#include <windows.h>

#include "platform/HostInterfaceMembers.h"
#include "platform/SignatureHostMembers.h"

namespace plumeta::com {

struct ISignatureHostSlots;

}  // namespace plumeta::com

#define PLUMETA_COM_In_Boolean VARIANT_BOOL
#define PLUMETA_COM_In_Long LONG
#define PLUMETA_COM_In_String BSTR
#define PLUMETA_COM_In_Variant VARIANT
#define PLUMETA_COM_In_Object ::plumeta::com::ISignatureHostSlots*
#define PLUMETA_COM_ByRef_Long LONG*
#define PLUMETA_COM_ByRef_String BSTR*
#define PLUMETA_COM_RETVAL_Void
#define PLUMETA_COM_RETVAL_Boolean VARIANT_BOOL* result
#define PLUMETA_COM_RETVAL_Long LONG* result
#define PLUMETA_COM_RETVAL_String BSTR* result
#define PLUMETA_COM_RETVAL_Variant VARIANT* result
// The comma between the parameters and the result, when both are there.
#define PLUMETA_COM_COMMA_Void
#define PLUMETA_COM_COMMA_Boolean ,
#define PLUMETA_COM_COMMA_Long ,
#define PLUMETA_COM_COMMA_String ,
#define PLUMETA_COM_COMMA_Variant ,
// `Type name` of one parameter.
#define PLUMETA_COM_PARAM(T, n, P) PLUMETA_COM_##P##_##T n
// The parameter list of a row: its parameters, then its result.
#define PLUMETA_COM_PARAMS(Result, ...)                                       \
  PLUMETA_MT_FOR_EACH(PLUMETA_COM_PARAM, PLUMETA_MT_COMMA, __VA_ARGS__)       \
  __VA_OPT__(PLUMETA_COM_COMMA_##Result) PLUMETA_COM_RETVAL_##Result
// The overriding declaration of a row.
#define PLUMETA_COM_DECLARE_OVERRIDE(slot, dispid, Kind, Name, Cpp, Result, ...) \
  HRESULT STDMETHODCALLTYPE Cpp(PLUMETA_COM_PARAMS(Result, __VA_ARGS__)) override;
// A pure virtual method of a row.
#define PLUMETA_COM_DECLARE_SLOT(slot, dispid, Kind, Name, Cpp, Result, ...) \
  virtual HRESULT STDMETHODCALLTYPE Cpp(PLUMETA_COM_PARAMS(Result, __VA_ARGS__)) = 0;

namespace plumeta::com {

// The host's callback interface ISignatureHost, as the server calls it.
struct ISignatureHostSlots : public IDispatch {
  PLUMETA_SIGNATURE_HOST(PLUMETA_COM_DECLARE_SLOT)
};

// The host interface (ISigDevice / IESigDevice) that the device object implements.
struct IHostInterfaceSlots : public IDispatch {
  PLUMETA_HOST_INTERFACE(PLUMETA_COM_DECLARE_SLOT)
};

// The class's default interface _<ClassName>.
struct IDefaultInterfaceSlots : public IDispatch {
  PLUMETA_DEFAULT_INTERFACE(PLUMETA_COM_DECLARE_SLOT)
};

}  // namespace plumeta::com
