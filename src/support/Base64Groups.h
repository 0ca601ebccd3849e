#pragma once

// The base64 characters of whole 3-byte groups (standard alphabet), written as
// UTF-16 code units: the inner loop of the encoder, in plain code and, where
// the processor has them, with 256-bit and 512-bit vectors.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plumeta::base64 {

// The standard alphabet, the character of each 6-bit value.
inline constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The ways of encoding groups; all of them write the same characters.
enum class GroupEncoder { kPlain, kVector256, kVector512 };

// Returns whether this build can run the encoder on this processor (kPlain always).
bool CanRun(GroupEncoder encoder);

// Returns the fastest encoder that CanRun.
GroupEncoder FastestGroupEncoder();

// Writes the four characters of each of the `groups` 3-byte groups at `in` to `out`
// (4 × groups code units). Reads the 3 × groups bytes and nothing beyond them. An
// encoder that cannot run falls back to the plain one.
void EncodeGroups(const std::uint8_t* in, std::size_t groups, char16_t* out,
                  GroupEncoder encoder = FastestGroupEncoder());

}  // namespace plumeta::base64
