#include "adapters/qt/pad/ScrivexWidget.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "adapters/qt/QtText.h"
#include "pad/ScrivexControl.h"

namespace plumeta::pad {

ScrivexWidget::ScrivexWidget(ScrivexControl* control, QWidget* parent) : QWidget(parent), control_(control) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  control_->SetChangeHook([this] {
    updateGeometry();
    update();
  });
}

ScrivexWidget::~ScrivexWidget() {
  if (control_) control_->SetChangeHook(nullptr);
}

void ScrivexWidget::Detach() { control_ = nullptr; }

QSize ScrivexWidget::sizeHint() const {
  if (!control_) return QSize(132, 132);
  const auto s = control_->WidgetSizes();
  return QSize(s[3], s[1]);
}

QSize ScrivexWidget::minimumSizeHint() const {
  if (!control_) return QSize(66, 66);
  const auto s = control_->WidgetSizes();
  return QSize(s[2], s[0]);
}

void ScrivexWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!control_) return;
  QRect area = rect();
  // Text bands under the ink, from the bottom up: the annotation, the time stamp.
  auto band = [&](bool shown, const String& text) {
    if (!shown || text.empty()) return;
    const int height = fontMetrics().height() + 4;
    painter.setPen(Qt::darkGray);
    painter.drawText(QRect(area.x() + 4, area.bottom() + 1 - height, area.width() - 8, height),
                     Qt::AlignLeft | Qt::AlignVCenter, adapters::ToQString(text));
    area.setHeight(std::max(area.height() - height, 1));
  };
  band(control_->AnnotationInWidget(), control_->AnnotationText());
  band(control_->TimeStampInWidget(), control_->timeStamp());
  const auto& sig = control_->Ink();
  const double lw = std::max(sig.logical_width, 1);
  const double lh = std::max(sig.logical_height, 1);
  const double scale = std::min(area.width() / lw, area.height() / lh);
  const double ox = area.x() + (area.width() - lw * scale) / 2;
  const double oy = area.y() + (area.height() - lh * scale) / 2;
  QPen pen(Qt::black, 2);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setRenderHint(QPainter::Antialiasing, control_->SmoothInk());
  painter.setPen(pen);
  for (const auto& stroke : sig.strokes) {
    if (stroke.points.empty()) continue;
    QPainterPath path(QPointF(ox + stroke.points[0].x * scale, oy + stroke.points[0].y * scale));
    for (std::size_t i = 1; i < stroke.points.size(); ++i) {
      path.lineTo(ox + stroke.points[i].x * scale, oy + stroke.points[i].y * scale);
    }
    if (stroke.points.size() == 1) {
      painter.drawPoint(path.currentPosition());
    } else {
      painter.drawPath(path);
    }
  }
}

}  // namespace plumeta::pad
