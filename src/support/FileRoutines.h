#pragma once

#include <cstdint>

#include "automation/Text.h"

namespace plumeta {

struct GlobalVars;

// Creates every missing folder of a path, from the top, at "\" and "/"
// separators (a "\" is appended when the path ends in neither). A level that
// cannot be created is reported and the next level is tried.
void CreateAllFoldersInPath(GlobalVars& globals, const String& path);

// Returns whether a file exists; a failure is reported and gives false.
bool FileExists(GlobalVars& globals, const String& path);

// Returns whether a folder exists; a failure is reported and gives false.
bool FolderExists(GlobalVars& globals, const String& path);

// Returns the path with "/" appended unless it already ends in "\" or "/".
String AddTrailingSlash(const String& path);

// Returns the file extension of an image format code: ".bmp", ".jpg", ".tif",
// ".wmf", ".emf", or ".img" for a code outside 0 to 8.
String ImageExt(std::int16_t format);

}  // namespace plumeta
