/*
 * Sets QT_QPA_PLATFORM from the display variables before Qt starts, and afterwards writes an
 * offscreen or minimal platform back into it; an empty variable counts as unset.
 */
#include "QtPlatformChoice.h"

#include <QGuiApplication>
#include <cstdlib>

namespace plumeta::server {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

void ChooseQtPlatform() {
  if (IsSet("QT_QPA_PLATFORM")) return;
  const char* choice = "offscreen";
  if (IsSet("WAYLAND_DISPLAY")) {
    // Qt tries each platform in this list in turn.
    choice = "wayland;xcb;offscreen";
  } else if (IsSet("DISPLAY")) {
    choice = "xcb;offscreen";
  }
  ::setenv("QT_QPA_PLATFORM", choice, 1);
}

void NoteQtPlatform() {
  const QString name = QGuiApplication::platformName();
  if (name == QLatin1String("offscreen") || name == QLatin1String("minimal")) {
    ::setenv("QT_QPA_PLATFORM", qPrintable(name), 1);
  }
}

}  // namespace plumeta::server
