#pragma once

#include <unknwn.h>

#include <functional>

namespace plumeta::com {

// The time limits of an apartment's outgoing calls. A call from a
// single-threaded apartment waits while it goes on dispatching incoming
// calls and window messages, and COM itself sets that wait no limit (a
// message filter's cancel is honoured under Wine only once the answer has
// come). Run() makes the call from a worker thread in the process's
// multithreaded apartment, over a proxy of its own, while the calling
// thread dispatches as in a call of its own for at most the limit; a call
// still running then is abandoned: it ends by itself, its results dropped.
// Nested waits end last in, first out, each at its own limit.
class CallWaits {
 public:
  // What Run() does on the worker's proxy (the interface `iid` of the
  // target); it returns the call's result. Anything it writes must outlive
  // an abandoned call: keep it in state the function owns.
  using Call = std::function<HRESULT(void* proxy)>;

  // Runs `call` on the interface `iid` of `target` (an object or proxy of
  // the calling thread's single-threaded apartment) and returns its result;
  // RPC_E_TIMEOUT when it has not ended within `ms`, or the failure of
  // reaching the target from the worker.
  static HRESULT Run(IUnknown* target, const IID& iid, int ms, Call call);

  // The number of the calling thread's outgoing calls waiting (nested).
  static int Depth();
};

}  // namespace plumeta::com
