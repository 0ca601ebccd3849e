#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "adapters/win32/com/ComInterfaces.h"

namespace plumeta::host {

// The reference host's callback object (ISignatureHost, by slot): one
// document, so Next and Previous are never enabled; it keeps the calls it
// received ("NewDataNotification", "DisplayClosing(False)") and runs the
// host's handler of NewDataNotification inside the call. IDispatch's own
// members are not implemented: the server calls by slot.
class HostCallback final : public com::ISignatureHostSlots {
 public:
  explicit HostCallback(const IID& iid) : iid_(iid) {}

  std::function<void()> on_new_data;
  const std::vector<std::string>& Calls() const { return calls_; }
  bool Called(const std::string& call) const;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE DeviceErrorNotification() override;
  HRESULT STDMETHODCALLTYPE NewDataNotification() override;
  HRESULT STDMETHODCALLTYPE NextSignature(VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE PreviousSignature(VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE NextSignatureEnabled(VARIANT_BOOL* result) override;
  HRESULT STDMETHODCALLTYPE PreviousSignatureEnabled(VARIANT_BOOL* result) override;
  HRESULT STDMETHODCALLTYPE Reserved7() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DisplayClosing(VARIANT_BOOL closing) override;
  HRESULT STDMETHODCALLTYPE Reserved9() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ClearCurrent() override;

 private:
  ~HostCallback() = default;

  IID iid_;
  ULONG references_ = 1;
  std::vector<std::string> calls_;
};

}  // namespace plumeta::host
