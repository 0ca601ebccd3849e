// The servers under COM, each measure side by side with COM's own floor, in
// one loop so that a busy machine weighs on both alike:
// - BM_TrivialCall: a host-interface call that does almost nothing
//   (AcceptsDisplayContent, early-bound through the device's method table)
//   against the one method of a bare out-of-process object (bench_com_ping.exe,
//   which does nothing) through the same automation marshaler; the goal is
//   call_per_ping <= 1.5.
// - BM_Activation/device: from CoCreateInstance of a server that is not
//   running to the answer of its first call; BM_Activation/bare the same for
//   the bare object, the floor of an activation. Each iteration ends the
//   server again (not timed).
// Before the runs the program registers the device server, the host kit and
// the bare object (in the machine's classes when it runs elevated, as under
// Wine, whose COM reads no other; else the user's); after them it
// unregisters them again.
// Times are microseconds (counters *_us); read them from one run.
#include <benchmark/benchmark.h>
#include <objbase.h>
#include <tlhelp32.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "PingObject.h"
#include "adapters/win32/com/ComGuid.h"
#include "adapters/win32/com/ComInterfaces.h"
#include "adapters/win32/com/ComRegistration.h"
#include "support/Edition.h"

namespace plumeta::bench {
namespace {

using Clock = std::chrono::steady_clock;

const Edition& kBuild = editions::k2018_2;
constexpr DWORD kProgramMs = 60000;
constexpr DWORD kServerEndMs = 20000;

double Microseconds(Clock::duration d, double n) {
  return std::chrono::duration<double, std::micro>(d).count() / n;
}

std::wstring Wide(StringView text) { return std::wstring(text.begin(), text.end()); }

std::wstring BesideThisProgram(const std::wstring& name) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring path(self);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

std::wstring DeviceProgramName() { return Wide(kBuild.deliverable) + L".exe"; }

GUID Guid(const wchar_t* text) {
  GUID guid{};
  CLSIDFromString(text, &guid);
  return guid;
}

// Runs a command line to its end; its exit code, or -1 when it did not start
// or end in time (it is then killed).
int Run(const std::wstring& command_line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring line = command_line;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return -1;
  CloseHandle(process.hThread);
  int code = -1;
  if (WaitForSingleObject(process.hProcess, kProgramMs) == WAIT_OBJECT_0) {
    DWORD exit_code = 0;
    GetExitCodeProcess(process.hProcess, &exit_code);
    code = static_cast<int>(exit_code);
  } else {
    TerminateProcess(process.hProcess, 1);
  }
  CloseHandle(process.hProcess);
  return code;
}

bool Running(const std::wstring& file_name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
    found = _wcsicmp(entry.szExeFile, file_name.c_str()) == 0;
  CloseHandle(snapshot);
  return found;
}

// Waits, keeping the apartment's messages going, until no process runs that
// program; returns whether none runs at the end.
bool WaitUntilEnded(const std::wstring& file_name) {
  const ULONGLONG end = GetTickCount64() + kServerEndMs;
  for (;;) {
    if (!Running(file_name)) return true;
    if (GetTickCount64() >= end) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(20);
  }
}

// The last failure of a CoCreateInstance, for the error message.
HRESULT g_create_failure = S_OK;

template <typename Interface>
Interface* Create(const GUID& clsid, const GUID& iid) {
  Interface* object = nullptr;
  const HRESULT hr =
      CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, iid, reinterpret_cast<void**>(&object));
  if (FAILED(hr)) {
    g_create_failure = hr;
    return nullptr;
  }
  return object;
}

std::string CreateFailure(const char* what) {
  char text[96];
  std::snprintf(text, sizeof text, "%s (CoCreateInstance 0x%08lx)", what,
                static_cast<unsigned long>(g_create_failure));
  return text;
}

com::IHostInterfaceSlots* CreateDevice() {
  return Create<com::IHostInterfaceSlots>(com::GuidOf(kBuild.clsid), com::GuidOf(kBuild.interface_iid));
}

IPingObject* CreatePing() { return Create<IPingObject>(Guid(kPingClass), Guid(kPingInterface)); }

bool DeviceAnswers(com::IHostInterfaceSlots* device) {
  VARIANT_BOOL accepts = VARIANT_FALSE;
  return device->AcceptsDisplayContent(&accepts) == S_OK;
}

void BM_TrivialCall(benchmark::State& state) {
  IPingObject* ping = CreatePing();
  com::IHostInterfaceSlots* device = CreateDevice();
  if (!ping || !device) {
    if (ping) ping->Release();
    if (device) device->Release();
    state.SkipWithError(CreateFailure(ping ? "no device object" : "no bare object").c_str());
    return;
  }
  Clock::duration ping_time{}, call_time{};
  bool failed = false;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const HRESULT pong = ping->Ping();
    const auto t1 = Clock::now();
    const bool answered = DeviceAnswers(device);
    const auto t2 = Clock::now();
    ping_time += t1 - t0;
    call_time += t2 - t1;
    failed = failed || pong != S_OK || !answered;
  }
  const double n = static_cast<double>(state.iterations());
  const double ping_us = Microseconds(ping_time, n);
  state.counters["ping_us"] = ping_us;
  state.counters["call_us"] = Microseconds(call_time, n);
  state.counters["call_per_ping"] = Microseconds(call_time, n) / ping_us;
  ping->Release();
  device->Release();
  WaitUntilEnded(kPingProgram);
  WaitUntilEnded(DeviceProgramName());
  if (failed) state.SkipWithError("a call failed");
}
BENCHMARK(BM_TrivialCall)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The cold activation of the device server, or of the bare object's.
void BM_Activation(benchmark::State& state, bool bare) {
  const std::wstring program = bare ? std::wstring(kPingProgram) : DeviceProgramName();
  if (!WaitUntilEnded(program)) {
    state.SkipWithError("the server is still running from before");
    return;
  }
  for (auto _ : state) {
    const auto t0 = Clock::now();
    IUnknown* object = nullptr;
    bool answered = false;
    if (bare) {
      IPingObject* ping = CreatePing();
      answered = ping && ping->Ping() == S_OK;
      object = ping;
    } else {
      com::IHostInterfaceSlots* device = CreateDevice();
      answered = device && DeviceAnswers(device);
      object = device;
    }
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (!object) {
      state.SkipWithError(CreateFailure("no object").c_str());
      break;
    }
    // The last release ends the server.
    object->Release();
    if (!answered || !WaitUntilEnded(program)) {
      state.SkipWithError("a server did not answer or did not end");
      break;
    }
  }
}
BENCHMARK_CAPTURE(BM_Activation, device, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_Activation, bare, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The device server, the host kit (as a host's installer leaves it) and the
// bare object, registered for the run where this process's /regserver would.
class Registrations {
 public:
  bool Register() {
    host_kit_ = BesideThisProgram(L"hostkit\\" + Wide(kBuild.host_kit_library) + L".tlb");
    if (FAILED(com::RegisterHostKit(host_kit_, com::ScopeOfThisProcess()))) return Fail(L"the host kit");
    kit_registered_ = true;
    if (Run(Quoted(DeviceProgramName()) + L" /regserver") != 0) return Fail(DeviceProgramName());
    device_registered_ = true;
    if (Run(Quoted(kPingProgram) + L" /regserver") != 0) return Fail(kPingProgram);
    ping_registered_ = true;
    return true;
  }
  ~Registrations() {
    if (ping_registered_) Run(Quoted(kPingProgram) + L" /unregserver");
    if (device_registered_) Run(Quoted(DeviceProgramName()) + L" /unregserver");
    if (kit_registered_) com::UnregisterHostKit(host_kit_, com::ScopeOfThisProcess());
  }

 private:
  static std::wstring Quoted(const std::wstring& name) { return L"\"" + BesideThisProgram(name) + L"\""; }
  static bool Fail(const std::wstring& what) {
    std::fwprintf(stderr, L"bench_com: could not register %ls\n", what.c_str());
    return false;
  }

  std::wstring host_kit_;
  bool kit_registered_ = false;
  bool device_registered_ = false;
  bool ping_registered_ = false;
};

}  // namespace
}  // namespace plumeta::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  // The servers this program starts show no message box.
  SetEnvironmentVariableW(L"PLUMETA_UNATTENDED", L"1");
  int status = 1;
  {
    plumeta::bench::Registrations registrations;
    if (registrations.Register()) {
      benchmark::RunSpecifiedBenchmarks();
      status = 0;
    }
  }
  benchmark::Shutdown();
  CoUninitialize();
  return status;
}
