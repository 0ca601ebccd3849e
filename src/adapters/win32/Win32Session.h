#pragma once

#include "platform/Session.h"

namespace plumeta::adapters {

// The Windows user the process runs for.
class Win32Session : public Session {
 public:
  // Returns the user name that GetUserName gives; throws AutomationError 70
  // when Windows gives none.
  String UserName() override;
};

}  // namespace plumeta::adapters
