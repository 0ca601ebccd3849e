/*
 * Implements the automation object for one device number of a ComServer. The two dispatch bases
 * answer IDispatch from the server's type information for the default and host interfaces, and
 * QueryInterface hands out the matching slot base. Every interface method is generated from the
 * interface tables and goes through Run, which holds the object and the served device, converts
 * the COM arguments and calls the device's method of the same name. Run also turns exceptions into
 * HRESULTs. The last Release tells the server that the number's object is gone.
 */
#include "adapters/win32/com/ComDevice.h"

#include <oleauto.h>

#include <new>

#include "adapters/win32/com/ComErrors.h"
#include "adapters/win32/com/ComGuid.h"
#include "adapters/win32/com/ComServer.h"
#include "adapters/win32/com/ComSignatureHost.h"
#include "adapters/win32/com/ComVariant.h"
#include "device/PlumetaZEVDevice.h"

namespace plumeta::com {
namespace detail {
namespace {

HRESULT TypeInfoOut(ITypeInfo* info, UINT index, ITypeInfo** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // There is at most one type info, at index 0.
  if (index != 0) return DISP_E_BADINDEX;
  if (!info) return E_NOTIMPL;
  info->AddRef();
  *out = info;
  return S_OK;
}

}  // namespace

HRESULT DefaultDispatch::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = DefaultInfo() ? 1 : 0;
  return S_OK;
}
HRESULT DefaultDispatch::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  return TypeInfoOut(DefaultInfo(), index, info);
}
HRESULT DefaultDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!DefaultInfo()) return E_NOTIMPL;
  return DispGetIDsOfNames(DefaultInfo(), names, count, ids);
}
HRESULT DefaultDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO* exception, UINT* bad_argument) {
  if (!DefaultInfo()) return E_NOTIMPL;
  // The cast picks the default interface's slots, whose layout the default type info describes, so
  // DispInvoke calls the right entries.
  return DispInvoke(static_cast<IDefaultInterfaceSlots*>(this), DefaultInfo(), id, flags, params, result,
                    exception, bad_argument);
}

HRESULT HostDispatch::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = HostInfo() ? 1 : 0;
  return S_OK;
}
HRESULT HostDispatch::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  return TypeInfoOut(HostInfo(), index, info);
}
HRESULT HostDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!HostInfo()) return E_NOTIMPL;
  return DispGetIDsOfNames(HostInfo(), names, count, ids);
}
HRESULT HostDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* exception, UINT* bad_argument) {
  if (!HostInfo()) return E_NOTIMPL;
  return DispInvoke(static_cast<IHostInterfaceSlots*>(this), HostInfo(), id, flags, params, result, exception,
                    bad_argument);
}

}  // namespace detail

namespace {

const wchar_t* Source(const ComServer& server) {
  // Thread-local, so the returned pointer stays valid until the next call on the same thread.
  static thread_local std::wstring text;
  text.assign(server.edition().prog_id.begin(), server.edition().prog_id.end());
  return text.c_str();
}

void Store(bool value, VARIANT_BOOL* out) { *out = value ? VARIANT_TRUE : VARIANT_FALSE; }
void Store(const String& value, BSTR* out) { *out = ToBstr(value); }
void Store(const Variant& value, VARIANT* out) { ToVariant(value, *out); }

}  // namespace

ComDevice::ComDevice(ComServer& server, std::uint64_t number)
    : server_(server),
      number_(number),
      default_iid_(GuidOf(server.edition().default_interface_iid)),
      host_iid_(GuidOf(server.edition().interface_iid)) {}

