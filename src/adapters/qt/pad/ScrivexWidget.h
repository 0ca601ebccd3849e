#pragma once

#include <QWidget>

#include "pad/PadView.h"

namespace plumeta::pad {

class ScrivexControl;

// The widget a window hosts to show a pad control: it shows the picture the
// control renders for it (ScrivexControl::ViewPicture) at its own size, and
// takes its sizes from the control (ids 39, 42, 45, 48).
class ScrivexWidget : public QWidget, public PadView {
  Q_OBJECT

 public:
  // Becomes the control's view.
  explicit ScrivexWidget(ScrivexControl* control, QWidget* parent = nullptr);
  ~ScrivexWidget() override;

  // --- PadView
  void Invalidate() override;
  void SetShown(bool shown) override;
  void ControlGone() override;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ScrivexControl* control_;
};

}  // namespace plumeta::pad
