#pragma once

#include <cstdint>

#include "automation/Text.h"
#include "platform/Clock.h"

namespace plumeta {

// The names of the image files GetImage writes and Terminate removes: one rule
// for both.

// Returns the name of the image file written at a UTC time:
// "<user>_<17 digits: year to milliseconds><the format's extension>".
String ImageFileName(const String& user, const DateTime& utc, std::int16_t format);

// Returns the pattern that names every image file of a user in a format
// ("<user>_20*<extension>"): what Terminate removes from the image folder.
String ImageFilePattern(const String& user, std::int16_t format);

// The image format codes with distinct extensions, one each.
inline constexpr std::int16_t kImageFormatsByExtension[] = {0, 3, 5, 7, 8, 9};

}  // namespace plumeta
