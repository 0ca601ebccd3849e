#pragma once

#include <memory>

#include "automation/Variant.h"
#include "platform/SignatureHostMembers.h"

namespace plumeta {

// The host's callback object, handed to a device object's Initialize. Every
// call is synchronous: it returns when the host has answered, and the host
// may call the device object again before it does. A call that fails
// (a failure status of the host, a host that has gone) throws
// AutomationError. The ten methods keep the host interface's order.
class SignatureHost {
 public:
  virtual ~SignatureHost() = default;

  // The ten methods: a pure virtual function per row of PLUMETA_SIGNATURE_HOST
  // (platform/SignatureHostMembers.h, which says what each is told or
  // answers), in its order: `void DeviceErrorNotification()`, ...,
  // `Variant NextSignature()`, `bool NextSignatureEnabled()`, ...,
  // `void DisplayClosing(bool closing)`, ..., `void ClearCurrent()`.
#define PLUMETA_SIGNATURE_HOST_DECLARE(slot, dispid, Kind, Name, Cpp, Result, ...) \
  virtual PLUMETA_MT_RESULT(Result)                                                \
      Cpp(PLUMETA_MT_FOR_EACH(PLUMETA_MT_CPP_PARAM, PLUMETA_MT_COMMA, __VA_ARGS__)) = 0;
  PLUMETA_SIGNATURE_HOST(PLUMETA_SIGNATURE_HOST_DECLARE)
#undef PLUMETA_SIGNATURE_HOST_DECLARE
};

// A reference to the host's callback object; null is Nothing.
using SignatureHostRef = std::shared_ptr<SignatureHost>;

}  // namespace plumeta
