#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plumeta::testing_support {

// Returns the base64 text of the bytes written out the plainest way, group by group (standard
// alphabet, "=" padding, no line breaks): the yardstick for the fast encoders.
inline std::u16string ReferenceBase64(const std::uint8_t* bytes, std::size_t n) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::u16string text;
  for (std::size_t k = 0; k < n; k += 3) {
    const unsigned b0 = bytes[k];
    const unsigned b1 = k + 1 < n ? bytes[k + 1] : 0;
    const unsigned b2 = k + 2 < n ? bytes[k + 2] : 0;
    text += static_cast<char16_t>(kAlphabet[b0 / 4]);
    text += static_cast<char16_t>(kAlphabet[(b0 % 4) * 16 + b1 / 16]);
    text += k + 1 < n ? static_cast<char16_t>(kAlphabet[(b1 % 16) * 4 + b2 / 64]) : u'=';
    text += k + 2 < n ? static_cast<char16_t>(kAlphabet[b2 % 64]) : u'=';
  }
  return text;
}

}  // namespace plumeta::testing_support
