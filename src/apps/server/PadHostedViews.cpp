#include "PadHostedViews.h"

#include <QPixmap>
#include <QString>
#include <memory>

#include "adapters/qt/form/QtFormSurface.h"
#include "adapters/qt/pad/ViewOf.h"
#include "pad/ScrivexControl.h"
#include "pad/VirtualPadDevice.h"

namespace plumeta::server {

namespace {

QWidget* PadView(const ObjectRef& hosted) { return pad::qt::ViewOf(hosted); }

// Lets the pad's scripted signer act on the window for as long as it shows
// the pad; returns what undoes it.
std::function<void()> ConnectSigner(const ObjectRef& hosted, form::QtFormSurface& window) {
  const auto pad = std::dynamic_pointer_cast<pad::ScrivexControl>(hosted);
  pad::VirtualPadDevice* device = pad ? pad->Device() : nullptr;
  if (device == nullptr) return {};
  form::QtFormSurface* surface = &window;
  const int hook = device->AddWindowHook([surface](const pad::WindowAction& action) {
    switch (action.kind) {
      case pad::WindowAction::Kind::kClose:
        return surface->RequestClose();
      case pad::WindowAction::Kind::kSnapshot:
        return surface->Window() != nullptr &&
               surface->Window()->grab().save(QString::fromStdString(action.file), "PNG");
      case pad::WindowAction::Kind::kClick:
        break;
    }
    return surface->PressButton(FromUtf8(action.button));
  });
  // The device lives with the pad control, which outlives the window's hold on it.
  std::weak_ptr<pad::ScrivexControl> control = pad;
  return [control, device, hook] {
    if (!control.expired()) device->RemoveWindowHook(hook);
  };
}

}  // namespace

form::HostedViews PadHostedViews() { return form::HostedViews{PadView, ConnectSigner}; }

}  // namespace plumeta::server
