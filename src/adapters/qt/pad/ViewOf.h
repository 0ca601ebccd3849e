#pragma once

#include "automation/Dispatch.h"

class QWidget;

namespace plumeta::pad::qt {

// The widget that shows a hosted pad control of ours, made on first use (needs a QApplication);
// null for an object that is no pad control of ours. A window takes it as its child; it shows
// plain paper once its control is gone, and goes with its control when no window holds it.
QWidget* ViewOf(const ObjectRef& hosted);

}  // namespace plumeta::pad::qt
