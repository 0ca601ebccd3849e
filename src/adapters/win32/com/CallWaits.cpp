/*
 * Run hands one call to a new worker thread. The target's interface is marshalled into a stream;
 * the worker joins the multithreaded apartment, unmarshals a proxy, makes the call and signals an
 * event. Meanwhile the caller waits on that event with CoWaitForMultipleHandles, dispatching calls
 * and messages. Both sides share the Pending, and t_depth counts this thread's waits in progress.
 */
#include "adapters/win32/com/CallWaits.h"

#include <objbase.h>
#include <windows.h>

#include <memory>
#include <utility>

namespace plumeta::com {
namespace {

// One call handed to a worker; shared by the caller and the worker, so that
// an abandoned call's state lives until the worker is done with it.
struct Pending {
  Pending() : done(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Pending() {
    if (stream) stream->Release();
    if (done) CloseHandle(done);
  }
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;

  HANDLE done;
  IStream* stream = nullptr;
  IID iid{};
  CallWaits::Call call;
  HRESULT result = E_UNEXPECTED;
};

DWORD WINAPI Work(void* parameter) {
  std::shared_ptr<Pending> pending;
  {
    auto* handed = static_cast<std::shared_ptr<Pending>*>(parameter);
    // From here the worker owns its reference; the heap copy only carried it across CreateThread.
    pending = std::move(*handed);
    delete handed;
  }
  HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (SUCCEEDED(hr)) {
    void* proxy = nullptr;
    // The call releases the stream, so the field is nulled to keep ~Pending from releasing it
    // again.
    hr = CoGetInterfaceAndReleaseStream(std::exchange(pending->stream, nullptr), pending->iid, &proxy);
    if (SUCCEEDED(hr)) {
      hr = pending->call(proxy);
      static_cast<IUnknown*>(proxy)->Release();
    }
    // Destroys the call's captured state on the worker while COM is still initialised there.
    pending->call = nullptr;
    CoUninitialize();
  }
  pending->result = hr;
  SetEvent(pending->done);
  return 0;
}

thread_local int t_depth = 0;

}  // namespace

HRESULT CallWaits::Run(IUnknown* target, const IID& iid, int ms, Call call) {
  auto pending = std::make_shared<Pending>();
  if (!pending->done) return HRESULT_FROM_WIN32(GetLastError());
  pending->iid = iid;
  pending->call = std::move(call);
  HRESULT hr = CoMarshalInterThreadInterfaceInStream(iid, target, &pending->stream);
  if (FAILED(hr)) return hr;
  auto* handed = new std::shared_ptr<Pending>(pending);
  HANDLE thread = CreateThread(nullptr, 0, &Work, handed, 0, nullptr);
  if (!thread) {
    const HRESULT failed = HRESULT_FROM_WIN32(GetLastError());
    delete handed;
    // Releases the marshalled reference that the worker will never unmarshal.
    CoReleaseMarshalData(pending->stream);
    return failed;
  }
  CloseHandle(thread);
  ++t_depth;
  DWORD index = 0;
  hr = CoWaitForMultipleHandles(COWAIT_DISPATCH_CALLS | COWAIT_DISPATCH_WINDOW_MESSAGES,
                                static_cast<DWORD>(ms < 0 ? 0 : ms), 1, &pending->done, &index);
  --t_depth;
  // On a time-out the worker runs on, and its own reference keeps Pending alive.
  if (hr == RPC_S_CALLPENDING) return RPC_E_TIMEOUT;
  if (FAILED(hr)) return hr;
  return pending->result;
}

int CallWaits::Depth() { return t_depth; }

}  // namespace plumeta::com
