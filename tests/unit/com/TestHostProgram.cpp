// com_test_host: a host process for the COM tests. It serves a callback
// object (TestCallbackObject) and writes a marshaled reference to it into a
// file, so that a test can call it across processes as a server does:
//
//   com_test_host --ref FILE --log FILE --iid {IID} [--fail NAME=NUMBER]...
//                 [--slow NAME=MS]... [--call-back NAME --caller FILE]
//                 [--disconnect] [--create {CLSID} --device-iid {IID}]
//
// --log: each callback's line is appended as it comes; --call-back: inside
// that callback the host calls ClearCurrent on the object marshaled in the
// --caller file; --disconnect: the object is disconnected from its clients
// once its reference is written; --create: the host also creates a device
// object of that class, initializes it with its callback object and writes
// "created" to the log. It then dispatches until it is ended (two minutes
// at most).

#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestCallbackObject.h"
#include "adapters/win32/com/ComInterfaces.h"

namespace {

std::wstring g_log;

void Log(const std::string& line) {
  FILE* f = _wfopen(g_log.c_str(), L"ab");
  if (!f) return;
  std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

bool WriteReference(IUnknown* object, const IID& iid, const std::wstring& file) {
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return false;
  if (FAILED(CoMarshalInterface(stream, iid, object, MSHCTX_LOCAL, nullptr, MSHLFLAGS_NORMAL))) return false;
  HGLOBAL memory = nullptr;
  GetHGlobalFromStream(stream, &memory);
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  const auto size = static_cast<std::size_t>(stat.cbSize.QuadPart);
  const void* bytes = GlobalLock(memory);
  const std::wstring temporary = file + L".tmp";
  {
    std::ofstream out(std::filesystem::path(temporary), std::ios::binary);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  }
  GlobalUnlock(memory);
  stream->Release();
  return MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring ref, caller_file, call_back, clsid_text, device_iid_text;
  IID iid = GUID_NULL;
  bool disconnect = false;
  std::vector<std::pair<std::string, std::int32_t>> failures;
  std::vector<std::pair<std::string, DWORD>> sleeps;
  for (int i = 1; i < argc; ++i) {
    const std::wstring a = argv[i];
    auto next = [&]() -> std::wstring { return i + 1 < argc ? argv[++i] : L""; };
    auto pair = [](const std::wstring& text, std::string& name, long& value) {
      const auto eq = text.find(L'=');
      name = Narrow(text.substr(0, eq));
      value = eq == std::wstring::npos ? 0 : std::wcstol(text.c_str() + eq + 1, nullptr, 10);
    };
    if (a == L"--ref")
      ref = next();
    else if (a == L"--log")
      g_log = next();
    else if (a == L"--iid")
      IIDFromString(next().c_str(), &iid);
    else if (a == L"--caller")
      caller_file = next();
    else if (a == L"--call-back")
      call_back = next();
    else if (a == L"--disconnect")
      disconnect = true;
    else if (a == L"--create")
      clsid_text = next();
    else if (a == L"--device-iid")
      device_iid_text = next();
    else if (a == L"--fail" || a == L"--slow") {
      std::string name;
      long value = 0;
      pair(next(), name, value);
      if (a == L"--fail")
        failures.emplace_back(name, static_cast<std::int32_t>(value));
      else
        sleeps.emplace_back(name, static_cast<DWORD>(value));
    }
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  auto* object =
      new plumeta::testing_support::TestCallbackObject(iid, [](const std::string& call) { Log(call); });
  for (const auto& [name, number] : failures) object->failures[name] = number;
  for (const auto& [name, ms] : sleeps) object->sleeps[name] = ms;
  plumeta::com::ISignatureHostSlots* caller = nullptr;
  if (!call_back.empty()) {
    std::ifstream in(std::filesystem::path(caller_file), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    CoUnmarshalInterface(stream, iid, reinterpret_cast<void**>(&caller));
    stream->Release();
    object->actions[Narrow(call_back)] = [caller] {
      if (caller) caller->ClearCurrent();
    };
  }
  if (!clsid_text.empty()) {
    CLSID clsid = GUID_NULL;
    IID device_iid = GUID_NULL;
    CLSIDFromString(clsid_text.c_str(), &clsid);
    IIDFromString(device_iid_text.c_str(), &device_iid);
    plumeta::com::IHostInterfaceSlots* device = nullptr;
    if (SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, device_iid,
                                   reinterpret_cast<void**>(&device)))) {
      VARIANT_BOOL ok = VARIANT_FALSE;
      device->Initialize(object, &ok);
      Log("created");
      // Kept until the process ends.
    } else {
      Log("not created");
    }
  }
  if (!ref.empty() && !WriteReference(object, iid, ref)) return 1;
  if (disconnect) CoDisconnectObject(object, 0);
  const UINT_PTR limit = SetTimer(nullptr, 0, 120000, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.wParam == limit) break;
    DispatchMessageW(&message);
  }
  return 0;
}
