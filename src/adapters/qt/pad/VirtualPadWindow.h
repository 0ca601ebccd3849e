#pragma once

#include <QPoint>
#include <QWidget>

#include "pad/VirtualPadDevice.h"

namespace plumeta::pad {

// The virtual pad on the screen: a top-level window that shows the LCD's
// display memory enlarged (or a plain writing surface on a pad without LCD)
// and takes ink from the mouse, a pen or a touch screen.
class VirtualPadWindow : public QWidget {
  Q_OBJECT

 public:
  explicit VirtualPadWindow(VirtualPadDevice& device, QWidget* parent = nullptr);
  ~VirtualPadWindow() override;

  // Screen pixels per LCD pixel (or logical units per screen pixel without LCD).
  int Scale() const { return scale_; }
  // The screen pixels per LCD pixel of a model with an LCD.
  static int LcdScale(const PadModel& model);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void tabletEvent(QTabletEvent* event) override;
  bool event(QEvent* event) override;

 private:
  enum class Phase { kDown, kMove, kUp };
  void Pen(Phase phase, QPointF at);
  // The logical tablet point under a point of the window.
  QPoint ToTablet(QPointF at) const;

  VirtualPadDevice& device_;
  int listener_ = 0;
  int scale_ = 1;
};

}  // namespace plumeta::pad
