#pragma once

#include <cstdint>

#include "automation/Text.h"
#include "platform/Registry.h"

namespace plumeta {

struct GlobalVars;

// Returns the text of a value of an open key: REG_SZ as stored (without its
// terminating NUL), REG_DWORD as signed decimal text, REG_BINARY as UTF-16
// code units; empty text for a missing value, a failed read or any other type.
String RegQueryStringValue(GlobalVars& globals, RegKey key, const String& value_name);

// Opens a key for reading, returns the text of one of its values and closes
// it again; empty text when the key or value is missing or unreadable.
String RegKeyGetString(GlobalVars& globals, RegKey root, const String& key_path, const String& value_name);

// Creates or opens a key (class text "0") and stores the text as REG_SZ with
// its terminating NUL. Returns 0, or the Windows status of the create or the write.
std::int32_t RegKeySetString(GlobalVars& globals, RegKey root, const String& key_path,
                             const String& value_name, const String& text);

// Reads one key of an INI file; the value is cut to 254 characters, and a
// missing file, section or key gives the default text.
String IniGetString(GlobalVars& globals, const String& path, const String& section, const String& key,
                    const String& default_text);

}  // namespace plumeta
