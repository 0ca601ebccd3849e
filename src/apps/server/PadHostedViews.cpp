#include "PadHostedViews.h"

#include <QPixmap>
#include <QString>
#include <string>

#include "adapters/qt/form/QtFormSurface.h"
#include "adapters/qt/pad/ViewOf.h"
#include "pad/SignerWindowHook.h"

namespace plumeta::server {

namespace {

QWidget* PadView(const ObjectRef& hosted) { return pad::qt::ViewOf(hosted); }

// Lets the pad's scripted signer act on the window for as long as it shows
// the pad; returns what undoes it.
std::function<void()> ConnectSigner(const ObjectRef& hosted, form::QtFormSurface& window) {
  form::QtFormSurface* surface = &window;
  return pad::ConnectSignerWindow(
      hosted, pad::SignerWindow{[surface] { return surface->RequestClose(); },
                                [surface](const std::string& file) {
                                  return surface->Window() != nullptr &&
                                         surface->Window()->grab().save(QString::fromStdString(file), "PNG");
                                },
                                [surface](const String& button) { return surface->PressButton(button); }});
}

}  // namespace

form::HostedViews PadHostedViews() { return form::HostedViews{PadView, ConnectSigner}; }

}  // namespace plumeta::server
