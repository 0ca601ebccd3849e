#pragma once

#include <QWidget>

namespace plumeta::pad {

class ScrivexControl;

// The widget a window hosts to show the control's ink, in black: the logical
// tablet fitted into the widget, the annotation and the time stamp under it
// when the control says so.
class ScrivexWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ScrivexWidget(ScrivexControl* control, QWidget* parent = nullptr);
  ~ScrivexWidget() override;

  // Forgets the control (it is going away); the widget then shows nothing.
  void Detach();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ScrivexControl* control_;
};

}  // namespace plumeta::pad
