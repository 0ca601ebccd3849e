#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include "pad/VirtualPadDevice.h"

namespace plumeta::pad {

// The virtual pad on the screen: a top-level window that shows the LCD's
// display memory enlarged (or a plain writing surface on a pad without LCD)
// and takes ink from the mouse, a pen or a touch screen.
//
// The window is the pad's hardware, so it is never lost: closing it unplugs
// the pad (as pulling its cable does; the control sees it disconnected) and
// the window stays, showing how to plug it in again, which a click on it
// does. While the pad is unplugged the window stays usable under the
// server's boxes (the question that asks the signer to reconnect the pad).
// When a capture window shows, the pad's window moves beside it (and, on a
// small screen, shows the LCD smaller) unless it is clear of it already.
class VirtualPadWindow : public QWidget {
  Q_OBJECT

 public:
  explicit VirtualPadWindow(VirtualPadDevice& device, QWidget* parent = nullptr);
  ~VirtualPadWindow() override;

  // Screen pixels per LCD pixel (or logical units per screen pixel without LCD).
  int Scale() const { return scale_; }
  // The screen pixels per LCD pixel of a model with an LCD.
  static int LcdScale(const PadModel& model);

  // Where a pad window goes beside a capture window.
  struct Placement {
    int scale = 1;       // screen pixels per LCD pixel
    QPoint top_left;     // of the window's frame
    bool clear = false;  // whether it stays clear of the capture window
  };
  // Chooses the largest scale from `scale` down to 1 at which the pad's
  // frame (`lcd` scaled, plus `frame` for the window's decorations) fits on
  // `screen` beside `capture` (right, left, below, above, in that order);
  // at none, scale 1 in the place that covers the least of it.
  static Placement PlaceBeside(const QRect& screen, const QRect& capture, QSize lcd, int scale,
                               QMargins frame);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void tabletEvent(QTabletEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Phase { kDown, kMove, kUp };
  void Pen(Phase phase, QPointF at);
  // The logical tablet point under a point of the window.
  QPoint ToTablet(QPointF at) const;
  // Whether the pad is attached but unplugged (its window closed).
  bool Unplugged() const { return device_.Attached() && !device_.Connected(); }
  void SetScale(int scale);
  void ShowState();
  // Moves beside a capture window that covers the pad's window.
  void MoveBeside(QWidget* capture);
  // Lets the signer plug the pad in while a box of the server is up.
  void StayUsableUnderBox();

  VirtualPadDevice& device_;
  int listener_ = 0;
  int scale_ = 1;
  QString title_;
};

}  // namespace plumeta::pad
