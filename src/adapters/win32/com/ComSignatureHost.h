#pragma once

#include <memory>

#include "adapters/win32/com/ComInterfaces.h"
#include "platform/SignatureHost.h"

namespace plumeta::com {

// The host's callback object as the server reaches it: its ISignatureHost
// called by slot through its method table (ISignatureHostSlots), each call
// waiting at most the time limit (CallWaits::Run) while the apartment goes on
// dispatching. A failed call throws the automation error that
// FromFailedCall gives. The seventh and ninth slots keep the order only:
// the device never calls them. Made with std::make_shared: a call keeps
// the proxy alive while it runs, whatever the device does with its
// reference meanwhile.
class ComSignatureHost : public SignatureHost, public std::enable_shared_from_this<ComSignatureHost> {
 public:
  // Ten minutes, as on the bus: a host may show its own dialogs inside a callback.
  static constexpr int kDefaultTimeoutMs = 10 * 60 * 1000;

  // Takes a reference of its own on `host` (not null), the interface `iid`
  // (the edition's callback interface) of the host's object.
  ComSignatureHost(ISignatureHostSlots* host, const IID& iid, int timeout_ms = kDefaultTimeoutMs);
  ~ComSignatureHost() override;
  ComSignatureHost(const ComSignatureHost&) = delete;
  ComSignatureHost& operator=(const ComSignatureHost&) = delete;

#define PLUMETA_COM_SIGNATURE_HOST_DECLARE(slot, dispid, Kind, Name, Cpp, Result, ...) \
  PLUMETA_MT_RESULT(Result)                                                            \
  Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_MT_CPP_PARAM, PLUMETA_MT_COMMA, __VA_ARGS__)) override;
  PLUMETA_SIGNATURE_HOST(PLUMETA_COM_SIGNATURE_HOST_DECLARE)
#undef PLUMETA_COM_SIGNATURE_HOST_DECLARE

  // Returns false when the host's object is known to be gone (its process
  // ended or it disconnected), from a round trip that asks it for an
  // interface no host has; true when it answered or the answer says nothing.
  bool Answers();

 private:
  template <class R, class F>
  R Call(F call);

  ISignatureHostSlots* host_;
  IID iid_;
  int timeout_ms_;
};

}  // namespace plumeta::com
