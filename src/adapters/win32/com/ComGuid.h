#pragma once

#include <windows.h>

#include <string>

#include "automation/Text.h"

namespace plumeta::com {

// Returns "{XXXXXXXX-...}" for an identifier written without braces (as the
// edition records hold them).
std::wstring Braced(StringView guid);

// Returns the GUID of an identifier written without braces; GUID_NULL when
// it is no identifier.
GUID GuidOf(StringView guid);

}  // namespace plumeta::com
