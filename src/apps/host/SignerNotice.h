#pragma once

#include <QString>

namespace plumeta::host {

// Tells the person at the screen how a signing ended, in a window of its own
// (a records system tells its user the same way): "The document is signed."
// or "The document is not signed: <why>". The window closes on OK or after
// `close_after_ms`, so an unattended run never waits on it. Needs a
// QApplication; without one it shows nothing.
void ShowSigningEnd(bool signed_ok, const QString& why, int close_after_ms);

// The text of that window.
QString SigningEndText(bool signed_ok, const QString& why);

}  // namespace plumeta::host
