/*
 * Shows a control's rendered picture and takes its size hints from the control. The widget
 * registers itself as the control's view, and the link is cut from either side, by the widget's
 * destructor or by ControlGone.
 */
#include "adapters/qt/pad/ScrivexWidget.h"

#include <QImage>
#include <QPainter>

#include "pad/ScrivexControl.h"

namespace plumeta::pad {

// paintEvent fills the whole area with white or with the picture, so Qt need not erase the widget
// first.
ScrivexWidget::ScrivexWidget(ScrivexControl* control, QWidget* parent) : QWidget(parent), control_(control) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  control_->SetView(this);
}

ScrivexWidget::~ScrivexWidget() {
  // The view is cleared only if it is still this widget, so a newer view the control has taken is
  // left alone.
  if (control_ != nullptr && control_->View() == this) control_->SetView(nullptr);
}

void ScrivexWidget::Invalidate() {
  updateGeometry();
  update();
}

void ScrivexWidget::SetShown(bool shown) { setVisible(shown); }

void ScrivexWidget::ControlGone() {
  control_ = nullptr;
  // A widget without a parent deletes itself; a child stays for its parent to own and repaints as
  // white paper.
  if (parent() == nullptr) {
    delete this;
  } else {
    update();
  }
}

QSize ScrivexWidget::sizeHint() const {
  if (!control_) return QSize(132, 132);
  const auto s = control_->WidgetSizes();
  // The width comes from s[3] and the height from s[1]; the minimum size below uses s[2] and s[0].
  return QSize(s[3], s[1]);
}

QSize ScrivexWidget::minimumSizeHint() const {
  if (!control_) return QSize(66, 66);
  const auto s = control_->WidgetSizes();
  return QSize(s[2], s[0]);
}

void ScrivexWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!control_) {
    painter.fillRect(rect(), Qt::white);
    return;
  }
  const ink::Raster picture = control_->ViewPicture(width(), height());
  // QImage wraps the raster's bytes without copying them, at 4 bytes per pixel with a stride of
  // width*4, so picture must outlive image.
  const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                     static_cast<qsizetype>(picture.width) * 4, QImage::Format_RGB32);
  painter.drawImage(0, 0, image);
}

}  // namespace plumeta::pad
