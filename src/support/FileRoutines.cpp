/*
 * Creates every folder along a path, checks whether files or folders exist, and builds path and
 * extension text. Each platform call runs as a numbered step of a procedure that Begin routes
 * under kGlobalVars.
 */
#include "support/FileRoutines.h"

#include "automation/Procedure.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"

namespace plumeta {

namespace {
bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// A failed platform check never yields true, because result starts false and only the step sets
// it.
bool Exists(GlobalVars& globals, const String& path, const char16_t* label, bool folder) {
  Procedure p = Begin(globals, modules::kGlobalVars, label);
  bool result = false;
  p.Step(30, [&] {
    result = folder ? globals.platform.files.FolderExists(path) : globals.platform.files.FileExists(path);
  });
  return result;
}
}  // namespace

void CreateAllFoldersInPath(GlobalVars& globals, const String& path) {
  Procedure p = Begin(globals, modules::kGlobalVars, u"CreateAllFoldersInPath");
  String full = path;
  String prefix;
  p.DecorateText([&](String& text, const AutomationError&) {
    text += u" creating folder '" + prefix + u"' in path '" + full + u"'";
  });
  // A path without a trailing separator gets a backslash so that its last part is created too:
  // C:\a\b becomes C:\a\b\, and an empty path becomes a lone backslash.
  if (p.Test(30, [&] { return full.empty() || !IsSeparator(full.back()); })) {
    p.Step(40, [&] { full += u'\\'; });
  }
  std::size_t position = 0;
  while (true) {
    std::size_t separator = String::npos;
    p.Step(80, [&] {
      for (std::size_t i = position; i < full.size(); ++i) {
        if (IsSeparator(full[i])) {
          separator = i;
          break;
        }
      }
    });
    if (separator == String::npos) break;  // (90)
    p.Step(120, [&] { prefix = full.substr(0, separator + 1); });
    if (p.Test(130, [&] { return !FolderExists(globals, prefix); })) {
      p.Step(140, [&] { globals.platform.files.CreateFolder(prefix); });
    }
    position = separator + 1;
  }
}

bool FileExists(GlobalVars& globals, const String& path) {
  return Exists(globals, path, u"FileExists", false);
}

bool FolderExists(GlobalVars& globals, const String& path) {
  return Exists(globals, path, u"FolderExists", true);
}

// Unlike CreateAllFoldersInPath, this appends a forward slash; an empty path becomes "/".
String AddTrailingSlash(const String& path) {
  if (!path.empty() && IsSeparator(path.back())) return path;
  return path + u"/";
}

// Formats 0 to 8 map to the extensions below; any other value gets .img.
String ImageExt(std::int16_t format) {
  switch (format) {
    case 0:
    case 1:
    case 2:
      return u".bmp";
    case 3:
    case 4:
      return u".jpg";
    case 5:
    case 6:
      return u".tif";
    case 7:
      return u".wmf";
    case 8:
      return u".emf";
    default:
      return u".img";
  }
}

}  // namespace plumeta
