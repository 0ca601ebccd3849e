#include "device/PlumetaZEVDevice.h"

#include "capture/SignCaptureForm.h"
#include "support/GlobalVars.h"

namespace plumeta {

// Identity, settings and life cycle.

PlumetaZEVDevice::PlumetaZEVDevice(GlobalVars& globals) : globals_(globals) {}

PlumetaZEVDevice::~PlumetaZEVDevice() = default;

String PlumetaZEVDevice::Label(StringView method) const {
  String label(globals_.edition.method_prefix);
  label += method;
  return label;
}

bool PlumetaZEVDevice::Initialize(SignatureHostRef SignatureHost) {
  m_Host = std::move(SignatureHost);
  return false;
}

void PlumetaZEVDevice::Terminate() {}

void PlumetaZEVDevice::SetTheSigWindow() {}

}  // namespace plumeta
