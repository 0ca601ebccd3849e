/*
 * Passes the window system's activation, resize, state-change and close events on to an optional
 * listener, each after Qt's own handling, except close, which the window always refuses.
 */
#include "adapters/qt/form/FormWindow.h"

#include <QCloseEvent>
#include <QEvent>

namespace plumeta::form {

FormWindow::FormWindow(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}

bool FormWindow::event(QEvent* event) {
  // Qt handles the event first, so the listener sees the window already active; the base class's
  // result is returned unchanged.
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate && listener_) listener_->WindowActivated();
  return handled;
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (listener_) listener_->WindowResized();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The model decides: it unloads and has the surface end the window.
  event->ignore();
  if (listener_) listener_->WindowCloseRequested();
}

void FormWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && listener_) listener_->WindowStateChanged();
}

}  // namespace plumeta::form
