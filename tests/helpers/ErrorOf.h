#pragma once

#include <cstdint>

#include "automation/AutomationError.h"

namespace plumeta::testing_support {

// Returns the number of the automation error that a call raises, or 0 when it
// raises none.
template <class F>
std::int32_t ErrorOf(F&& call) {
  try {
    call();
  } catch (const AutomationError& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace plumeta::testing_support
