#include "adapters/win32/com/ComSignatureHost.h"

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

ComSignatureHost::ComSignatureHost(ISignatureHostSlots* host, int timeout_ms)
    : host_(host), timeout_ms_(timeout_ms) {
  host_->AddRef();
}

ComSignatureHost::~ComSignatureHost() { host_->Release(); }

template <class R, class F>
R ComSignatureHost::Call(F&& call) {
  const auto keep = shared_from_this();
  CallWaits::Deadline deadline(timeout_ms_);
  if constexpr (std::is_void_v<R>) {
    const HRESULT hr = call();
    if (FAILED(hr)) throw FromFailedCall(hr);
  } else if constexpr (std::is_same_v<R, bool>) {
    VARIANT_BOOL value = VARIANT_FALSE;
    const HRESULT hr = call(&value);
    if (FAILED(hr)) throw FromFailedCall(hr);
    return value != VARIANT_FALSE;
  } else {
    VariantHolder value;
    const HRESULT hr = call(&value);
    if (FAILED(hr)) throw FromFailedCall(hr);
    // The device ignores the value: whatever it is, it is taken.
    try {
      return FromVariant(value.get());
    } catch (const AutomationError&) {
      return Empty{};
    }
  }
}

bool ComSignatureHost::Answers() {
  const auto keep = shared_from_this();
  CallWaits::Deadline deadline(timeout_ms_);
  IUnknown* other = nullptr;
  const HRESULT hr = host_->QueryInterface(kProbeIid, reinterpret_cast<void**>(&other));
  if (SUCCEEDED(hr) && other) other->Release();
  if (SUCCEEDED(hr) || hr == E_NOINTERFACE) return true;
  const auto number = FromFailedCall(hr).Number();
  return number != comerr::kHostObjectGone && number != comerr::kHostUnavailable;
}

#define PLUMETA_COM_ARG_In_Boolean(n) ((n) ? VARIANT_TRUE : VARIANT_FALSE)
#define PLUMETA_COM_ARG(T, n, P) PLUMETA_COM_ARG_##P##_##T(n)
#define PLUMETA_COM_OUT_PARAM_Void
#define PLUMETA_COM_OUT_PARAM_Boolean auto* out
#define PLUMETA_COM_OUT_PARAM_Variant auto* out
#define PLUMETA_COM_OUT_Void
#define PLUMETA_COM_OUT_Boolean out
#define PLUMETA_COM_OUT_Variant out
#define PLUMETA_COM_SIGNATURE_HOST_DEFINE(slot, dispid, Kind, Name, Cpp, Result, ...)                         \
  PLUMETA_MT_RESULT(Result)                                                                                   \
  ComSignatureHost::Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_MT_CPP_PARAM, PLUMETA_MT_COMMA, __VA_ARGS__)) {           \
    return Call<PLUMETA_MT_RESULT(Result)>([&](PLUMETA_COM_OUT_PARAM_##Result) {                              \
      return host_->Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_COM_ARG, PLUMETA_MT_COMMA, __VA_ARGS__)                   \
                            __VA_OPT__(PLUMETA_COM_COMMA_##Result) PLUMETA_COM_OUT_##Result);                 \
    });                                                                                                       \
  }
PLUMETA_SIGNATURE_HOST(PLUMETA_COM_SIGNATURE_HOST_DEFINE)

}  // namespace plumeta::com
