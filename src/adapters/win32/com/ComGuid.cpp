/*
 * Turns brace-less identifier text into the braced wide form that COM parses, and into a GUID, or
 * GUID_NULL when CLSIDFromString rejects it.
 */
#include "adapters/win32/com/ComGuid.h"

#include <objbase.h>

namespace plumeta::com {

std::wstring Braced(StringView guid) {
  std::wstring text = L"{";
  for (char16_t c : guid) text += static_cast<wchar_t>(c);
  return text + L"}";
}

GUID GuidOf(StringView guid) {
  GUID id = GUID_NULL;
  std::wstring text = Braced(guid);
  if (FAILED(CLSIDFromString(text.data(), &id))) return GUID_NULL;
  return id;
}

}  // namespace plumeta::com
