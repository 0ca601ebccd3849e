#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "adapters/linux/ink/Ink.h"

namespace plumeta::ink {

// The versioned text form of pen data: printable ASCII, no line breaks. Compression mode 0
// writes absolute points; any other mode writes the compact delta form. Throws InkError when
// the signature exceeds the limits the reader accepts.
std::string EncodePenData(const Signature& sig, std::int32_t compression_mode);

// Reads either form back. Throws InkError on anything malformed or beyond the limits.
Signature DecodePenData(std::string_view text);

}  // namespace plumeta::ink
