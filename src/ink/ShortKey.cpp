/*
 * Hashes the absolute-point pen-data text (mode 0) to 8 bytes with BLAKE2b and writes them as 16
 * upper-case hex digits, high nibble first. An empty signature returns before libsodium is
 * started.
 */
#include "ink/ShortKey.h"

#include <sodium.h>

#include <string>

#include "ink/PenDataText.h"
#include "ink/SodiumBox.h"

namespace plumeta::ink {

std::u16string ShortKey(const Signature& sig) {
  if (sig.Empty()) return {};
  EnsureSodium();
  const std::string plain = EncodePenData(sig, 0);
  unsigned char hash[8];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                     nullptr, 0);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::u16string key;
  for (unsigned char b : hash) {
    key.push_back(static_cast<char16_t>(kHex[b >> 4]));
    key.push_back(static_cast<char16_t>(kHex[b & 15]));
  }
  return key;
}

}  // namespace plumeta::ink
