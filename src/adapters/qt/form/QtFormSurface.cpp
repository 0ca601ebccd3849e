/*
 * Builds a top-level Qt window from the calls of a form model and reports back through
 * FormSurfaceEvents. Buttons, image boxes and hosted views are kept in controls_ by id and name,
 * timers in timers_ by id, and the setters look a widget up by id and do nothing when it is
 * missing or already deleted. Every call from Qt into the events goes through Report, which
 * catches exceptions and counts nesting in depth_. End, run once by the model or by the
 * destructor, reads that count to choose between deleting the window now and leaving it to the
 * event loop.
 */
#include "adapters/qt/form/QtFormSurface.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <exception>
#include <utility>

#include "adapters/qt/QtPictureLoader.h"
#include "adapters/qt/QtText.h"
#include "automation/AutomationError.h"

namespace plumeta::form {

namespace {

// The colour of one of the system's colour indices, from the palette's roles.
QColor SystemColour(std::int32_t index, const QPalette& palette) {
  // Only the highlight and inactive-border indices are mapped; any other index gives an invalid
  // QColor.
  switch (index) {
    case kColorHighlight:
      return palette.color(QPalette::Highlight);
    case kColorInactiveBorder:
      return palette.color(QPalette::Window);
    default:
      return QColor();
  }
}

// Rounds to the nearest pixel, halves away from zero: 10.5 gives 11 and -10.5 gives -11.
int Whole(double pixels) { return static_cast<int>(std::lround(pixels)); }

// Each field is rounded on its own: left 0.4 and width 10.4 give x 0 and width 10.
QRect ToQRect(const PixelRect& r) {
  return QRect(Whole(r.left), Whole(r.top), Whole(r.width), Whole(r.height));
}

}  // namespace

QtFormSurface::QtFormSurface(const HostedViews& hosted, const SurfaceStyle& style, FormSurfaceEvents& events)
    : hosted_views_(hosted), style_(style), events_(&events) {
  // CustomizeWindowHint makes Qt show only the hints added here: a title always, the system menu
  // with minimise and close only with a control box, and maximise only when asked.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style.control_box) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  }
  if (style.max_button) flags |= Qt::WindowMaximizeButtonHint;
  window_ = new FormWindow(flags);
  window_->setWindowTitle(adapters::ToQString(style.caption));
  // With the default colour the window keeps its palette and does not fill its own background.
  if (style.back_color != kDefaultColor) {
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, SystemColour(style.back_color, palette));
    window_->setPalette(palette);
    window_->setAutoFillBackground(true);
  }
  // The native window first, so that the frame around the client area is known.
  window_->winId();
  window_->SetListener(this);
}

// alive_ goes first, so a Report further up the stack sees the surface gone and leaves depth_
// alone; depth_ then still counts that call, and End defers deleting the window.
QtFormSurface::~QtFormSurface() {
  alive_.reset();
  End();
}

template <class F>
void QtFormSurface::Report(F&& call) {
  if (ended_) return;
  // Copied before the call: if the call destroys the surface, alive expires and depth_, gone with
  // it, is not touched.
  const std::weak_ptr<int> alive = alive_;
  ++depth_;
  // Nothing may leave a Qt event handler by an exception.
  try {
    call();
  } catch (const std::exception& e) {
    qWarning("form: an event handler failed: %s", e.what());
  } catch (...) {
    qWarning("form: an event handler failed");
  }
  if (!alive.expired()) --depth_;
}

// --- Controls

QtFormSurface::Control& QtFormSurface::Add(ControlId id, StringView name, QWidget* widget) {
  // The returned reference holds only until the next Add, since push_back may move the elements.
  Control c;
  c.id = id;
  c.name = String(name);
  c.widget = widget;
  controls_.push_back(std::move(c));
  return controls_.back();
}

// The first control with that id; null also when its widget is deleted, since the QPointer then
// reads null.
QWidget* QtFormSurface::WidgetOf(ControlId id) const {
  for (const Control& c : controls_) {
    if (c.id == id) return c.widget.data();
  }
  return nullptr;
}

