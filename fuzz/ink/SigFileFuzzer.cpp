// The signature-file reader takes any bytes without a crash or a read past the end; files made
// under the fuzz key (the seeds) reach the pen-data reader behind the decryption.
#include <cstdint>
#include <vector>

#include "ink/InkError.h"
#include "ink/SigFile.h"

using namespace plumeta::ink;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const SigKey key = SigKey::FromText(u"fuzz key");
  const std::vector<std::uint8_t> bytes(data, data + size);
  try {
    (void)ReadSigFile(bytes, key);
  } catch (const InkError&) {
  }
  return 0;
}
