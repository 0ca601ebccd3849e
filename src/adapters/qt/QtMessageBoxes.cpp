#include "adapters/qt/QtMessageBoxes.h"

#include <QMessageBox>
#include <QString>

#include "adapters/qt/QtText.h"

namespace plumeta::adapters {
namespace {

// Windows' system-modal boxes stay above every window; the nearest here is an
// application-modal box that stays on top.
int Run(QMessageBox::Icon icon, const String& title, const String& text, QMessageBox::StandardButtons buttons,
        bool on_top) {
  QMessageBox box(icon, ToQString(title), ToQString(text), buttons);
  box.setWindowModality(Qt::ApplicationModal);
  if (on_top) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  return box.exec();
}

}  // namespace

void QtMessageBoxes::ShowPlain(const String& text) {
  Run(QMessageBox::NoIcon, app_title_, text, QMessageBox::Ok, false);
}

void QtMessageBoxes::ShowWarning(const String& title, const String& text) {
  Run(QMessageBox::Warning, title, text, QMessageBox::Ok, true);
}

bool QtMessageBoxes::AskYesNo(const String& text) {
  return Run(QMessageBox::Warning, app_title_, text, QMessageBox::Yes | QMessageBox::No, true) ==
         QMessageBox::Yes;
}

}  // namespace plumeta::adapters
