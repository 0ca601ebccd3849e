#include "adapters/qt/SessionMessageBoxes.h"

#include <QApplication>
#include <cstdlib>
#include <string_view>

#include "adapters/posix/PosixUnattendedBoxes.h"
#include "adapters/qt/QtMessageBoxes.h"

namespace plumeta::adapters {
namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

bool IsUnattended() {
  if (Env("PLUMETA_UNATTENDED") == "1") return true;
  const std::string_view platform = Env("QT_QPA_PLATFORM");
  if (platform.starts_with("offscreen") || platform.starts_with("minimal")) return true;
  // The X11 and Wayland platforms need a display named by the environment;
  // others (a frame buffer, a kiosk) draw on the machine's own screen.
  const bool desktop = platform.empty() || platform.starts_with("xcb") || platform.starts_with("wayland");
  if (desktop && Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty()) return true;
  return qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr;
}

std::unique_ptr<MessageBoxes> MakeSessionMessageBoxes(const MachineRoot& root, const String& app_title) {
  if (IsUnattended()) {
    return MakeUnattendedMessageBoxes(app_title, root.MessageBoxLog(), AnswerYesFromEnvironment());
  }
  return std::make_unique<QtMessageBoxes>(app_title);
}

}  // namespace plumeta::adapters
