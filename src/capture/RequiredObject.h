#pragma once

#include <memory>

#include "automation/AutomationError.h"

namespace plumeta {

// Returns the object a reference holds; raises error 91 (object not set) for
// Nothing, as a member call on Nothing does. Call it within the expression
// that uses the object, so that a locked weak reference stays alive for it.
template <class T>
T& Required(const std::shared_ptr<T>& object) {
  if (!object) Raise(err::kObjectNotSet);
  return *object;
}

}  // namespace plumeta
