#pragma once

#include <string>
#include <string_view>

#include "adapters/linux/ink/Ink.h"
#include "adapters/linux/ink/SigKey.h"

namespace plumeta::ink {

// Pen data encrypted under a key (XChaCha20-Poly1305, random nonce) as printable text.
std::string SealPenData(const Signature& sig, const SigKey& key);

// Reads sealed text back; throws InkError when the key is wrong or the text was changed.
Signature OpenPenData(std::string_view sealed_text, const SigKey& key);

// True when the text has the sealed form's prefix (it may still fail to open).
bool IsSealedPenData(std::string_view text);

}  // namespace plumeta::ink
