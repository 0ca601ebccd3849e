// bench_com_ping.exe: the bare out-of-process COM server of the COM benchmark.
// One class (PingObject) whose one method does nothing, served on one
// single-threaded apartment, as the device servers serve theirs.
//   bench_com_ping.exe /regserver     registers the class and its type library
//   bench_com_ping.exe /unregserver   removes both
// (in the machine's classes when it runs elevated, else the user's, as the
// device servers do: Wine's COM reads the machine's classes alone, and every
// process there runs elevated).
//   bench_com_ping.exe -Embedding     started by COM: serves until the last object is released
// A server started by COM that gets no object within 30 s exits.
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <atomic>
#include <string>

#include "PingObject.h"
#include "adapters/win32/com/ComRegistration.h"

namespace plumeta::bench {
namespace {

constexpr UINT kIdleExitMs = 30000;
DWORD g_main_thread = 0;
std::atomic<long> g_objects{0};

GUID Guid(const wchar_t* text) {
  GUID guid{};
  CLSIDFromString(text, &guid);
  return guid;
}

class PingObject final : public IPingObject {
 public:
  PingObject() { ++g_objects; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, Guid(kPingInterface))) {
      *out = static_cast<IPingObject*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      delete this;
      // The last object ends the server.
      if (--g_objects == 0) PostThreadMessageW(g_main_thread, WM_QUIT, 0, 0);
    }
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Ping() override { return S_OK; }

 private:
  std::atomic<ULONG> references_{1};
};

class PingFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The factory lives as long as the process.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* object = new PingObject;
    const HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

std::wstring ThisProgram() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

std::wstring ClassKey() { return std::wstring(L"Software\\Classes\\CLSID\\") + kPingClass; }

HKEY Root(com::RegistrationScope scope) {
  return scope == com::RegistrationScope::kMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// The class, and the type library (the automation marshaler for the
// interface) with its locale-0 key.
int Register() {
  const com::RegistrationScope scope = com::ScopeOfThisProcess();
  const std::wstring server = L"\"" + ThisProgram() + L"\"";
  const std::wstring local_server = ClassKey() + L"\\LocalServer32";
  if (RegSetKeyValueW(Root(scope), ClassKey().c_str(), nullptr, REG_SZ, L"PingObject",
                      sizeof L"PingObject") != ERROR_SUCCESS ||
      RegSetKeyValueW(Root(scope), local_server.c_str(), nullptr, REG_SZ, server.c_str(),
                      static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
    return 1;
  return SUCCEEDED(com::RegisterHostKit(ThisProgram(), scope)) ? 0 : 1;
}

int Unregister() {
  const com::RegistrationScope scope = com::ScopeOfThisProcess();
  const LSTATUS status = RegDeleteTreeW(Root(scope), ClassKey().c_str());
  const HRESULT hr = com::UnregisterHostKit(ThisProgram(), scope);
  return (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) && SUCCEEDED(hr) ? 0 : 1;
}

int Serve() {
  g_main_thread = GetCurrentThreadId();
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  static PingFactory factory;
  DWORD cookie = 0;
  if (FAILED(CoRegisterClassObject(Guid(kPingClass), &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                   &cookie))) {
    CoUninitialize();
    return 1;
  }
  const UINT_PTR idle = SetTimer(nullptr, 0, kIdleExitMs, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.wParam == idle) {
      KillTimer(nullptr, idle);
      if (g_objects == 0) break;
      continue;
    }
    DispatchMessageW(&message);
  }
  CoRevokeClassObject(cookie);
  CoUninitialize();
  return 0;
}

}  // namespace
}  // namespace plumeta::bench

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const std::wstring first = arguments && count > 1 ? arguments[1] : L"";
  LocalFree(arguments);
  if (first == L"/regserver" || first == L"-regserver") return plumeta::bench::Register();
  if (first == L"/unregserver" || first == L"-unregserver") return plumeta::bench::Unregister();
  if (first == L"-Embedding" || first == L"/Embedding") return plumeta::bench::Serve();
  return 2;
}
