#pragma once

#include <windows.h>

#include <string>

#include "support/Edition.h"

namespace plumeta::com {

// Where a registration goes: the machine's classes (HKLM\Software\Classes)
// or the user's (HKCU\Software\Classes).
enum class RegistrationScope { kMachine, kUser };

// Returns the scope of `/regserver` for this process: the machine's when it
// runs elevated, else the user's.
RegistrationScope ScopeOfThisProcess();

// Writes a server's registration (/regserver), the keys this server owns and
// no other:
//   CLSID\{clsid}: the class name, LocalServer32 (the quoted program path),
//     ProgID, TypeLib, Version, Programmable and the AppID value;
//   <ProgID>: the class name and its CLSID;
//   TypeLib\{library}\1.0: the library's name, FLAGS, HELPDIR, and the
//     program path under both 409\win64 and 0\win64 (without the locale-0 key
//     Wine's marshaler fails the host interface's query with E_FAIL);
//   Interface\{default interface}: its name, the automation marshaler
//     (ProxyStubClsid32, ProxyStubClsid) and its TypeLib and Version;
//   AppID\{clsid} and AppID\<program file name>.
// The host interface and ISignatureHost are the host's (their keys come from
// the host's own type library, RegisterHostKit): they are never written here,
// so registering a server leaves them exactly as they were. Returns the
// failure, or S_OK.
HRESULT RegisterServer(const Edition& edition, const std::wstring& program, RegistrationScope scope);

// Deletes what RegisterServer writes (/unregserver), leaving every other key
// as it was (the host's interfaces, another build's keys). Keys that are not
// there are no failure. Returns the failure, or S_OK.
HRESULT UnregisterServer(const Edition& edition, const std::wstring& program, RegistrationScope scope);

// Registers a host kit's type library file (the host's library of an
// edition: the host interface and ISignatureHost), as a host's installer
// does, with the locale-0 key; per user when `scope` is the user's.
HRESULT RegisterHostKit(const std::wstring& tlb_path, RegistrationScope scope);

// Unregisters a host kit's library.
HRESULT UnregisterHostKit(const std::wstring& tlb_path, RegistrationScope scope);

}  // namespace plumeta::com
