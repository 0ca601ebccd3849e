#include "capture/SignCaptureForm.h"

namespace plumeta {

// Fingerprint capture and fingerprint data.

void SignCaptureForm::Form_Activate() {}

void SignCaptureForm::m_CmdFingerprint_Click() {}

String SignCaptureForm::FingerprintBmp() { return String(); }

bool SignCaptureForm::FingerprintIsLoaded() const { return false; }

void SignCaptureForm::FingerprintClear() {}

bool SignCaptureForm::FingerprintCapture() { return false; }

void SignCaptureForm::FingerprintLoad(const ByteArray&) {}

void SignCaptureForm::FingerprintDisplay() {}

bool SignCaptureForm::FingerprintWriteImg(const String&) { return false; }

String SignCaptureForm::FingerprintGetShortKey() { return String(); }

String SignCaptureForm::FingerprintGetRawSigData() { return String(); }

String SignCaptureForm::FingerprintGetRawSigImage() { return String(); }

bool SignCaptureForm::FingerprintSaveSigData(const String&) { return false; }

}  // namespace plumeta
