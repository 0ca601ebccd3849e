/*
 * Derives the 32-byte key as the unsalted BLAKE2b hash of the key text's UTF-8 bytes, so the same
 * text gives the same key; the UTF-8 copy is zeroed afterwards.
 */
#include "ink/SigKey.h"

#include <sodium.h>

#include <string>

#include "ink/SodiumBox.h"
#include "automation/Text.h"

namespace plumeta::ink {

SigKey SigKey::FromText(std::u16string_view key_text) {
  EnsureSodium();
  const std::string utf8 = plumeta::ToUtf8(key_text);
  SigKey key;
  crypto_generichash(key.bytes_.data(), key.bytes_.size(),
                     reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), nullptr, 0);
  sodium_memzero(const_cast<char*>(utf8.data()), utf8.size());
  return key;
}

}  // namespace plumeta::ink
