#include "Win32PadHostedViews.h"

#include <filesystem>
#include <string>

#include "adapters/win32/PngFile.h"
#include "adapters/win32/form/Win32FormSurface.h"
#include "adapters/win32/pad/ScrivexView.h"
#include "pad/SignerWindowHook.h"

namespace plumeta::server {

namespace {

form::HostedChild PadView(const ObjectRef& hosted, HWND parent) {
  pad::win32::ScrivexView* view = pad::win32::ViewOf(hosted);
  HWND window = view != nullptr ? view->Attach(parent) : nullptr;
  if (window == nullptr) return {};
  // The view stays while its window is in the form: it goes only once taken out.
  return form::HostedChild{window, [view, parent] { view->Detach(parent); }};
}

// The path of a script's file name (UTF-8).
std::filesystem::path PathOf(const std::string& file) {
  const String text = FromUtf8(file);
  return std::filesystem::path(std::wstring(text.begin(), text.end()));
}

// Lets the pad's scripted signer act on the window for as long as it shows
// the pad; returns what undoes it.
std::function<void()> ConnectSigner(const ObjectRef& hosted, form::Win32FormSurface& window) {
  form::Win32FormSurface* surface = &window;
  return pad::ConnectSignerWindow(
      hosted, pad::SignerWindow{[surface] { return surface->RequestClose(); },
                                [surface](const std::string& file) {
                                  const auto picture = surface->ClientPicture();
                                  return picture.has_value() && adapters::WritePng(PathOf(file), *picture);
                                },
                                [surface](const String& button) { return surface->PressButton(button); }});
}

}  // namespace

form::Win32HostedViews Win32PadHostedViews() { return form::Win32HostedViews{PadView, ConnectSigner}; }

}  // namespace plumeta::server
