#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/Edition.h"

namespace plumeta::host {

// What plumeta-host.exe is asked to do.
struct WindowsHostOptions {
  // The server build whose object signs.
  const Edition* edition = &editions::k2018_2;
  // How long the host waits for the signer, in seconds.
  int timeout_s = 120;
  // Where the signature file and the copies of the results go.
  std::filesystem::path out = L"C:\\Tavex\\Signed";
  // The text shown on the pad's LCD and the annotation.
  std::wstring content = L"I agree to the terms of this document.";
  std::wstring annotation = L"Plumeta reference host";
  // The hash the signature is bound to; empty: the SHA-256 of `content` (UTF-8) in hex.
  std::wstring document_hash;
};

// The road of one signing through a COM server, as a host application drives
// it, early-bound by slot: create the class, Initialize it with the host's
// callback object, DetectDevice, SetDisplayContent / SetAnnotation, Display,
// wait for the signer (polling NewDataCheck while dispatching the server's
// callbacks); inside NewDataNotification fetch the pen data; then a base64
// image (GetSigData 3), an image file (GetImage), the pen data bound to the
// document hash (SetSigData 1), a signature file (SaveSigData), loaded back
// (SetSigData 2: refused under another hash, then accepted), Terminate and
// Release. Every step prints one line; at the end the host prints where its
// files are. The calling thread must be in a single-threaded apartment.
// Returns 0 when signed, 1 when not.
int RunSigning(const WindowsHostOptions& options, std::FILE* out);

}  // namespace plumeta::host
