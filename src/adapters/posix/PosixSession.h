#pragma once

#include "platform/Session.h"

namespace plumeta::adapters {

// The session of the process owner (its effective user).
class PosixSession : public Session {
 public:
  // Returns the login name of the effective user; throws AutomationError 70
  // when the user database has no entry for it.
  String UserName() override;
};

}  // namespace plumeta::adapters
