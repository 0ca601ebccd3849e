#pragma once

#include <functional>
#include <string>

#include "ink/Raster.h"
#include "pad/SignerScript.h"
#include "pad/VirtualPadDevice.h"

namespace plumeta::pad {

// Saves a picture as a PNG file; returns whether it was written.
using SavePicture = std::function<bool(const std::string& file, const ink::Raster& picture)>;

// Does one action of a signer script on the virtual pad, as every platform's
// player does: pen input (LCD points mapped to the tablet; dropped on a pad
// without LCD), disconnecting and connecting, the window actions (through the
// device's window hooks) and the snapshots (the LCD as the pad's window shows
// it, saved by `save`; the window's by its hook). Returns false only for a
// snapshot that was not written.
bool PlayScriptAction(VirtualPadDevice& device, const ScriptAction& action, const SavePicture& save);

}  // namespace plumeta::pad
