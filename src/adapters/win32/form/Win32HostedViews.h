#pragma once

#include <windows.h>

#include <functional>

#include "automation/Variant.h"

namespace plumeta::form {

class Win32FormSurface;

// A hosted control's child window in a form, and how the control takes it back.
struct HostedChild {
  HWND window = nullptr;
  // Called when the form ends, before its window goes: the control takes its
  // window out of the form (hidden) and keeps it for the next form.
  std::function<void()> release;
};

// How the Win32 surfaces show hosted controls, given to them where the program
// is assembled (the surfaces know no control of their own).
struct Win32HostedViews {
  // Puts the window that shows a hosted control into `parent` as a child
  // window; no window (an empty area then keeps the control's place) for a
  // control it cannot show.
  std::function<HostedChild(const ObjectRef& hosted, HWND parent)> view;
  // Told that a form now shows a hosted control; the function it returns (if
  // any) is called when that form ends, before its windows go.
  std::function<std::function<void()>(const ObjectRef& hosted, Win32FormSurface& form)> attach;
};

}  // namespace plumeta::form
