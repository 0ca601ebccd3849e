#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ink/SigKey.h"

namespace plumeta::ink {

// Makes sure libsodium is ready (once, thread-safe); throws InkError when it cannot start.
void EnsureSodium();

inline constexpr std::size_t kBoxNonceBytes = 24;
inline constexpr std::size_t kBoxTagBytes = 16;

// nonce + ciphertext of the plain bytes under the key, bound to the associated data.
std::vector<std::uint8_t> SealBox(std::string_view plain, const SigKey& key, std::string_view associated);

// The plain bytes of a nonce + ciphertext box; throws InkError (what_if_wrong) when the key is
// wrong or any byte of the box or the associated data was changed.
std::vector<std::uint8_t> OpenBox(const std::uint8_t* box, std::size_t size, const SigKey& key,
                                  std::string_view associated, const char* what_if_wrong);

}  // namespace plumeta::ink
