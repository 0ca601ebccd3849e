// The pen-data text readers (plain and sealed) take any text without a crash, and what the plain
// reader accepts is written in both forms as the plainest writer writes it and survives the round
// trip.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ink/InkError.h"
#include "ink/PenDataText.h"
#include "ink/SigCrypto.h"
#include "helpers/PenDataReference.h"

using namespace plumeta::ink;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const Signature sig = DecodePenData(text);
    for (int mode : {0, 1}) {
      const std::string written = EncodePenData(sig, mode);
      if (written != plumeta::testing_support::ReferencePenDataText(sig, mode)) std::abort();
      if (!(DecodePenData(written) == sig)) std::abort();
    }
  } catch (const InkError&) {
  }
  static const SigKey key = SigKey::FromText(u"fuzz key");
  try {
    (void)OpenPenData(text, key);
  } catch (const InkError&) {
  }
  return 0;
}
