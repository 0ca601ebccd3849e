/*
 * Looks up the effective user's login name in the user database with the reentrant getpwuid_r.
 */
#include "adapters/posix/PosixSession.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "automation/AutomationError.h"

namespace plumeta::adapters {

String PosixSession::UserName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when it sets no size, and a 16384-byte buffer is used then.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_name) {
    Raise(err::kPermissionDenied);
  }
  return FromUtf8(found->pw_name);
}

}  // namespace plumeta::adapters
