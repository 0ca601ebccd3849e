/*
 * Returns the control's existing ScrivexWidget, or makes a parentless one; anything other than a
 * ScrivexControl gives null.
 */
#include "adapters/qt/pad/ViewOf.h"

#include <memory>

#include "adapters/qt/pad/ScrivexWidget.h"
#include "pad/ScrivexControl.h"

namespace plumeta::pad::qt {

QWidget* ViewOf(const ObjectRef& hosted) {
  const auto control = std::dynamic_pointer_cast<ScrivexControl>(hosted);
  if (!control) return nullptr;
  if (auto* view = dynamic_cast<ScrivexWidget*>(control->View())) return view;
  // The constructor makes the widget the control's view, so later calls return this same widget.
  return new ScrivexWidget(control.get());
}

}  // namespace plumeta::pad::qt
