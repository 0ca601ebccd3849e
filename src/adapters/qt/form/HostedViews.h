#pragma once

#include <QWidget>
#include <functional>

#include "automation/Variant.h"

namespace plumeta::form {

class QtFormSurface;

// How the Qt surfaces show hosted controls, given to them where the program is
// assembled (the surfaces know no control of their own).
struct HostedViews {
  // Returns the widget that shows a hosted control, or null (an empty area
  // then keeps the control's place). The surface parents the widget while its
  // window shows it and hands it back, hidden and without a parent, when the
  // window ends.
  std::function<QWidget*(const ObjectRef& hosted)> view;
  // Told that a window now shows a hosted control; the function it returns (if
  // any) is called when that window ends, before its widgets go.
  std::function<std::function<void()>(const ObjectRef& hosted, QtFormSurface& window)> attach;
};

}  // namespace plumeta::form
