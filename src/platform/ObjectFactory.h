#pragma once

#include "automation/Dispatch.h"
#include "automation/Text.h"

namespace plumeta {

// Creates automation objects by ProgID, as CreateObject does.
class ObjectFactory {
 public:
  virtual ~ObjectFactory() = default;

  // Returns a new object of the class registered under the ProgID (compared
  // without case). Throws AutomationError 429 when no such class can be created.
  virtual ObjectRef CreateObject(StringView prog_id) = 0;
};

}  // namespace plumeta
