#pragma once

#include <optional>
#include <vector>

#include "automation/Text.h"

namespace plumeta::adapters {

// A Windows path reduced to its drive and the names below the drive's root.
struct DrivePath {
  char drive = 'c';           // lower-case letter
  std::vector<String> parts;  // no ".", "..", or empty names

  // Parses "C:\X\Y", "c:/X/Y", "\X\Y" (drive C), "X\Y" (from the root of drive
  // C) and mixes of "\" and "/". "." is dropped and ".." removes the name
  // before it but never climbs above the drive's root. Nothing for a path
  // holding a NUL character.
  static std::optional<DrivePath> Parse(StringView path);

  // Returns whether a path names a drive ("C:...") or starts with "\".
  static bool LooksLikeWindowsPath(StringView path);
};

}  // namespace plumeta::adapters
