/*
 * Forwards each host callback to the host's COM object through CallWaits::Run, which waits at most
 * the time limit while the apartment keeps dispatching, and turns a failed HRESULT into the
 * automation error that FromFailedCall gives. Every macro-made method goes through the Call
 * template, which holds this object and a shared Outputs block for the out parameters, then reads
 * the flag or the value by result type. Answers makes a probe round trip to tell a host that is
 * gone from one that still answers.
 */
#include "adapters/win32/com/ComSignatureHost.h"

#include <memory>
#include <type_traits>

#include "adapters/win32/com/CallWaits.h"
#include "adapters/win32/com/ComErrors.h"
#include "adapters/win32/com/ComVariant.h"

namespace plumeta::com {
namespace {

// An interface no host implements: asking for it makes a round trip.
// {6F1C2B7E-3D1A-4E57-9B7C-5A4E2B9D0C11}
constexpr IID kProbeIid = {0x6f1c2b7e, 0x3d1a, 0x4e57, {0x9b, 0x7c, 0x5a, 0x4e, 0x2b, 0x9d, 0x0c, 0x11}};

}  // namespace

ComSignatureHost::ComSignatureHost(ISignatureHostSlots* host, const IID& iid, int timeout_ms)
    : host_(host), iid_(iid), timeout_ms_(timeout_ms) {
  // The reference taken here is the one the destructor releases; the caller's own reference is
  // left to the caller.
  host_->AddRef();
}

ComSignatureHost::~ComSignatureHost() { host_->Release(); }

namespace {

// What a callback gives back; kept by the worker too, as long as it runs.
struct Outputs {
  VARIANT_BOOL flag = VARIANT_FALSE;
  VariantHolder value;
};

}  // namespace

template <class R, class F>
R ComSignatureHost::Call(F call) {
  // Holding a shared reference keeps this object, and with it the host reference, alive if the
  // device drops its own during the call; shared_from_this needs a shared_ptr owner, which
  // make_shared gives.
  const auto keep = shared_from_this();
  auto outputs = std::make_shared<Outputs>();
  const HRESULT hr = CallWaits::Run(host_, iid_, timeout_ms_, [outputs, call](void* proxy) {
    return call(static_cast<ISignatureHostSlots*>(proxy), *outputs);
  });
  if (FAILED(hr)) throw FromFailedCall(hr);
  // A Boolean result is read from the VARIANT_BOOL out parameter: any nonzero value, not only
  // VARIANT_TRUE, counts as true.
  if constexpr (std::is_same_v<R, bool>) {
    return outputs->flag != VARIANT_FALSE;
  } else if constexpr (!std::is_void_v<R>) {
    // The device ignores the value: whatever it is, it is taken.
    try {
      return FromVariant(outputs->value.get());
    } catch (const AutomationError&) {
      // A value FromVariant rejects, such as a live object or a two-dimensional array, becomes
      // Empty instead of an error.
      return Empty{};
    }
  }
}

bool ComSignatureHost::Answers() {
  const auto keep = shared_from_this();
  const HRESULT hr = CallWaits::Run(host_, iid_, timeout_ms_, [](void* proxy) {
    IUnknown* other = nullptr;
    const HRESULT asked =
        static_cast<IUnknown*>(proxy)->QueryInterface(kProbeIid, reinterpret_cast<void**>(&other));
    if (SUCCEEDED(asked) && other) other->Release();
    return asked;
  });
  // E_NOINTERFACE is the expected answer: the host's object ran QueryInterface and said no, so it
  // is there.
  if (SUCCEEDED(hr) || hr == E_NOINTERFACE) return true;
  const auto number = FromFailedCall(hr).Number();
  // Any other failure, such as the time limit passing, leaves the host counted as present; only
  // the two error numbers for a gone or unavailable object mark it gone.
  return number != comerr::kHostObjectGone && number != comerr::kHostUnavailable;
}

// A Boolean input argument goes to COM as VARIANT_TRUE or VARIANT_FALSE.
#define PLUMETA_COM_ARG_In_Boolean(n) ((n) ? VARIANT_TRUE : VARIANT_FALSE)
#define PLUMETA_COM_ARG(T, n, P) PLUMETA_COM_ARG_##P##_##T(n)
#define PLUMETA_COM_OUT_Void
// The result kind picks the trailing out parameter: nothing for Void, the flag for Boolean, the
// VARIANT holder for Variant, matching what Call reads back from Outputs.
#define PLUMETA_COM_OUT_Boolean &out.flag
#define PLUMETA_COM_OUT_Variant &out.value
#define PLUMETA_COM_SIGNATURE_HOST_DEFINE(slot, dispid, Kind, Name, Cpp, Result, ...)               \
  PLUMETA_MT_RESULT(Result)                                                                         \
  ComSignatureHost::Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_MT_CPP_PARAM, PLUMETA_MT_COMMA, __VA_ARGS__)) { \
    return Call<PLUMETA_MT_RESULT(Result)>(                                                         \
        [=]([[maybe_unused]] ISignatureHostSlots* host, [[maybe_unused]] Outputs& out) {            \
          return host->Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_COM_ARG, PLUMETA_MT_COMMA, __VA_ARGS__)      \
                               __VA_OPT__(PLUMETA_COM_COMMA_##Result) PLUMETA_COM_OUT_##Result);    \
        });                                                                                         \
  }
// Expands to one definition per host slot; each lambda captures its arguments by value, so they
// stay valid while it runs inside the wait.
PLUMETA_SIGNATURE_HOST(PLUMETA_COM_SIGNATURE_HOST_DEFINE)

}  // namespace plumeta::com
