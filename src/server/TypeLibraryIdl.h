#pragma once

#include <string>

#include "support/Edition.h"

namespace plumeta::typelib {

// The IDL texts of the type libraries, written from the member tables
// (platform/HostInterfaceMembers.h, platform/SignatureHostMembers.h) and an
// edition record, for widl or midl to compile.
//
// A deliverable's own library ServerLibraryIdl(e) holds the class's default
// interface and the class, which implements the host interface; that
// interface belongs to the host, so the library imports it from the host
// kit's library of the edition (HostKitLibraryIdl(e), compiled first and
// found as HostKitLibraryFile(e), its IDL as HostKitIdlFile(e)).

// Returns the IDL of a deliverable's type library: library <TypeLibrary>
// (version 1.0, lcid 0x409, the library GUID) with the default interface
// _<ClassName> (hidden, dual, nonextensible, oleautomation; the default
// interface's members at their dispatch ids) and the coclass <ClassName>
// (the CLSID; [default] _<ClassName> and the host interface).
std::string ServerLibraryIdl(const Edition& e);

// Returns the IDL of the host kit's type library of an edition: library
// <host kit library> with the host library GUID and version, ISignatureHost
// (dual, the callback IID) and the host interface (ISigDevice or IESigDevice,
// dual, the interface IID), each with its members in slot order at their
// dispatch ids.
std::string HostKitLibraryIdl(const Edition& e);

// The file names under which ServerLibraryIdl expects the host kit's IDL
// ("<host kit library>.idl") and compiled library ("<host kit library>.tlb").
std::string HostKitIdlFile(const Edition& e);
std::string HostKitLibraryFile(const Edition& e);

}  // namespace plumeta::typelib
