#pragma once

#include <cstdint>
#include <vector>

#include "ink/Ink.h"
#include "ink/SigKey.h"

namespace plumeta::ink {

// The bytes of a signature file: the magic "PZSIG", a version byte, a 24-byte nonce and the
// XChaCha20-Poly1305 ciphertext of the compact pen-data text (header bound as associated data).
std::vector<std::uint8_t> MakeSigFile(const Signature& sig, const SigKey& key);

// Reads a signature file; throws InkError on a bad magic or version, a wrong key or any change.
Signature ReadSigFile(const std::vector<std::uint8_t>& bytes, const SigKey& key);

}  // namespace plumeta::ink
