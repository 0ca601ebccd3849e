/*
 * Connects a hosting window to the scripted signer of a pad control's device. A window hook sends
 * the signer's close, snapshot and click actions to the window's callbacks, and the returned
 * function takes that hook out again.
 */
#include "pad/SignerWindowHook.h"

#include <memory>
#include <utility>

#include "pad/ScrivexControl.h"
#include "pad/VirtualPadDevice.h"

namespace plumeta::pad {

std::function<void()> ConnectSignerWindow(const ObjectRef& hosted, SignerWindow window) {
  const auto pad = std::dynamic_pointer_cast<ScrivexControl>(hosted);
  VirtualPadDevice* device = pad ? pad->Device() : nullptr;
  if (device == nullptr) return {};
  const int hook = device->AddWindowHook([window = std::move(window)](const WindowAction& action) {
    switch (action.kind) {
      case WindowAction::Kind::kClose:
        return window.close();
      case WindowAction::Kind::kSnapshot:
        return window.snapshot(action.file);
      case WindowAction::Kind::kClick:
        break;
    }
    return window.press(FromUtf8(action.button));
  });
  // The device lives with the pad control, which outlives the window's hold on it.
  std::weak_ptr<ScrivexControl> control = pad;
  return [control, device, hook] {
    // An expired weak reference means the device went away with the control, so the removal is
    // skipped instead of touching it.
    if (!control.expired()) device->RemoveWindowHook(hook);
  };
}

}  // namespace plumeta::pad
