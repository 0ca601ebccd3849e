#pragma once

#include <memory>

#include "automation/Variant.h"

namespace plumeta {

// The host's callback object, handed to a device object's Initialize. Every
// call is synchronous: it returns when the host has answered, and the host
// may call the device object again before it does. A call that fails
// (a failure status of the host, a host that has gone) throws
// AutomationError. The ten methods keep the host interface's order.
class SignatureHost {
 public:
  virtual ~SignatureHost() = default;

  // 1. The pen handlers failed.
  virtual void DeviceErrorNotification() = 0;
  // 2. The signer accepted: new data is ready to be fetched.
  virtual void NewDataNotification() = 0;
  // 3. The signer asked for the next signature box; the value is the host's own.
  virtual Variant NextSignature() = 0;
  // 4. The signer asked for the previous signature box.
  virtual Variant PreviousSignature() = 0;
  // 5. Whether the window's Next button is enabled.
  virtual bool NextSignatureEnabled() = 0;
  // 6. Whether the window's Previous button is enabled.
  virtual bool PreviousSignatureEnabled() = 0;
  // 7. Declared for the order only; the device never calls it.
  virtual void Reserved7() = 0;
  // 8. The window is closing; `closing` is always False.
  virtual void DisplayClosing(bool closing) = 0;
  // 9. Declared for the order only; the device never calls it.
  virtual void Reserved9() = 0;
  // 10. The signer cleared the current signature.
  virtual void ClearCurrent() = 0;
};

// A reference to the host's callback object; null is Nothing.
using SignatureHostRef = std::shared_ptr<SignatureHost>;

}  // namespace plumeta
