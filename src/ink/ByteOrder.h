#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace plumeta::ink {

// Four bytes of `v` from `at` on, lowest first.
inline void StoreLe32(std::uint8_t* at, std::uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &v, 4);
  } else {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
}

// Four bytes of `v` from `at` on, highest first.
inline void StoreBe32(std::uint8_t* at, std::uint32_t v) {
  StoreLe32(at, (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}

// The eight bytes from `at` on as a number, the first byte lowest.
inline std::uint64_t LoadLe64(const std::uint8_t* at) {
  std::uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, at, 8);
  } else {
    for (int i = 0; i < 8; ++i) v |= std::uint64_t{at[i]} << (8 * i);
  }
  return v;
}

}  // namespace plumeta::ink
