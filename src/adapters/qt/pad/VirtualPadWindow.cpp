#include "adapters/qt/pad/VirtualPadWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QTouchEvent>
#include <algorithm>

#include "adapters/qt/pad/LcdImage.h"

namespace plumeta::pad {
namespace {
// Screen pixels of a pad without LCD: its logical tablet shrunk by this factor.
constexpr int kPlainDivisor = 4;
}  // namespace

VirtualPadWindow::VirtualPadWindow(VirtualPadDevice& device, QWidget* parent)
    : QWidget(parent, Qt::Window), device_(device) {
  const PadModel& m = device_.Model();
  setWindowTitle(QStringLiteral("Scrivex virtual pad - %1").arg(QString::fromStdString(m.name)));
  setAttribute(Qt::WA_AcceptTouchEvents);
  if (m.HasLcd()) {
    scale_ = LcdScale(m);
    setFixedSize(m.lcd_width * scale_, m.lcd_height * scale_);
  } else {
    scale_ = kPlainDivisor;
    setFixedSize(std::max(m.logical_width / kPlainDivisor, 64),
                 std::max(m.logical_height / kPlainDivisor, 32));
  }
  listener_ = device_.AddChangeListener([this] { update(); });
}

int VirtualPadWindow::LcdScale(const PadModel& model) {
  return std::clamp(960 / std::max(model.lcd_width, 1), 1, 4);
}

VirtualPadWindow::~VirtualPadWindow() { device_.RemoveChangeListener(listener_); }

void VirtualPadWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (device_.Model().HasLcd()) {
    painter.drawImage(0, 0, LcdImage(device_.Lcd(), LcdMemory::Plane::kDisplay, scale_, device_.Inverse()));
  } else {
    painter.fillRect(rect(), QColor(0xEE, 0xEE, 0xEE));
  }
  if (!device_.Connected()) {
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter,
                     device_.Attached() ? QStringLiteral("disconnected") : QStringLiteral("no pad attached"));
  }
}

QPoint VirtualPadWindow::ToTablet(QPointF at) const {
  const PadModel& m = device_.Model();
  if (m.HasLcd()) {
    const int px = std::clamp(static_cast<int>(at.x()) / scale_, 0, m.lcd_width - 1);
    const int py = std::clamp(static_cast<int>(at.y()) / scale_, 0, m.lcd_height - 1);
    std::int32_t x = 0, y = 0;
    device_.LcdToTablet(px, py, x, y);
    return QPoint(x, y);
  }
  return QPoint(static_cast<int>(at.x() * m.logical_width / std::max(width(), 1)),
                static_cast<int>(at.y() * m.logical_height / std::max(height(), 1)));
}

void VirtualPadWindow::Pen(Phase phase, QPointF at) {
  const QPoint p = ToTablet(at);
  switch (phase) {
    case Phase::kDown:
      device_.PenDown(p.x(), p.y());
      break;
    case Phase::kMove:
      device_.PenMove(p.x(), p.y());
      break;
    case Phase::kUp:
      device_.PenUp(p.x(), p.y());
      break;
  }
}

void VirtualPadWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Pen(Phase::kDown, event->position());
}
void VirtualPadWindow::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) Pen(Phase::kMove, event->position());
}
void VirtualPadWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Pen(Phase::kUp, event->position());
}

void VirtualPadWindow::tabletEvent(QTabletEvent* event) {
  switch (event->type()) {
    case QEvent::TabletPress:
      Pen(Phase::kDown, event->position());
      break;
    case QEvent::TabletMove:
      if (device_.PenTouching()) Pen(Phase::kMove, event->position());
      break;
    case QEvent::TabletRelease:
      Pen(Phase::kUp, event->position());
      break;
    default:
      break;
  }
  event->accept();
}

bool VirtualPadWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      auto* touch = static_cast<QTouchEvent*>(event);
      if (touch->points().isEmpty()) return true;
      const QPointF at = touch->points().first().position();
      Pen(event->type() == QEvent::TouchBegin ? Phase::kDown
          : event->type() == QEvent::TouchEnd ? Phase::kUp
                                              : Phase::kMove,
          at);
      return true;
    }
    default:
      return QWidget::event(event);
  }
}

}  // namespace plumeta::pad
