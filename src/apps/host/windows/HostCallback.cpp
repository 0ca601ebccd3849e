/*
 * Implements the host's COM callback object. Its reference count starts at one and deletes the
 * object at zero. QueryInterface answers IUnknown, IDispatch and the configured callback IID with
 * the same slot interface. The notification members append their names, in arrival order, to
 * calls_, which Called searches.
 */
#include "HostCallback.h"

#include <algorithm>

namespace plumeta::host {

bool HostCallback::Called(const std::string& call) const {
  return std::find(calls_.begin(), calls_.end(), call) != calls_.end();
}

HRESULT HostCallback::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == iid_) {
    *out = static_cast<com::ISignatureHostSlots*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG HostCallback::Release() {
  // Returns the count after the decrement. Because the count starts at one, the creator's single
  // Release frees the object, and nothing may touch it once a call returns 0.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT HostCallback::DeviceErrorNotification() {
  calls_.push_back("DeviceErrorNotification");
  return S_OK;
}

HRESULT HostCallback::NewDataNotification() {
  // Held while the handler calls the server, whatever the server does meanwhile.
  AddRef();
  calls_.push_back("NewDataNotification");
  if (on_new_data) on_new_data();
  // Balances the AddRef above. If this was the last reference, the object is deleted here, so
  // nothing after this line reads a member.
  Release();
  return S_OK;
}

HRESULT HostCallback::NextSignature(VARIANT* result) {
  if (!result) return E_POINTER;
  // VariantInit leaves the result VT_EMPTY, so the server is handed no signature to move to.
  VariantInit(result);
  calls_.push_back("NextSignature");
  return S_OK;
}

HRESULT HostCallback::PreviousSignature(VARIANT* result) {
  if (!result) return E_POINTER;
  VariantInit(result);
  calls_.push_back("PreviousSignature");
  return S_OK;
}

HRESULT HostCallback::NextSignatureEnabled(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  return S_OK;
}

HRESULT HostCallback::PreviousSignatureEnabled(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  return S_OK;
}

HRESULT HostCallback::DisplayClosing(VARIANT_BOOL closing) {
  // The argument is recorded as part of the text, so Called can tell the two cases apart, for
  // example Called("DisplayClosing(False)").
  calls_.push_back(closing ? "DisplayClosing(True)" : "DisplayClosing(False)");
  return S_OK;
}

HRESULT HostCallback::ClearCurrent() {
  calls_.push_back("ClearCurrent");
  return S_OK;
}

}  // namespace plumeta::host
