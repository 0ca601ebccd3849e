#pragma once

#include <cstdint>

#include "adapters/win32/com/ComInterfaces.h"

namespace plumeta::com {

class ComServer;

namespace detail {
// The IDispatch of each of the two dual interfaces, told apart (one object
// implements both, each with its own type information).
struct DefaultDispatch : public IDefaultInterfaceSlots {
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) final;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) final;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) final;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* bad_argument) final;
  virtual ITypeInfo* DefaultInfo() = 0;
};
struct HostDispatch : public IHostInterfaceSlots {
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) final;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) final;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) final;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* bad_argument) final;
  virtual ITypeInfo* HostInfo() = 0;
};
}  // namespace detail

// One device object as COM clients see it: the default interface
// _<ClassName> (also IDispatch) and the host interface, both dual, over the
// object table's device of its number. Each call holds the COM object and
// the device for as long as it runs (a release inside a callback frees
// nothing under it); a call after the device left the table (its host
// gone) fails with error 91. The last release tells the server.
class ComDevice final : public detail::DefaultDispatch, public detail::HostDispatch {
 public:
  ComDevice(ComServer& server, std::uint64_t number);
  ComDevice(const ComDevice&) = delete;
  ComDevice& operator=(const ComDevice&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // The members of the two interfaces, a method per row.
  PLUMETA_HOST_INTERFACE(PLUMETA_COM_DECLARE_OVERRIDE)
  PLUMETA_DEFAULT_INTERFACE(PLUMETA_COM_DECLARE_OVERRIDE)

 private:
  ~ComDevice() = default;
  ITypeInfo* DefaultInfo() override;
  ITypeInfo* HostInfo() override;
  template <class Body>
  HRESULT Run(Body&& body);

  ComServer& server_;
  const std::uint64_t number_;
  IID default_iid_;
  IID host_iid_;
  ULONG references_ = 1;
};

}  // namespace plumeta::com
