#pragma once

// The bare out-of-process object of the COM benchmark (PingObject.idl): its
// identifiers and its one interface as the client and the server see it.

#include <oaidl.h>
#include <windows.h>

namespace plumeta::bench {

inline constexpr wchar_t kPingLibrary[] = L"{82134dcf-e98b-45f3-bb65-87bb95a8e7f8}";
inline constexpr wchar_t kPingInterface[] = L"{81795228-f08c-4c82-a008-ab40c2c1a7b6}";
inline constexpr wchar_t kPingClass[] = L"{dc3b7342-3236-4cc6-8265-f34dcb501c9e}";
// The server's program, beside the benchmark.
inline constexpr wchar_t kPingProgram[] = L"bench_com_ping.exe";

// A method that does nothing and answers S_OK.
struct IPingObject : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE Ping() = 0;
};

}  // namespace plumeta::bench