QWidget* QtFormSurface::ControlWidget(StringView name) const {
  for (const Control& c : controls_) {
    if (EqualsIgnoreCase(c.name, name)) return c.widget.data();
  }
  return nullptr;
}

void QtFormSurface::AddButton(ControlId id, StringView name, const ButtonLook& look) {
  if (ended_) return;
  auto* button = new QPushButton(adapters::ToQString(look.caption), window_);
  button->setAccessibleName(adapters::ToQString(look.accessible_name));
  if (!look.tool_tip.empty()) button->setToolTip(adapters::ToQString(look.tool_tip));
  // The font is touched only when a face or a size is given, and boldness is applied only then.
  if (!look.font_name.empty() || look.font_size > 0) {
    QFont font = button->font();
    if (!look.font_name.empty()) font.setFamily(adapters::ToQString(look.font_name));
    if (look.font_size > 0) font.setPointSizeF(look.font_size);
    font.setBold(look.font_bold);
    button->setFont(font);
  }
  if (look.back_color != kDefaultColor) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, SystemColour(look.back_color, palette));
    // On the highlight colour the text takes the highlighted-text colour so that it stays
    // readable.
    if (look.back_color == kColorHighlight) {
      palette.setColor(QPalette::ButtonText, palette.color(QPalette::HighlightedText));
    }
    button->setPalette(palette);
  }
  const std::weak_ptr<int> alive = alive_;
  // The button is the connection's context, so the connection dies with it; the alive check covers
  // a click after the surface is gone while the button lives on.
  QObject::connect(button, &QAbstractButton::clicked, button, [this, alive, id] {
    if (alive.expired()) return;
    Report([&] { events_->Clicked(id); });
  });
  Add(id, name, button);
}

void QtFormSurface::AddImage(ControlId id, StringView name, bool stretch) {
  if (ended_) return;
  auto* label = new QLabel(window_);
  label->setScaledContents(stretch);
  label->setAlignment(Qt::AlignCenter);
  Add(id, name, label);
}

void QtFormSurface::AddHostedView(ControlId id, StringView name, const ObjectRef& hosted) {
  if (ended_) return;
  QWidget* view = hosted_views_.view && hosted ? hosted_views_.view(hosted) : nullptr;
  // own marks a widget of the hosted control: End hands it back instead of deleting it with the
  // window.
  const bool own = view != nullptr;
  if (own) {
    view->setParent(window_);
  } else {
    view = new QWidget(window_);  // a control we cannot show keeps its place
  }
  Control& c = Add(id, name, view);
  c.hosted = hosted;
  c.hosted_view = own;
  // attach may return a function that undoes the attachment; End runs these before anything else.
  if (hosted && hosted_views_.attach) {
    if (auto detach = hosted_views_.attach(hosted, *this)) detach_.push_back(std::move(detach));
  }
}

void QtFormSurface::SetTabOrder(const std::vector<ControlId>& order) {
  // Links each id to the next: {3, 5, 7} puts 3 before 5 and 5 before 7. A missing id breaks only
  // the links beside it.
  for (std::size_t i = 1; i < order.size(); ++i) {
    QWidget* first = WidgetOf(order[i - 1]);
    QWidget* second = WidgetOf(order[i]);
    if (first && second) QWidget::setTabOrder(first, second);
  }
}

void QtFormSurface::RaiseControl(ControlId id) {
  if (QWidget* w = WidgetOf(id)) w->raise();
}

void QtFormSurface::LowerControl(ControlId id) {
  if (QWidget* w = WidgetOf(id)) w->lower();
}

void QtFormSurface::PlaceControl(ControlId id, const PixelRect& rect) {
  if (QWidget* w = WidgetOf(id)) w->setGeometry(ToQRect(rect));
}

void QtFormSurface::SetControlVisible(ControlId id, bool visible) {
  if (QWidget* w = WidgetOf(id)) w->setVisible(visible);
}

