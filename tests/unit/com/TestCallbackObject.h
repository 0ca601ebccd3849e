#pragma once

// A host's callback object for the COM tests, early-bound by slot
// (ISignatureHostSlots): it reports each call ("NewDataNotification",
// "DisplayClosing(False)") to a sink, answers NextSignatureEnabled True and
// PreviousSignatureEnabled False, and does what the test asks inside a
// callback (fail with an error number, call its caller back, sleep without
// dispatching). IDispatch's own members are not implemented.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "adapters/win32/com/ComErrors.h"
#include "adapters/win32/com/ComInterfaces.h"

namespace plumeta::testing_support {

class TestCallbackObject final : public com::ISignatureHostSlots {
 public:
  using Sink = std::function<void(const std::string& call)>;

  // `iid` is the callback interface that QueryInterface answers to, besides IUnknown and
  // IDispatch.
  TestCallbackObject(const IID& iid, Sink sink) : iid_(iid), sink_(std::move(sink)) {}

  // Inside the callback of that name (before its answer).
  std::map<std::string, std::int32_t> failures;
  // Milliseconds, slept on the calling thread without pumping messages.
  std::map<std::string, DWORD> sleeps;
  // These run before any sleep or failure registered under the same name.
  std::map<std::string, std::function<void()>> actions;

  // All three accepted IIDs yield the same pointer. Any other IID clears `out` and gives
  // E_NOINTERFACE.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == iid_) {
      *out = static_cast<com::ISignatureHostSlots*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    // The destructor is private, so the object must live on the heap and end only through Release.
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE DeviceErrorNotification() override { return Enter("DeviceErrorNotification"); }
  HRESULT STDMETHODCALLTYPE NewDataNotification() override { return Enter("NewDataNotification"); }
  // The result is filled before Enter, so a call made to fail still hands back a BSTR that the
  // receiver must clear.
  HRESULT STDMETHODCALLTYPE NextSignature(VARIANT* result) override {
    VariantInit(result);
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocString(L"box 2");
    return Enter("NextSignature");
  }
  HRESULT STDMETHODCALLTYPE PreviousSignature(VARIANT* result) override {
    VariantInit(result);
    result->vt = VT_I4;
    result->lVal = 0;
    return Enter("PreviousSignature");
  }
  HRESULT STDMETHODCALLTYPE NextSignatureEnabled(VARIANT_BOOL* result) override {
    *result = VARIANT_TRUE;
    return Enter("NextSignatureEnabled");
  }
  HRESULT STDMETHODCALLTYPE PreviousSignatureEnabled(VARIANT_BOOL* result) override {
    *result = VARIANT_FALSE;
    return Enter("PreviousSignatureEnabled");
  }
  HRESULT STDMETHODCALLTYPE Reserved7() override { return Enter("Reserved7"); }
  HRESULT STDMETHODCALLTYPE DisplayClosing(VARIANT_BOOL closing) override {
    return Enter("DisplayClosing", closing ? "(True)" : "(False)");
  }
  HRESULT STDMETHODCALLTYPE Reserved9() override { return Enter("Reserved9"); }
  HRESULT STDMETHODCALLTYPE ClearCurrent() override { return Enter("ClearCurrent"); }

 private:
  ~TestCallbackObject() = default;

  // AddRef and Release bracket the call so that the object outlives it even if the sink or an
  // action drops the last outside reference. The order is fixed: sink, action, sleep, then the
  // failure.
  HRESULT Enter(const std::string& name, const std::string& arguments = "") {
    AddRef();
    sink_(name + arguments);
    if (const auto a = actions.find(name); a != actions.end()) a->second();
    if (const auto s = sleeps.find(name); s != sleeps.end()) Sleep(s->second);
    HRESULT hr = S_OK;
    // The registered error number becomes the HRESULT through com::HresultOf. A name with no entry
    // answers S_OK.
    if (const auto f = failures.find(name); f != failures.end()) hr = com::HresultOf(f->second);
    Release();
    return hr;
  }

  IID iid_;
  Sink sink_;
  // The count starts at one for the creator, which owns that first reference, as ComHostRig's
  // caller_ does.
  ULONG references_ = 1;
};

}  // namespace plumeta::testing_support
