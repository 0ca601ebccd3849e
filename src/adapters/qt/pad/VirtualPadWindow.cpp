/*
 * Shows the virtual pad as a top-level window and feeds its input to VirtualPadDevice. Mouse,
 * tablet and touch events all go through Pen, which maps window points to tablet coordinates with
 * ToTablet. A device change listener retitles and repaints the window. An application-wide event
 * filter spots capture windows, which are top-level windows holding a ScrivexWidget, as they are
 * shown, and moves the pad beside them on a later turn of the event loop. The destructor removes
 * both the filter and the listener.
 */
#include "adapters/qt/pad/VirtualPadWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTabletEvent>
#include <QTimer>
#include <QTouchEvent>
#include <QWindow>
#include <algorithm>

#include "adapters/qt/pad/LcdImage.h"
#include "adapters/qt/pad/ScrivexWidget.h"
#include "pad/PadWindowLook.h"

namespace plumeta::pad {
namespace {
// Screen pixels of a pad without LCD: its logical tablet shrunk by this factor.
constexpr int kPlainDivisor = 4;
// What a window manager adds around a window that shows no frame yet.
constexpr QMargins kAssumedFrame(4, 30, 4, 4);

}  // namespace

VirtualPadWindow::VirtualPadWindow(VirtualPadDevice& device, QWidget* parent)
    : QWidget(parent, Qt::Window), device_(device) {
  const PadModel& m = device_.Model();
  title_ = QStringLiteral("Scrivex virtual pad - %1").arg(QString::fromStdString(m.name));
  setAttribute(Qt::WA_AcceptTouchEvents);
  // With an LCD, the window is the LCD's size times LcdScale. Without one, it is the logical
  // tablet divided by 4 and at least 64×32: a 2000×1000 tablet gives 500×250.
  if (m.HasLcd()) {
    SetScale(LcdScale(m));
  } else {
    scale_ = kPlainDivisor;
    setFixedSize(std::max(m.logical_width / kPlainDivisor, 64),
                 std::max(m.logical_height / kPlainDivisor, 32));
  }
  // Sets the first title before any device change can arrive.
  ShowState();
  // The lambda captures this, so the destructor must remove the listener through this id.
  listener_ = device_.AddChangeListener([this] { ShowState(); });
  // The filter watches the whole application so that Show events of other windows reach
  // eventFilter.
  qApp->installEventFilter(this);
}

void VirtualPadWindow::SetScale(int scale) {
  const PadModel& m = device_.Model();
  // The scale is at least 1, and the window is fixed to the LCD size times the scale: 320×160 at
  // scale 3 gives 960×480.
  scale_ = std::max(scale, 1);
  setFixedSize(m.lcd_width * scale_, m.lcd_height * scale_);
  update();
}

void VirtualPadWindow::ShowState() {
  setWindowTitle(Unplugged() ? title_ + QStringLiteral(" (unplugged)") : title_);
  update();
}

VirtualPadWindow::Placement VirtualPadWindow::PlaceBeside(const QRect& screen, const QRect& capture,
                                                          QSize lcd, int scale, QMargins frame) {
  // Converts Qt rectangles to the core's Rect, delegates the choice of place, and converts the
  // result back.
  const pad::Placement p =
      pad::PlaceBeside(Rect{screen.x(), screen.y(), screen.width(), screen.height()},
                       Rect{capture.x(), capture.y(), capture.width(), capture.height()}, lcd.width(),
                       lcd.height(), scale, frame.left(), frame.top(), frame.right(), frame.bottom());
  return Placement{p.scale, QPoint(p.left, p.top), p.clear};
}

void VirtualPadWindow::MoveBeside(QWidget* capture) {
  const PadModel& m = device_.Model();
  if (!m.HasLcd() || !isVisible() || !capture->isVisible()) return;
  const QRect theirs = capture->frameGeometry();
  // A pad window that does not overlap the capture window stays where it is.
  if (!frameGeometry().intersects(theirs)) return;
  QScreen* screen = capture->screen() ? capture->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The real decoration margins are used once the window manager reports a frame; otherwise
  // kAssumedFrame is used.
  const QMargins frame =
      frameGeometry() != geometry()
          ? QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                     frameGeometry().right() - geometry().right(),
                     frameGeometry().bottom() - geometry().bottom())
          : kAssumedFrame;
  const Placement place =
      PlaceBeside(screen->availableGeometry(), theirs, QSize(m.lcd_width, m.lcd_height), LcdScale(m), frame);
  SetScale(place.scale);
  move(place.top_left);
}

int VirtualPadWindow::LcdScale(const PadModel& model) { return pad::LcdScale(model); }

VirtualPadWindow::~VirtualPadWindow() {
  qApp->removeEventFilter(this);
  device_.RemoveChangeListener(listener_);
}

void VirtualPadWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (device_.Model().HasLcd()) {
    // Draws the LCD's display plane enlarged by scale_, honouring the device's inverse flag.
    painter.drawImage(0, 0, LcdImage(device_.Lcd(), LcdMemory::Plane::kDisplay, scale_, device_.Inverse()));
  } else {
    painter.fillRect(rect(), QColor(0xEE, 0xEE, 0xEE));
  }
  // Whenever the device is not connected, a half-transparent overlay with text is drawn over the
  // surface.
  if (!device_.Connected()) {
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                     device_.Attached() ? QStringLiteral("unplugged\n\nclick here to plug the pad in again")
                                        : QStringLiteral("no pad attached"));
  }
}

QPoint VirtualPadWindow::ToTablet(QPointF at) const {
  const PadModel& m = device_.Model();
  if (m.HasLcd()) {
    // Divides the window coordinate by the scale and clamps it to the LCD: at scale 3, x 959
    // becomes pixel 319. The device then maps the LCD pixel to tablet units.
    const int px = std::clamp(static_cast<int>(at.x()) / scale_, 0, m.lcd_width - 1);
    const int py = std::clamp(static_cast<int>(at.y()) / scale_, 0, m.lcd_height - 1);
    std::int32_t x = 0, y = 0;
    device_.LcdToTablet(px, py, x, y);
    return QPoint(x, y);
  }
  // Without an LCD, the point scales in proportion to the window size; max(...,1) avoids dividing
  // by zero.
  return QPoint(static_cast<int>(at.x() * m.logical_width / std::max(width(), 1)),
                static_cast<int>(at.y() * m.logical_height / std::max(height(), 1)));
}

void VirtualPadWindow::Pen(Phase phase, QPointF at) {
  if (Unplugged()) {
    // A click plugs the pad in again.
    if (phase == Phase::kDown) device_.SetConnected(true);
    return;
  }
  // No ink while a box of the server waits for an answer.
  if (QGuiApplication::modalWindow() != nullptr) return;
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
  // Only the left button draws, and moves count only while it is held.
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
      // Tablet moves count only while the pen touches, so a hovering pen leaves no ink.
      if (device_.PenTouching()) Pen(Phase::kMove, event->position());
      break;
    case QEvent::TabletRelease:
      Pen(Phase::kUp, event->position());
      break;
    default:
      break;
  }
  // Accepting the tablet event keeps Qt from also delivering it as a mouse event.
  event->accept();
}

void VirtualPadWindow::closeEvent(QCloseEvent* event) {
  // The pad is hardware: closing its window pulls its cable, and the window stays to plug it in again.
  event->ignore();
  if (device_.Attached() && device_.Connected()) device_.SetConnected(false);
}

void VirtualPadWindow::StayUsableUnderBox() {
  // Qt blocks every window of the process under a modal box but the box's
  // own: while unplugged, the pad's window becomes one of the box's, so that
  // the signer can plug the pad in before answering the reconnect question.
  QWindow* box = QGuiApplication::modalWindow();
  // Returns when the pad is plugged in, no box is up, the native window does not exist yet, or the
  // box is this very window.
  if (!Unplugged() || box == nullptr || windowHandle() == nullptr || box == windowHandle()) return;
  windowHandle()->setTransientParent(box);
}

bool VirtualPadWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched != this) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->isWindow() && widget->findChild<ScrivexWidget*>() != nullptr) {
      // A capture window: once it stands on the screen, keep the pad's LCD clear of it.
      QPointer<QWidget> capture(widget);
      // The check waits for a later turn of the event loop; the QPointer is null if the capture
      // window was deleted meanwhile.
      QTimer::singleShot(0, this, [this, capture] {
        if (capture) MoveBeside(capture);
      });
    }
  }
  // The filter never consumes an event.
  return QWidget::eventFilter(watched, event);
}

bool VirtualPadWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowBlocked:
      StayUsableUnderBox();
      // The blocked event still goes on to the base class.
      return QWidget::event(event);
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      auto* touch = static_cast<QTouchEvent*>(event);
      // A touch event without points is taken as handled and ignored.
      if (touch->points().isEmpty()) return true;
      // Only the first touch point draws; further fingers are ignored.
      const QPointF at = touch->points().first().position();
      // Begin maps to down, End to up, and every update to a move.
      Pen(event->type() == QEvent::TouchBegin ? Phase::kDown
          : event->type() == QEvent::TouchEnd ? Phase::kUp
                                              : Phase::kMove,
          at);
      // Touch events are handled here and never passed to the base class.
      return true;
    }
    default:
      return QWidget::event(event);
  }
}

}  // namespace plumeta::pad
