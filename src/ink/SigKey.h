#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace plumeta::ink {

// A 256-bit key derived from a key text (BLAKE2b of the text's UTF-8 bytes).
class SigKey {
 public:
  static SigKey FromText(std::u16string_view key_text);
  const std::array<std::uint8_t, 32>& Bytes() const { return bytes_; }

 private:
  std::array<std::uint8_t, 32> bytes_{};
};

}  // namespace plumeta::ink
