#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ink/Ink.h"

namespace plumeta::ink {

// Limits of the pen-data text; the writer refuses what the reader would refuse.
inline constexpr std::int32_t kMaxLogicalSize = 1000000;
inline constexpr std::int32_t kMaxCoordinate = 1000000;  // |x| and |y|
inline constexpr std::int32_t kMaxStrokes = 65536;
inline constexpr std::int32_t kMaxPoints = 1000000;  // over all strokes

// The versioned text form of pen data: printable ASCII, no line breaks. Compression mode 0
// writes absolute points; any other mode writes the compact delta form. Throws InkError when
// the signature is beyond the limits above or has a negative time.
std::string EncodePenData(const Signature& sig, std::int32_t compression_mode);

// Reads either form back; an empty text is an empty signature. Throws InkError on anything
// malformed or beyond the limits, and never reads outside the text.
Signature DecodePenData(std::string_view text);

}  // namespace plumeta::ink