bool QtFormSurface::ControlVisible(ControlId id) {
  const QWidget* w = WidgetOf(id);
  // isHidden reads the control's own flag, so a control set visible counts as visible while the
  // window is hidden.
  return w != nullptr && !w->isHidden();
}

void QtFormSurface::SetControlEnabled(ControlId id, bool enabled) {
  if (QWidget* w = WidgetOf(id)) w->setEnabled(enabled);
}

bool QtFormSurface::ControlEnabled(ControlId id) {
  const QWidget* w = WidgetOf(id);
  return w != nullptr && w->isEnabled();
}

void QtFormSurface::SetButtonText(ControlId id, const String& caption) {
  if (auto* button = qobject_cast<QAbstractButton*>(WidgetOf(id)))
    button->setText(adapters::ToQString(caption));
}

void QtFormSurface::SetButtonFontSize(ControlId id, float points) {
  QWidget* w = WidgetOf(id);
  if (w == nullptr) return;
  QFont font = w->font();
  font.setPointSizeF(points);
  w->setFont(font);
}

void QtFormSurface::SetPicture(ControlId id, std::shared_ptr<Picture> picture) {
  auto* label = qobject_cast<QLabel*>(WidgetOf(id));
  if (label == nullptr) return;
  if (!picture) {
    label->clear();
    return;
  }
  const auto image = std::dynamic_pointer_cast<QtPicture>(picture);
  if (!image) Raise(err::kInvalidPropertyValue);  // not a picture Qt can show
  label->setPixmap(QPixmap::fromImage(image->Image()));
}

void QtFormSurface::StartTimer(ControlId id, std::int32_t interval_ms) {
  if (ended_) return;
  // A timer already made for this id is restarted with the new interval rather than a second one
  // being made.
  for (auto& [timer_id, timer] : timers_) {
    if (timer_id == id && timer) {
      timer->start(interval_ms);
      return;
    }
  }
  // Parented to the window and deleted with it; its QPointer in timers_ then reads null and is
  // skipped.
  auto* timer = new QTimer(window_);
  const std::weak_ptr<int> alive = alive_;
  QObject::connect(timer, &QTimer::timeout, timer, [this, alive, id] {
    if (alive.expired()) return;
    Report([&] { events_->TimerTicked(id); });
  });
  timers_.emplace_back(id, timer);
  timer->start(interval_ms);
}

void QtFormSurface::StopTimer(ControlId id) {
  for (auto& [timer_id, timer] : timers_) {
    if (timer_id == id && timer) timer->stop();
  }
}

// --- The window

void QtFormSurface::SetCaption(const String& caption) {
  if (window_) window_->setWindowTitle(adapters::ToQString(caption));
}

void QtFormSurface::SetClientRect(const PixelRect& rect) {
  if (!window_) return;
  const QRect r = ToQRect(rect);
  // A form that cannot be sized is fixed at the given size, so it cannot be dragged bigger or
  // smaller.
  if (!style_.sizable) window_->setFixedSize(r.size());
  window_->setGeometry(r);
}

PixelRect QtFormSurface::ClientRect() {
  if (!window_) return PixelRect{};
  const QRect r = window_->geometry();
  return PixelRect{static_cast<double>(r.x()), static_cast<double>(r.y()), static_cast<double>(r.width()),
                   static_cast<double>(r.height())};
}

PixelMargins QtFormSurface::Frame() {
  const QWindow* handle = window_ ? window_->windowHandle() : nullptr;
  const QMargins m = handle ? handle->frameMargins() : QMargins();
  return PixelMargins{static_cast<double>(m.left()), static_cast<double>(m.top()),
                      static_cast<double>(m.right()), static_cast<double>(m.bottom())};
}

WindowState QtFormSurface::State() {
  // Minimised is checked first, since a window minimised from the maximised state may report both.
  if (window_ && window_->isMinimized()) return WindowState::kMinimized;
  if (window_ && window_->isMaximized()) return WindowState::kMaximized;
  return WindowState::kNormal;
}

void QtFormSurface::Show() {
  if (window_) window_->show();
}

