#pragma once

#include <cstdint>
#include <utility>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "ink/InkError.h"

namespace plumeta::pad {

// Runs an ink routine for the control; its failure becomes the control's automation error of
// that number, saying what could not be done and why.
template <class F>
auto InkCall(std::int32_t number, const char16_t* what, F&& routine) -> decltype(routine()) {
  try {
    return std::forward<F>(routine)();
  } catch (const ink::InkError& e) {
    throw AutomationError(number, String(u"Scrivex: ") + what + u": " + FromUtf8(e.what()));
  }
}

}  // namespace plumeta::pad
