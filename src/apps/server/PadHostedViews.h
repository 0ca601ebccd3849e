#pragma once

#include "adapters/qt/form/HostedViews.h"

namespace plumeta::server {

// How a server's capture window hosts our pad control: the window shows the
// control's view, and while it does, the scripted signer of a control bound
// to the virtual pad presses the window's buttons (by their accessible
// names), closes the window and takes pictures of it. The test rigs of the
// real window use the same.
form::HostedViews PadHostedViews();

}  // namespace plumeta::server
