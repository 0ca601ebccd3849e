#pragma once

#include <windows.h>

#include <cstdint>

#include "automation/AutomationError.h"

namespace plumeta::com {

// How automation errors cross COM, both ways, as they cross the bus on Linux:
// - A host's callback that fails gives the server the host's own error
//   number: a run-time error n (an HRESULT of the control facility, 0x800A0000
//   + n) as n, an object-defined error (the interface facility, 0x8004xxxx)
//   as that number; an object that has disconnected from its clients
//   (RPC_E_DISCONNECTED, CO_E_OBJNOTCONNECTED; under Wine RPC_S_UNKNOWN_IF)
//   -2147417848; a host that is gone or did not answer in time (the server
//   unavailable or dead, the call cancelled, the wait ended at its limit) 462; any other failure -2147467259
//   with "Automation error: 0x<HRESULT>". The description is the host's error information when it gave one.
// - A call into the server that fails answers with the HRESULT of its
//   automation error (0x800A0000 + n for a run-time error, the number itself
//   when it is an HRESULT) and sets the thread's error information to its
//   description.

// The numbers the COM layer raises.
namespace comerr {
inline constexpr std::int32_t kUnspecified = -2147467259;     // 0x80004005
inline constexpr std::int32_t kHostObjectGone = -2147417848;  // 0x80010108
inline constexpr std::int32_t kHostUnavailable = 462;
}  // namespace comerr

// Returns the automation error of a failed call of the host's object,
// with the thread's error information when there is one (and clears it).
AutomationError FromFailedCall(HRESULT hr);

// Returns the HRESULT that a failure of a server call answers with, and sets
// the thread's error information (source `source`).
HRESULT ToFailedCall(const AutomationError& error, const wchar_t* source);

// Returns the HRESULT of an automation error number.
HRESULT HresultOf(std::int32_t number);

}  // namespace plumeta::com