HRESULT ComDevice::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  // IUnknown and IDispatch both give the default-interface pointer, so the object keeps one
  // identity.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == default_iid_) {
    *out = static_cast<IDefaultInterfaceSlots*>(this);
  } else if (riid == host_iid_) {
    *out = static_cast<IHostInterfaceSlots*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG ComDevice::AddRef() { return ++references_; }

ULONG ComDevice::Release() {
  const ULONG left = --references_;
  if (left == 0) {
    // Copied first, because the members are gone after delete this.
    ComServer& server = server_;
    const std::uint64_t number = number_;
    delete this;
    // The server is told only after the object is destroyed.
    server.LastReleased(number);
  }
  return left;
}

ITypeInfo* ComDevice::DefaultInfo() { return server_.DefaultTypeInfo(); }
ITypeInfo* ComDevice::HostInfo() { return server_.HostTypeInfo(); }

template <class Body>
HRESULT ComDevice::Run(Body&& body) {
  // This frame holds the COM object and the device while it runs, whatever
  // the host does with its references meanwhile.
  AddRef();
  // Releases the extra reference on every return path, including the caught exceptions below.
  struct Unhold {
    ComDevice* self;
    ~Unhold() { self->Release(); }
  } unhold{this};
  // A null hold means the number is no longer served, and the call fails as an unset object.
  const std::shared_ptr<server::ServedObject> held = server_.Hold(number_);
  if (!held) return ToFailedCall(AutomationError(err::kObjectNotSet), Source(server_));
  // Exceptions never cross the COM boundary. Automation errors become failed calls with the
  // server's prog_id as source; anything else becomes E_OUTOFMEMORY or E_UNEXPECTED.
  try {
    body(ComServer::DeviceOf(*held));
    return S_OK;
  } catch (const AutomationError& e) {
    return ToFailedCall(e, Source(server_));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// A row's method: its arguments into the device's values, the device's
// method, a by-reference Long back, the result out.
#define PLUMETA_COM_LOCAL_In_Boolean(n) const bool v_##n = (n) != VARIANT_FALSE;
#define PLUMETA_COM_LOCAL_In_Long(n) const std::int32_t v_##n = (n);
#define PLUMETA_COM_LOCAL_In_String(n) const String v_##n = FromBstr(n);
#define PLUMETA_COM_LOCAL_In_Variant(n) const Variant v_##n = FromVariant(n);
// A host object is wrapped in a ComSignatureHost that calls it back through the callback interface
// within the server's callback time limit, and the server watches it for this device; a null host
// stays empty.
#define PLUMETA_COM_LOCAL_In_Object(n)                                                         \
  SignatureHostRef v_##n;                                                                      \
  if (n) {                                                                                     \
    auto proxy = std::make_shared<ComSignatureHost>(n, GuidOf(server_.edition().callback_iid), \
                                                    server_.callback_timeout_ms());            \
    server_.WatchHost(number_, proxy);                                                         \
    v_##n = std::move(proxy);                                                                  \
  }
// A null by-reference pointer reads as 0.
#define PLUMETA_COM_LOCAL_ByRef_Long(n) std::int32_t v_##n = (n) ? *(n) : 0;
#define PLUMETA_COM_LOCAL_ByRef_String(n) String v_##n = (n) ? FromBstr(*(n)) : String();
#define PLUMETA_COM_LOCAL(T, n, P) PLUMETA_COM_LOCAL_##P##_##T(n)
#define PLUMETA_COM_BACK_In_Boolean(n)
#define PLUMETA_COM_BACK_In_Long(n)
#define PLUMETA_COM_BACK_In_String(n)
#define PLUMETA_COM_BACK_In_Variant(n)
#define PLUMETA_COM_BACK_In_Object(n)
// The Long is written back only after the device's method returns, and only when the pointer is
// not null.
#define PLUMETA_COM_BACK_ByRef_Long(n) \
  if (n) *(n) = v_##n;
// By-reference texts are read in but never written back.
#define PLUMETA_COM_BACK_ByRef_String(n)
#define PLUMETA_COM_BACK(T, n, P) PLUMETA_COM_BACK_##P##_##T(n)
#define PLUMETA_COM_VALUE(T, n, P) v_##n
#define PLUMETA_COM_CHECK_Void
#define PLUMETA_COM_CHECK_Boolean \
  if (!result) return E_POINTER;
// Output pointers are checked before Run and cleared, so a failed call leaves no stale value.
#define PLUMETA_COM_CHECK_String \
  if (!result) return E_POINTER; \
  *result = nullptr;
#define PLUMETA_COM_CHECK_Variant \
  if (!result) return E_POINTER;  \
  VariantInit(result);
#define PLUMETA_COM_CALL_Void(call) call;
#define PLUMETA_COM_CALL_Boolean(call) Store(call, result);
#define PLUMETA_COM_CALL_String(call) Store(call, result);
#define PLUMETA_COM_CALL_Variant(call) Store(call, result);
// Each table row becomes one method. It checks the result pointer; then, inside Run, it converts
// every argument, calls the device, stores the result and writes back by-reference values.
#define PLUMETA_COM_DEVICE_DEFINE(slot, dispid, Kind, Name, Cpp, Result, ...)                \
  HRESULT ComDevice::Cpp(PLUMETA_COM_PARAMS(Result, __VA_ARGS__)) {                          \
    PLUMETA_COM_CHECK_##Result return Run([&](PlumetaZEVDevice& device) {                    \
      PLUMETA_MT_FOR_EACH(PLUMETA_COM_LOCAL, PLUMETA_MT_NOTHING, __VA_ARGS__)                \
      PLUMETA_COM_CALL_##Result(                                                             \
          device.Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_COM_VALUE, PLUMETA_MT_COMMA, __VA_ARGS__))) \
          PLUMETA_MT_FOR_EACH(PLUMETA_COM_BACK, PLUMETA_MT_NOTHING, __VA_ARGS__)             \
    });                                                                                      \
  }
// Expands the host and default interface tables into their method definitions.
PLUMETA_HOST_INTERFACE(PLUMETA_COM_DEVICE_DEFINE)
PLUMETA_DEFAULT_INTERFACE(PLUMETA_COM_DEVICE_DEFINE)

}  // namespace plumeta::com
