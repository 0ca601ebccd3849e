#pragma once

#include <memory>

#include "adapters/posix/MachineRoot.h"
#include "platform/MessageBoxes.h"

namespace plumeta::adapters {

// Returns whether no person can answer a box: $PLUMETA_UNATTENDED is "1",
// $QT_QPA_PLATFORM is "offscreen" or "minimal", the platform is the desktop's
// (unset, xcb or wayland) and neither $DISPLAY nor $WAYLAND_DISPLAY is set, or
// the process has no QApplication.
bool IsUnattended();

// Returns the message boxes for this session: Qt boxes when a person is at the
// screen, else unattended boxes logging to <root>/messagebox.log and answering
// the question as $PLUMETA_ANSWER says.
std::unique_ptr<MessageBoxes> MakeSessionMessageBoxes(const MachineRoot& root, const String& app_title);

}  // namespace plumeta::adapters
