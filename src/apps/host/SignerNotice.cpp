/*
 * Builds the sentence that says how a signing ended and shows it in a modal message box. A timer
 * closes the box, and nothing is shown when the running application is not a QApplication.
 */
#include "SignerNotice.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace plumeta::host {

QString SigningEndText(bool signed_ok, const QString& why) {
  return signed_ok ? QStringLiteral("The document is signed.")
                   : QStringLiteral("The document is not signed: %1.").arg(why);
}

void ShowSigningEnd(bool signed_ok, const QString& why, int close_after_ms) {
  // qobject_cast yields null for a plain QCoreApplication, so a run without widgets returns before
  // building any window.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QMessageBox box(signed_ok ? QMessageBox::Information : QMessageBox::Warning, QStringLiteral("plumeta-host"),
                  SigningEndText(signed_ok, why), QMessageBox::Ok);
  box.setObjectName(QStringLiteral("SigningEnd"));
  QTimer::singleShot(close_after_ms, &box, [&box] { box.done(QMessageBox::Ok); });
  box.exec();
}

}  // namespace plumeta::host
