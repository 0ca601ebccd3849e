/*
 * Gives the device code checked access to its window, pad control and host: each accessor copies a
 * shared reference out of the device and raises kObjectNotSet instead of returning null. The two
 * helpers pass the globals on to the registry reader and the logger.
 */
#include "device/DeviceReach.h"

#include "automation/AutomationError.h"
#include "capture/SignCaptureForm.h"
#include "device/PlumetaZEVDevice.h"
#include "support/GlobalVars.h"
#include "support/Log.h"
#include "support/RegistryFuncs.h"

namespace plumeta {

std::shared_ptr<SignCaptureForm> WindowOf(const PlumetaZEVDevice& device) {
  std::shared_ptr<SignCaptureForm> window = device.m_SignCaptureForm;
  if (!window) Raise(err::kObjectNotSet);
  return window;
}

std::shared_ptr<PadControl> PadOf(const PlumetaZEVDevice& device) {
  // Going through WindowOf means a missing window raises there, before the pad itself is checked.
  std::shared_ptr<PadControl> pad = WindowOf(device)->Scrivex1();
  if (!pad) Raise(err::kObjectNotSet);
  return pad;
}

SignatureHostRef HostOf(const PlumetaZEVDevice& device) {
  SignatureHostRef host = device.m_Host;
  if (!host) Raise(err::kObjectNotSet);
  return host;
}

String DeviceSetting(GlobalVars& globals, StringView name) {
  return RegKeyGetString(globals, kHkeyLocalMachine, String(globals.edition.settings_key), String(name));
}

void DeviceTrace(GlobalVars& globals, const String& text) {
  LogMsg(globals, modules::kPlumetaZEVDevice, text);
}

}  // namespace plumeta
