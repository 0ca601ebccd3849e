#pragma once

#include <memory>

#include "automation/Text.h"
#include "platform/PadControl.h"
#include "platform/SignatureHost.h"

namespace plumeta {

struct GlobalVars;
class PlumetaZEVDevice;
class SignCaptureForm;

// How the device class reaches its capture window, the window's pad control,
// the host's callback object, its settings and the log. Each returns its own
// reference, so what it names stays alive for the caller's statement even when
// a host callback in that statement terminates or releases the device.

// Returns the device's capture window; raises error 91 when it has none.
std::shared_ptr<SignCaptureForm> WindowOf(const PlumetaZEVDevice& device);

// Returns the capture window's pad control; raises error 91 when there is no
// window or the window has no pad control.
std::shared_ptr<PadControl> PadOf(const PlumetaZEVDevice& device);

// Returns the host's callback object; raises error 91 when it is not set.
SignatureHostRef HostOf(const PlumetaZEVDevice& device);

// Returns a value of the edition's settings key (HKEY_LOCAL_MACHINE) as text;
// empty when it is missing or unreadable.
String DeviceSetting(GlobalVars& globals, StringView name);

// Writes a trace line under the device class's source name; raises error 91
// when there is no log.
void DeviceTrace(GlobalVars& globals, const String& text);

}  // namespace plumeta