void QtFormSurface::Hide() {
  if (window_) window_->hide();
}

bool QtFormSurface::IsShown() { return window_ && window_->isVisible(); }

void QtFormSurface::Repaint() {
  if (window_) window_->repaint();
}

void QtFormSurface::SetTopmost(bool topmost, std::uint32_t) {
  if (!window_) return;
  // Flags change only when the wish differs, since a change hides a shown window; raising and
  // activating happen either way.
  if (window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topmost) {
    const bool shown = window_->isVisible();
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);  // hides a shown window
    if (shown) window_->show();
  }
  window_->raise();
  window_->activateWindow();
}

void QtFormSurface::BringToFront() {
  if (!window_) return;
  window_->raise();
  window_->activateWindow();
}

std::int32_t QtFormSurface::Handle() { return window_ ? static_cast<std::int32_t>(window_->winId()) : 0; }

bool QtFormSurface::HasActiveControl() { return window_ && window_->focusWidget() != nullptr; }

void QtFormSurface::End() {
  // ended_ is set first, so a call back into End from a detach function or an event returns at
  // once.
  if (ended_) return;
  ended_ = true;
  // The list is taken out before the calls, so a detach function cannot change it while it is
  // walked.
  for (auto& detach : std::exchange(detach_, {})) detach();
  for (auto& [id, timer] : timers_) {
    if (timer) {
      timer->stop();
      QObject::disconnect(timer, nullptr, nullptr, nullptr);
    }
  }
  // The hosted controls' views go back to their controls, which end them.
  for (Control& c : controls_) {
    if (c.hosted_view && c.widget) {
      c.widget->hide();
      // Without a parent the view is not deleted along with the window.
      c.widget->setParent(nullptr);
    }
  }
  // The hosted controls go when the event loop next runs: this may be a call
  // of theirs (a pen event whose handler ended the window).
  std::vector<ObjectRef> hosted;
  for (Control& c : controls_) {
    if (c.hosted) hosted.push_back(std::move(c.hosted));
  }
  // The queued lambda holds the references until the event loop has run it; without an application
  // they are dropped when End returns.
  if (!hosted.empty() && QCoreApplication::instance() != nullptr) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [hosted = std::move(hosted)] {}, Qt::QueuedConnection);
  }
  if (window_) {
    // The listener is cleared first, so hiding and deleting the window report nothing.
    window_->SetListener(nullptr);
    window_->hide();
    if (depth_ > 0) {
      window_->deleteLater();  // one of its own events is still running
    } else {
      delete window_.data();
    }
  }
}

// --- What a person at the screen does

bool QtFormSurface::PressButton(StringView accessible_name) {
  if (ended_ || !window_ || !window_->isVisible()) return false;
  for (Control& c : controls_) {
    auto* button = qobject_cast<QAbstractButton*>(c.widget.data());
    // The first button whose name matches decides: if it is hidden or disabled the result is
    // false, even when a later button has the same name.
    if (button == nullptr ||
        !EqualsIgnoreCase(adapters::FromQString(button->accessibleName()), accessible_name))
      continue;
    if (!button->isVisible() || !button->isEnabled()) return false;
    button->click();  // the surface may be gone now
    return true;
  }
  return false;
}

bool QtFormSurface::RequestClose() {
  if (ended_ || !window_ || !window_->isVisible()) return false;
  const QPointer<FormWindow> window = window_;
  // close() sends the window a close event, which can end the surface, so nothing after it touches
  // the surface.
  window->close();
  return true;
}

// --- FormWindow::Listener

void QtFormSurface::WindowResized() {
  // Each window notice goes through Report, so a failing handler is logged rather than thrown into
  // Qt.
  Report([&] { events_->Resized(); });
}

void QtFormSurface::WindowStateChanged() {
  Report([&] { events_->StateChanged(); });
}

void QtFormSurface::WindowActivated() {
  Report([&] { events_->Activated(); });
}

void QtFormSurface::WindowCloseRequested() {
  Report([&] { events_->CloseRequested(); });
}

}  // namespace plumeta::form
