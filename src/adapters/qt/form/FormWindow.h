#pragma once

#include <QWidget>

namespace plumeta::form {

// The top-level widget of a Qt form surface. It keeps no state of the form: it
// tells its listener what the window system did to it and nothing else.
class FormWindow : public QWidget {
 public:
  // What the window tells its form.
  class Listener {
   public:
    virtual ~Listener() = default;
    // The client area changed its size (by the user or the window system).
    virtual void WindowResized() = 0;
    // Minimised, maximised or restored.
    virtual void WindowStateChanged() = 0;
    // The window became the active window.
    virtual void WindowActivated() = 0;
    // The window manager's close command; the window stays until its surface ends it.
    virtual void WindowCloseRequested() = 0;
  };

  explicit FormWindow(Qt::WindowFlags flags);

  // Sets the listener; null stops every report (the surface is going away).
  void SetListener(Listener* listener) { listener_ = listener; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  Listener* listener_ = nullptr;
};

}  // namespace plumeta::form
