#include "adapters/win32/com/CallWaits.h"

#include <objbase.h>
#include <windows.h>

#include <vector>

namespace plumeta::com {
namespace {

// How often a waiting thread gets a message, so that the filter looks at
// the limit even when nothing else arrives.
constexpr UINT kTickMs = 100;

struct Limit {
  ULONGLONG due;
};

thread_local std::vector<Limit> t_limits;
thread_local UINT_PTR t_tick = 0;

class LimitFilter final : public IMessageFilter {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IMessageFilter) {
      *out = static_cast<IMessageFilter*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override {
    return SERVERCALL_ISHANDLED;
  }
  // A call the other side refused (busy): not tried again.
  DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD, DWORD) override { return static_cast<DWORD>(-1); }
  DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override {
    if (!t_limits.empty() && GetTickCount64() >= t_limits.back().due) return PENDINGMSG_CANCELCALL;
    return PENDINGMSG_WAITDEFPROCESS;
  }
};

LimitFilter g_filter;
thread_local bool t_installed = false;

}  // namespace

bool CallWaits::Install() {
  if (t_installed) return true;
  IMessageFilter* previous = nullptr;
  if (FAILED(CoRegisterMessageFilter(&g_filter, &previous))) return false;
  if (previous) previous->Release();
  t_installed = true;
  return true;
}

void CallWaits::Uninstall() {
  if (!t_installed) return;
  IMessageFilter* previous = nullptr;
  CoRegisterMessageFilter(nullptr, &previous);
  if (previous) previous->Release();
  t_installed = false;
}

CallWaits::Deadline::Deadline(int ms) {
  t_limits.push_back(Limit{GetTickCount64() + static_cast<ULONGLONG>(ms < 0 ? 0 : ms)});
  if (!t_tick) t_tick = SetTimer(nullptr, 0, kTickMs, nullptr);
}

CallWaits::Deadline::~Deadline() {
  t_limits.pop_back();
  if (t_limits.empty() && t_tick) {
    KillTimer(nullptr, t_tick);
    t_tick = 0;
  }
}

int CallWaits::Depth() { return static_cast<int>(t_limits.size()); }

}  // namespace plumeta::com
