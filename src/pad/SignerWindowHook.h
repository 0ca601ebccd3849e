#pragma once

#include <functional>
#include <string>

#include "automation/Text.h"
#include "automation/Variant.h"

namespace plumeta::pad {

// What a window that shows a pad control does for the scripted signer; each
// returns whether it took place.
struct SignerWindow {
  // Asks the window to close.
  std::function<bool()> close;
  // Writes a picture of the window to a file (a UTF-8 path).
  std::function<bool(const std::string& file)> snapshot;
  // Presses the button of this accessible name.
  std::function<bool(const String& button)> press;
};

// Lets the scripted signer of `hosted`'s pad act on `window` for as long as
// the window shows the control; returns what undoes it, which is safe to call
// after the control is gone. Returns nothing when `hosted` is no pad control
// bound to a pad.
std::function<void()> ConnectSignerWindow(const ObjectRef& hosted, SignerWindow window);

}  // namespace plumeta::pad
