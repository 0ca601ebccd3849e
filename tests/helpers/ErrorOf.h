#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "automation/AutomationError.h"
#include "automation/Text.h"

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

// Returns the automation error that a call raises as its number and
// description, or {0, ""} when it raises none.
template <class F>
std::pair<std::int32_t, std::string> ErrorTextOf(F&& call) {
  try {
    call();
  } catch (const AutomationError& e) {
    return {e.Number(), ToUtf8(e.Description())};
  }
  return {0, ""};
}

}  // namespace plumeta::testing_support
