#pragma once

#include <string>
#include <string_view>

#include "ink/Ink.h"
#include "ink/SigKey.h"

namespace plumeta::ink {

// Pen data encrypted under a key (XChaCha20-Poly1305, random nonce) as printable text:
// "PZE1:" followed by the base64 text of nonce and ciphertext.
std::string SealPenData(const Signature& sig, const SigKey& key);

// Reads sealed text back; an empty text is an empty signature. Throws InkError when the text
// is not sealed pen data, the key is wrong or the text was changed; nothing is partially returned.
Signature OpenPenData(std::string_view sealed_text, const SigKey& key);

// True when the text begins with the sealed form's prefix (it may still fail to open).
bool IsSealedPenData(std::string_view text);

}  // namespace plumeta::ink
