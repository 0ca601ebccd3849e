/*
 * MakeSigFile returns no bytes for any signature and key, and ReadSigFile throws InkError for any
 * bytes.
 */
#include "adapters/linux/ink/SigFile.h"

#include "adapters/linux/ink/InkError.h"

namespace plumeta::ink {

std::vector<std::uint8_t> MakeSigFile(const Signature&, const SigKey&) { return {}; }
Signature ReadSigFile(const std::vector<std::uint8_t>&, const SigKey&) {
  throw InkError("signature file reader not ready");
}

}  // namespace plumeta::ink
