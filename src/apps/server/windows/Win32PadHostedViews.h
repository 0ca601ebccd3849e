#pragma once

#include "adapters/win32/form/Win32HostedViews.h"

namespace plumeta::server {

// How a Windows server's capture window hosts our pad control: the window
// shows the control's view (a child window), and while it does, the scripted
// signer of a control bound to the virtual pad presses the window's buttons
// (by their accessible names), closes the window and takes PNG pictures of
// it. The tests of the real window use the same.
form::Win32HostedViews Win32PadHostedViews();

}  // namespace plumeta::server
