/*
 * Translates failures between COM and automation errors. FromFailedCall turns a failed HRESULT
 * from the host's object, plus any error information on the thread, into an AutomationError.
 * ToFailedCall goes the other way for a failing server call: it publishes the description as error
 * information and returns HresultOf's code. Run-time error n travels as 0x800A0000 + n and comes
 * back as n.
 */
#include "adapters/win32/com/ComErrors.h"

#include <oleauto.h>

#include <cstdio>

#include "adapters/win32/com/ComVariant.h"

namespace plumeta::com {
namespace {

// These RPC and connection failures are folded into the two fixed comerr numbers instead of being
// passed through.
constexpr HRESULT kCallCancelled = static_cast<HRESULT>(0x80010002);       // RPC_E_CALL_CANCELED
constexpr HRESULT kServerDied = static_cast<HRESULT>(0x80010007);          // RPC_E_SERVER_DIED
constexpr HRESULT kServerDiedDne = static_cast<HRESULT>(0x80010012);       // RPC_E_SERVER_DIED_DNE
constexpr HRESULT kDisconnected = static_cast<HRESULT>(0x80010108);        // RPC_E_DISCONNECTED
constexpr HRESULT kObjectNotConnected = static_cast<HRESULT>(0x800401FD);  // CO_E_OBJNOTCONNECTED
constexpr HRESULT kServerUnavailable = static_cast<HRESULT>(0x800706BA);   // RPC_S_SERVER_UNAVAILABLE
constexpr HRESULT kCallFailedDne = static_cast<HRESULT>(0x800706BF);       // RPC_S_CALL_FAILED_DNE
constexpr HRESULT kCallFailed = static_cast<HRESULT>(0x800706BE);          // RPC_S_CALL_FAILED
constexpr HRESULT kTimeout = static_cast<HRESULT>(0x8001011F);             // RPC_E_TIMEOUT
// What Wine answers for an object disconnected from its clients.
constexpr HRESULT kUnknownInterface = static_cast<HRESULT>(0x800706B5);  // RPC_S_UNKNOWN_IF

// The description the thread's error information holds, or empty.
String TakeErrorDescription() {
  IErrorInfo* info = nullptr;
  // S_FALSE means no error information is set. GetErrorInfo also clears what it returns, so each
  // description is read at most once.
  if (GetErrorInfo(0, &info) != S_OK || !info) return String();
  BSTR text = nullptr;
  info->GetDescription(&text);
  info->Release();
  String description = FromBstr(text);
  SysFreeString(text);
  return description;
}

}  // namespace

AutomationError FromFailedCall(HRESULT hr) {
  // Taken before the switch, so the thread's error information is cleared even in the
  // fixed-message cases that ignore it.
  const String description = TakeErrorDescription();
  auto with = [&](std::int32_t number, String fallback) {
    return AutomationError(number, description.empty() ? std::move(fallback) : description);
  };
  switch (hr) {
    case kDisconnected:
    case kObjectNotConnected:
    case kUnknownInterface:
      return AutomationError(comerr::kHostObjectGone,
                             u"Automation error: the object invoked has disconnected from its clients");
    case kCallCancelled:
    case kServerDied:
    case kServerDiedDne:
    case kServerUnavailable:
    case kCallFailedDne:
    case kCallFailed:
    case kTimeout:
      return AutomationError(comerr::kHostUnavailable,
                             u"The remote server machine does not exist or is unavailable");
    default:
      break;
  }
  // For example, 0x800A01CE gives HRESULT_CODE 462, which HresultOf turns back into the same
  // HRESULT.
  if (HRESULT_FACILITY(hr) == FACILITY_CONTROL) {
    const std::int32_t number = HRESULT_CODE(hr);
    return with(number, StandardDescription(number));
  }
  if (HRESULT_FACILITY(hr) == FACILITY_ITF) {
    // Object-defined errors keep the whole HRESULT as a negative number, so 0x80040201 becomes
    // -2147220991.
    const auto number = static_cast<std::int32_t>(hr);
    return with(number, StandardDescription(number));
  }
  char hex[16];
  // For example, E_ACCESSDENIED gives "Automation error: 0x80070005". Ten characters plus the
  // terminator fit in hex.
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(hr));
  return AutomationError(comerr::kUnspecified, u"Automation error: " + FromAscii(hex));
}

HRESULT HresultOf(std::int32_t number) {
  // Negative numbers are already HRESULTs. 1 to 65535 become control-facility codes, so 462 gives
  // 0x800A01CE. Zero and larger numbers fall to E_FAIL.
  if (number < 0) return static_cast<HRESULT>(number);
  if (number > 0 && number <= 0xFFFF) return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, number);
  return E_FAIL;
}

HRESULT ToFailedCall(const AutomationError& error, const wchar_t* source) {
  ICreateErrorInfo* create = nullptr;
  // If the error information cannot be created, the call still fails with the same HRESULT, just
  // without a description.
  if (SUCCEEDED(CreateErrorInfo(&create))) {
    BstrHolder text(ToBstr(error.Description()));
    create->SetDescription(text.get());
    create->SetSource(const_cast<LPOLESTR>(source));
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
      SetErrorInfo(0, info);
      info->Release();
    }
    create->Release();
  }
  return HresultOf(error.Number());
}

}  // namespace plumeta::com
