#pragma once

namespace plumeta::server {

// Chooses the Qt platform before the application object exists, so that a
// server never ends for want of a display. A QT_QPA_PLATFORM that is set
// stays. Without DISPLAY and WAYLAND_DISPLAY the windows go offscreen.
// Otherwise the desktop's platform comes first and offscreen after it, so a
// display that cannot be reached falls back to offscreen.
void ChooseQtPlatform();

// Once the application object exists: when it runs offscreen (or on the
// minimal platform), says so in QT_QPA_PLATFORM, so that the message boxes
// know nobody is at a screen.
void NoteQtPlatform();

}  // namespace plumeta::server
