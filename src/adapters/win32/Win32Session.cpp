#include "adapters/win32/Win32Session.h"

#include <windows.h>

#include "adapters/win32/WideText.h"
#include "automation/AutomationError.h"

namespace plumeta::adapters {

String Win32Session::UserName() {
  // The longest user name (UNLEN) and its terminator.
  wchar_t name[257] = {};
  DWORD size = 257;
  if (!::GetUserNameW(name, &size) || name[0] == L'\0') Raise(err::kPermissionDenied);
  return FromWide(name);
}

}  // namespace plumeta::adapters
