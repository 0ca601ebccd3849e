#pragma once

#include "automation/Text.h"

namespace plumeta {

// The user the process runs for.
class Session {
 public:
  virtual ~Session() = default;

  // Returns the user name of the process owner; throws AutomationError when it cannot be read.
  virtual String UserName() = 0;
};

}  // namespace plumeta
