/*
 * Presents a form design as a Qt top-level window. The constructor builds a widget or timer for
 * each control, stacks and tab-orders them, and sizes the client area from twips through the
 * toolkit's twips-per-pixel ratios; geometry set in twips is also kept in RememberedTwips with the
 * pixels it became. Every event reaches FormEvents through Deliver, and weak copies of alive_ show
 * whether a handler destroyed the form. Unloading runs QueryUnload, then Unload, then Teardown of
 * the pad hook, timers, hosted widgets and window.
 */
#include "adapters/qt/form/QtForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "adapters/qt/QtPictureLoader.h"
#include "adapters/qt/QtText.h"
#include "adapters/qt/form/QtFormToolkit.h"
#include "adapters/qt/pad/ViewOf.h"
#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "pad/ScrivexControl.h"
#include "pad/VirtualPadDevice.h"

namespace plumeta::form {

namespace {

// The caption as a reader sees it: "&" marks drop out, "&&" stays one "&".
String WithoutAccelerator(StringView caption) {
  String out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // A lone "&" is dropped, and a doubled one keeps its second character and steps past it, so
    // "Save && &Exit" reads "Save & Exit"; a trailing "&" is dropped.
    if (caption[i] == u'&') {
      if (i + 1 < caption.size() && caption[i + 1] == u'&') out.push_back(caption[++i]);
      continue;
    }
    out.push_back(caption[i]);
  }
  return out;
}

// The colour of one of the system's colour indices, from the palette's roles.
QColor SystemColour(std::int32_t index, const QPalette& palette) {
  switch (index) {
    case kColorHighlight:
      return palette.color(QPalette::Highlight);
    case kColorInactiveBorder:
      return palette.color(QPalette::Window);
    // Only the highlight and inactive-border indices map to palette roles; any other index gives
    // an invalid QColor.
    default:
      return QColor();
  }
}

bool IsGeometry(StringView property, bool& size) {
  // size is set for Width and Height, which callers pass to TwipsToPixels as extents; the result
  // is true for those and for Left and Top, in any letter case.
  size = EqualsIgnoreCase(property, u"Width") || EqualsIgnoreCase(property, u"Height");
  return size || EqualsIgnoreCase(property, u"Left") || EqualsIgnoreCase(property, u"Top");
}

}  // namespace

// A timer keeps timer, timer_enabled and interval and has no widget; the other kinds keep widget.
// The QPointers turn null if Qt deletes their object, and hosted keeps the hosted object until
// Teardown.
struct QtForm::Control {
  ControlDesign design;
  QPointer<QWidget> widget;
  QPointer<QTimer> timer;
  bool timer_enabled = false;
  std::int32_t interval = 0;
  float font_size = 0;
  RememberedTwips left, top, width, height;
  ObjectRef hosted;
};

QtForm::QtForm(QtFormToolkit& toolkit, const FormDesign& design, FormEvents& events)
    : toolkit_(toolkit), events_(&events) {
  // The system menu and the minimise and close buttons come only with a control box, and the
  // maximise button only with max_button.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (design.control_box) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  }
  if (design.max_button) flags |= Qt::WindowMaximizeButtonHint;
  window_ = new FormWindow(flags);
  window_->setWindowTitle(adapters::ToQString(design.caption));
  if (design.back_color != kDefaultColor) {
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, SystemColour(design.back_color, palette));
    window_->setPalette(palette);
    window_->setAutoFillBackground(true);
  }
  // The native window first, so that the frame around the client area is known.
  window_->winId();

  // Every Control is stored before any is built, and controls_ does not grow afterwards, so the
  // Control addresses taken for the tab order stay valid.
  controls_.reserve(design.controls.size());
  for (const ControlDesign& d : design.controls) {
    Control c;
    c.design = d;
    c.font_size = d.font_size;
    controls_.push_back(std::move(c));
  }
  for (Control& c : controls_) BuildControl(c);

  // Image boxes lie beneath the other controls and buttons above them all, as
  // the design expects (the close button overlaps the pad control).
  for (Control& c : controls_) {
    if (c.design.kind == ControlKind::kImage && c.widget) c.widget->lower();
    if (c.design.kind == ControlKind::kCommandButton && c.widget) c.widget->raise();
  }

  // Only command buttons with a widget and a non-negative tab_index join the chain; stable_sort
  // keeps design order among equal indices, so indices 2, 0, 2 give the 0 button, then both 2
  // buttons.
  std::vector<Control*> tab_order;
  for (Control& c : controls_) {
    if (c.design.kind == ControlKind::kCommandButton && c.design.tab_index >= 0 && c.widget)
      tab_order.push_back(&c);
  }
  std::stable_sort(tab_order.begin(), tab_order.end(), [](const Control* a, const Control* b) {
    return a->design.tab_index < b->design.tab_index;
  });
  for (std::size_t i = 1; i < tab_order.size(); ++i)
    QWidget::setTabOrder(tab_order[i - 1]->widget, tab_order[i]->widget);

  // Both extents are at least one pixel, so a zero width or height in the design still gives a
  // window.
  const QRect client(TwipsToPixels(design.client_left, Tx(), false),
                     TwipsToPixels(design.client_top, Ty(), false),
                     std::max(1, TwipsToPixels(design.client_width, Tx(), true)),
                     std::max(1, TwipsToPixels(design.client_height, Ty(), true)));
  setting_geometry_ = true;
  window_->setGeometry(client);
  setting_geometry_ = false;
  if (!design.sizable) window_->setFixedSize(client.size());
  reported_width_ = Width();
  reported_height_ = Height();
  window_->SetListener(this);
}

QtForm::~QtForm() {
  // alive_ is reset first, so every callback and Deliver holding a weak copy sees the form as
  // gone; Teardown runs only if the form is still loaded.
  alive_.reset();
  if (loaded_) {
    loaded_ = false;
    Teardown();
  }
}

void QtForm::BuildControl(Control& c) {
  const ControlDesign& d = c.design;
  // The callbacks capture a weak copy of alive_ and the control's name, never the Control, and
  // check that the form lives and is loaded before calling events_.
  const std::weak_ptr<int> alive = alive_;
  const String name = d.name;
  switch (d.kind) {
    // A timer has no widget, so it returns before the shared widget setup at the end.
    case ControlKind::kTimer: {
      c.timer = new QTimer(window_);
      c.interval = d.interval;
      QObject::connect(c.timer, &QTimer::timeout, c.timer, [this, alive, name] {
        if (alive.expired() || !loaded_) return;
        Deliver([&] { events_->OnTimer(name); });
      });
      c.timer_enabled = d.enabled;
      if (c.timer_enabled && c.interval > 0) c.timer->start(c.interval);
      return;
    }
    case ControlKind::kCommandButton: {
      auto* button = new QPushButton(adapters::ToQString(d.caption), window_);
      // Without a designed accessible name, the caption minus its accelerator marks is used;
      // PressButton finds buttons by this name.
      button->setAccessibleName(
          adapters::ToQString(d.accessible_name.empty() ? WithoutAccelerator(d.caption) : d.accessible_name));
      if (!d.tool_tip.empty()) button->setToolTip(adapters::ToQString(d.tool_tip));
      if (!d.font_name.empty() || d.font_size > 0) {
        QFont font = button->font();
        if (!d.font_name.empty()) font.setFamily(adapters::ToQString(d.font_name));
        if (d.font_size > 0) font.setPointSizeF(d.font_size);
        font.setBold(d.font_bold);
        button->setFont(font);
      }
      if (d.back_color != kDefaultColor) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, SystemColour(d.back_color, palette));
        if (d.back_color == kColorHighlight) {
          palette.setColor(QPalette::ButtonText, palette.color(QPalette::HighlightedText));
        }
        button->setPalette(palette);
      }
      QObject::connect(button, &QAbstractButton::clicked, button, [this, alive, name] {
        if (alive.expired() || !loaded_) return;
        Deliver([&] { events_->OnClick(name); });
      });
      c.widget = button;
      break;
    }
    case ControlKind::kImage: {
      auto* label = new QLabel(window_);
      label->setScaledContents(d.stretch);
      label->setAlignment(Qt::AlignCenter);
      c.widget = label;
      break;
    }
    case ControlKind::kHosted: {
      c.hosted = d.hosted;
      // A hosted control that yields a widget has it reparented into this window and is offered to
      // ConnectSigner; otherwise an empty widget holds its place.
      if (QWidget* view = pad::qt::ViewOf(d.hosted)) {
        c.widget = view;
        c.widget->setParent(window_);
        ConnectSigner(d.hosted);
      } else {
        c.widget = new QWidget(window_);  // a control we cannot show keeps its place
      }
      break;
    }
  }
  c.widget->setEnabled(d.enabled);
  c.widget->setGeometry(TwipsToPixels(d.left, Tx(), false), TwipsToPixels(d.top, Ty(), false),
                        TwipsToPixels(d.width, Tx(), true), TwipsToPixels(d.height, Ty(), true));
  c.left.Remember(d.left, c.widget->x());
  c.top.Remember(d.top, c.widget->y());
  c.width.Remember(d.width, c.widget->width());
  c.height.Remember(d.height, c.widget->height());
  c.widget->setVisible(d.visible);
}

void QtForm::ConnectSigner(const ObjectRef& hosted) {
  const auto pad = std::dynamic_pointer_cast<pad::ScrivexControl>(hosted);
  // Only the first hosted pad control with a device gets the hook; later ones return here because
  // signer_device_ is already set.
  if (!pad || !pad->Device() || signer_device_) return;
  signer_device_ = pad->Device();
  const std::weak_ptr<int> alive = alive_;
  signer_hook_ = signer_device_->AddWindowHook([this, alive](const pad::WindowAction& action) {
    // The hook answers false once the form is gone or unloaded; otherwise it closes the window,
    // saves a PNG snapshot to action.file, or presses the button named by action.button.
    if (alive.expired() || !loaded_) return false;
    if (action.kind == pad::WindowAction::Kind::kClose) return RequestClose();
    if (action.kind == pad::WindowAction::Kind::kSnapshot)
      return window_ && window_->grab().save(QString::fromStdString(action.file), "PNG");
    return PressButton(FromUtf8(action.button));
  });
}

template <class F>
void QtForm::Deliver(F&& call) {
  // depth_ counts the event calls on the stack, so Teardown defers deleting the window while one
  // runs; a handler's exception is logged and goes no further.
  const std::weak_ptr<int> alive = alive_;
  ++depth_;
  try {
    call();
  } catch (const std::exception& e) {
    qWarning("form: an event handler failed: %s", e.what());
  } catch (...) {
    qWarning("form: an event handler failed");
  }
  if (!alive.expired()) --depth_;
}

void QtForm::Require() const {
  // An unloaded form, or a window Qt has already deleted, raises kObjectNotSet.
  if (!loaded_ || !window_) Raise(err::kObjectNotSet);
}

QtForm::Control& QtForm::Find(StringView name) {
  // Names match without regard to case and the first match wins; an unknown name raises
  // kNoSuchMember.
  Require();
  for (Control& c : controls_) {
    if (EqualsIgnoreCase(c.design.name, name)) return c;
  }
  Raise(err::kNoSuchMember);
}

const QtForm::Control* QtForm::FindConst(StringView name) const {
  // Unlike Find, this neither checks that the form is loaded nor raises: an unknown name gives
  // null.
  for (const Control& c : controls_) {
    if (EqualsIgnoreCase(c.design.name, name)) return &c;
  }
  return nullptr;
}

QWidget* QtForm::ControlWidget(StringView name) const {
  const Control* c = FindConst(name);
  return c == nullptr ? nullptr : c->widget.data();
}

double QtForm::Tx() const { return toolkit_.TwipsPerPixelX(); }
double QtForm::Ty() const { return toolkit_.TwipsPerPixelY(); }

QMargins QtForm::Frame() const {
  const QWindow* handle = window_ ? window_->windowHandle() : nullptr;
  return handle ? handle->frameMargins() : QMargins();
}

// --- Place and size

double QtForm::Left() {
  Require();
  // The client x less the frame's left margin is the outer left edge in pixels, which left_ turns
  // back into twips.
  return left_.Read(window_->geometry().x() - Frame().left(), Tx());
}

void QtForm::SetLeft(double twips) {
  Require();
  const int x = TwipsToPixels(twips, Tx(), false);
  left_.Remember(twips, x);
  QRect r = window_->geometry();
  // The frame goes back on, because setGeometry places the client area: an outer left of 100
  // pixels with a 4-pixel frame puts the client at 104.
  r.moveLeft(x + Frame().left());
  SetClientGeometry(r);
}

double QtForm::Top() {
  Require();
  return top_.Read(window_->geometry().y() - Frame().top(), Ty());
}

void QtForm::SetTop(double twips) {
  Require();
  const int y = TwipsToPixels(twips, Ty(), false);
  top_.Remember(twips, y);
  QRect r = window_->geometry();
  r.moveTop(y + Frame().top());
  SetClientGeometry(r);
}

double QtForm::Width() {
  Require();
  const QMargins m = Frame();
  // The outer width is the client width plus both side margins: a 400-pixel client with 4-pixel
  // margins reads as 408 pixels.
  return width_.Read(window_->width() + m.left() + m.right(), Tx());
}

void QtForm::SetWidth(double twips) {
  Require();
  const QMargins m = Frame();
  const int outer = TwipsToPixels(twips, Tx(), true);
  width_.Remember(twips, outer);
  QRect r = window_->geometry();
  // The client gets the outer width less the margins, at least one pixel: 400 outer pixels with
  // 4-pixel margins leave 392.
  r.setWidth(std::max(1, outer - m.left() - m.right()));
  SetClientGeometry(r);
}

double QtForm::Height() {
  Require();
  const QMargins m = Frame();
  return height_.Read(window_->height() + m.top() + m.bottom(), Ty());
}

void QtForm::SetHeight(double twips) {
  Require();
  const QMargins m = Frame();
  const int outer = TwipsToPixels(twips, Ty(), true);
  height_.Remember(twips, outer);
  QRect r = window_->geometry();
  r.setHeight(std::max(1, outer - m.top() - m.bottom()));
  SetClientGeometry(r);
}

// The client size follows the outer size set last, less the frame, while the
// window still has the pixels that size gave it.
double QtForm::ScaleWidth() {
  Require();
  const QMargins m = Frame();
  const int frame = m.left() + m.right();
  // With 6000 twips set, an 8-pixel frame and 15 twips per pixel, this gives 6000 - 8 × 15 = 5880,
  // floored at 0.
  if (width_.Holds(window_->width() + frame)) return std::max(0.0, Width() - frame * Tx());
  return window_->width() * Tx();
}

double QtForm::ScaleHeight() {
  Require();
  const QMargins m = Frame();
  const int frame = m.top() + m.bottom();
  if (height_.Holds(window_->height() + frame)) return std::max(0.0, Height() - frame * Ty());
  return window_->height() * Ty();
}

void QtForm::SetClientGeometry(const QRect& rect) {
  // setGeometry can reach handlers that destroy the form, so the weak copy tells whether members
  // may still be touched; ReportResize then sends at most one OnResize.
  const std::weak_ptr<int> alive = alive_;
  setting_geometry_ = true;
  window_->setGeometry(rect);
  if (alive.expired()) return;
  setting_geometry_ = false;
  ReportResize();
}

void QtForm::ReportResize() {
  if (!loaded_ || !window_) return;
  const double width = Width(), height = Height();
  if (width == reported_width_ && height == reported_height_) return;
  reported_width_ = width;
  reported_height_ = height;
  Deliver([&] { events_->OnResize(); });
}

WindowState QtForm::State() {
  Require();
  if (window_->isMinimized()) return WindowState::kMinimized;
  if (window_->isMaximized()) return WindowState::kMaximized;
  return WindowState::kNormal;
}

// --- The window as a whole

String QtForm::Caption() {
  Require();
  return adapters::FromQString(window_->windowTitle());
}

void QtForm::SetCaption(const String& caption) {
  Require();
  window_->setWindowTitle(adapters::ToQString(caption));
}

void QtForm::Show() {
  Require();
  window_->show();
}

void QtForm::Hide() {
  Require();
  window_->hide();
}

bool QtForm::Visible() {
  Require();
  return window_->isVisible();
}

void QtForm::Refresh() {
  Require();
  window_->repaint();
}

void QtForm::SetTopmost(bool topmost, std::uint32_t) {
  Require();
  // The flag is changed only when it differs, since changing it hides the window; raising and
  // activating happen either way.
  if (window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topmost) {
    const bool shown = window_->isVisible();
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);  // hides a shown window
    if (shown) window_->show();
  }
  window_->raise();
  window_->activateWindow();
}

void QtForm::BringToTop() {
  Require();
  window_->raise();
  window_->activateWindow();
}

std::int32_t QtForm::Handle() {
  Require();
  return static_cast<std::int32_t>(window_->winId());
}

bool QtForm::HasActiveControl() {
  Require();
  return window_->focusWidget() != nullptr;
}

void QtForm::Unload() {
  Require();
  DoUnload(kUnloadFormCode);
}

void QtForm::DoUnload(std::int16_t reason) {
  // QueryUnload, then Unload, each through Deliver; after each, the form stops if a handler
  // destroyed it or unloaded it by a nested call, so Teardown runs once.
  const std::weak_ptr<int> alive = alive_;
  std::int16_t cancel = 0;
  Deliver([&] { events_->OnQueryUnload(cancel, reason); });
  if (alive.expired() || !loaded_) return;
  cancel = 0;
  Deliver([&] { events_->OnUnload(cancel); });
  if (alive.expired() || !loaded_) return;
  loaded_ = false;
  Teardown();
}

void QtForm::Teardown() {
  // The pad's hook goes first, so the pad can no longer reach this form.
  if (signer_device_) {
    signer_device_->RemoveWindowHook(signer_hook_);
    signer_device_ = nullptr;
  }
  for (Control& c : controls_) {
    // Timers are stopped and disconnected here; they are children of the window and go with it.
    if (c.timer) {
      c.timer->stop();
      QObject::disconnect(c.timer, nullptr, nullptr, nullptr);
    }
    // The hosted control's widget goes back to its control, which ends it.
    if (c.design.kind == ControlKind::kHosted && c.widget && c.hosted) {
      c.widget->hide();
      c.widget->setParent(nullptr);
    }
  }
  // The hosted controls go when the event loop next runs: this may be a call
  // of theirs (a pen event whose handler ended the window).
  std::vector<ObjectRef> hosted;
  for (Control& c : controls_) {
    if (c.hosted) hosted.push_back(std::move(c.hosted));
  }
  if (!hosted.empty()) {
    // The queued lambda holds this form's references to the hosted objects and lets them go when
    // the event loop runs it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [hosted = std::move(hosted)] {}, Qt::QueuedConnection);
  }
  if (window_) {
    window_->SetListener(nullptr);
    window_->hide();
    if (depth_ > 0) {
      window_->deleteLater();  // one of its own events is still running
    } else {
      delete window_.data();
    }
  }
}

// --- The signer's actions

bool QtForm::PressButton(StringView accessible_name) {
  // Only a loaded, visible form presses buttons; the first button whose accessible name matches
  // decides, and a hidden or disabled one ends the search with false.
  if (!loaded_ || !window_ || !window_->isVisible()) return false;
  for (Control& c : controls_) {
    auto* button = qobject_cast<QAbstractButton*>(c.widget.data());
    if (button == nullptr ||
        !EqualsIgnoreCase(adapters::FromQString(button->accessibleName()), accessible_name))
      continue;
    if (!button->isVisible() || !button->isEnabled()) return false;
    button->click();  // the form may be gone now
    return true;
  }
  return false;
}

bool QtForm::RequestClose() {
  if (!loaded_ || !window_ || !window_->isVisible()) return false;
  const QPointer<FormWindow> window = window_;
  // close() sends a close event that FormWindow refuses and passes on as WindowCloseRequested, so
  // the form may already be unloaded, with kUnloadFormControlMenu, when close() returns.
  window->close();
  return true;
}

// --- FormWindow::Listener

void QtForm::WindowResized() {
  // Resizes that this form makes itself are reported by SetClientGeometry, not here.
  if (setting_geometry_) return;
  ReportResize();
}

void QtForm::WindowStateChanged() {
  if (!loaded_) return;
  Deliver([&] { events_->OnResize(); });
}

void QtForm::WindowActivated() {
  if (!loaded_) return;
  Deliver([&] { events_->OnActivate(); });
}

void QtForm::WindowCloseRequested() {
  if (!loaded_) return;
  // The unload runs inside Deliver, so depth_ stays above 0 and Teardown defers deleting the
  // window whose close event is still running.
  Deliver([&] { DoUnload(kUnloadFormControlMenu); });
}

// --- Controls

std::vector<Form::ControlInfo> QtForm::Controls() {
  Require();
  std::vector<ControlInfo> out;
  for (const Control& c : controls_) {
    switch (c.design.kind) {
      case ControlKind::kCommandButton:
        out.push_back({c.design.name, u"CommandButton"});
        break;
      case ControlKind::kImage:
        out.push_back({c.design.name, u"Image"});
        break;
      case ControlKind::kTimer:
        out.push_back({c.design.name, u"Timer"});
        break;
      case ControlKind::kHosted:
        out.push_back({c.design.name, c.design.hosted_type_name});
        break;
    }
  }
  return out;
}

Variant QtForm::GetProperty(StringView control, StringView property) {
  Control& c = Find(control);
  bool size = false;
  // A timer knows only Enabled and Interval; any other property raises.
  if (c.design.kind == ControlKind::kTimer) {
    if (EqualsIgnoreCase(property, u"Enabled")) return c.timer_enabled;
    if (EqualsIgnoreCase(property, u"Interval")) return c.interval;
    Raise(err::kNoSuchMember);
  }
  QWidget* w = c.widget;
  if (w == nullptr) Raise(err::kObjectNotSet);
  if (IsGeometry(property, size)) {
    if (EqualsIgnoreCase(property, u"Left")) return c.left.Read(w->x(), Tx());
    if (EqualsIgnoreCase(property, u"Top")) return c.top.Read(w->y(), Ty());
    if (EqualsIgnoreCase(property, u"Width")) return c.width.Read(w->width(), Tx());
    return c.height.Read(w->height(), Ty());
  }
  // isHidden reflects the control's own flag, so Visible stays true while the whole window is
  // hidden.
  if (EqualsIgnoreCase(property, u"Visible")) return !w->isHidden();
  if (EqualsIgnoreCase(property, u"Enabled")) return w->isEnabled();
  if (c.design.kind == ControlKind::kCommandButton) {
    // font_size is the designed or last set size, even when the design left the font untouched
    // with 0.
    if (EqualsIgnoreCase(property, u"FontSize")) return c.font_size;
    if (EqualsIgnoreCase(property, u"Caption"))
      return adapters::FromQString(static_cast<QAbstractButton*>(w)->text());
  }
  Raise(err::kNoSuchMember);
}

void QtForm::SetProperty(StringView control, StringView property, const Variant& value) {
  Control& c = Find(control);
  bool size = false;
  if (c.design.kind == ControlKind::kTimer) {
    if (EqualsIgnoreCase(property, u"Enabled")) {
      c.timer_enabled = CBool(value);
    } else if (EqualsIgnoreCase(property, u"Interval")) {
      const std::int32_t ms = CLng(value);
      // Intervals outside 0 to kMaxTimerInterval raise kInvalidPropertyValue and change nothing.
      if (ms < 0 || ms > kMaxTimerInterval) Raise(err::kInvalidPropertyValue);
      c.interval = ms;
    } else {
      Raise(err::kNoSuchMember);
    }
    // Enabling (or a new interval) starts the count afresh; an interval of 0 never fires.
    if (c.timer_enabled && c.interval > 0) {
      c.timer->start(c.interval);
    } else {
      c.timer->stop();
    }
    return;
  }
  QWidget* w = c.widget;
  if (w == nullptr) Raise(err::kObjectNotSet);
  if (IsGeometry(property, size)) {
    const double twips = CDbl(value);
    const bool horizontal = EqualsIgnoreCase(property, u"Left") || EqualsIgnoreCase(property, u"Width");
    const int pixels = TwipsToPixels(twips, horizontal ? Tx() : Ty(), size);
    QRect r = w->geometry();
    if (EqualsIgnoreCase(property, u"Left")) {
      r.moveLeft(pixels);
      c.left.Remember(twips, pixels);
    } else if (EqualsIgnoreCase(property, u"Top")) {
      r.moveTop(pixels);
      c.top.Remember(twips, pixels);
    } else if (EqualsIgnoreCase(property, u"Width")) {
      r.setWidth(pixels);
      c.width.Remember(twips, pixels);
    } else {
      r.setHeight(pixels);
      c.height.Remember(twips, pixels);
    }
    w->setGeometry(r);
    return;
  }
  if (EqualsIgnoreCase(property, u"Visible")) {
    w->setVisible(CBool(value));
    return;
  }
  if (EqualsIgnoreCase(property, u"Enabled")) {
    w->setEnabled(CBool(value));
    return;
  }
  if (c.design.kind == ControlKind::kCommandButton) {
    if (EqualsIgnoreCase(property, u"FontSize")) {
      const float points = CSng(value);
      // The negated test also refuses NaN, whose comparisons are all false.
      if (!(points > 0 && points <= kMaxFontSize)) Raise(err::kInvalidPropertyValue);
      c.font_size = points;
      QFont font = w->font();
      font.setPointSizeF(points);
      w->setFont(font);
      return;
    }
    if (EqualsIgnoreCase(property, u"Caption")) {
      // Only the text changes: the accessible name set at construction stays, and PressButton
      // keeps finding the button by it.
      static_cast<QAbstractButton*>(w)->setText(adapters::ToQString(CStr(value)));
      return;
    }
  }
  Raise(err::kNoSuchMember);
}

void QtForm::SetPicture(StringView control, std::shared_ptr<Picture> picture) {
  Control& c = Find(control);
  // Only image boxes are QLabels here, so any other control raises kNoSuchMember; a null picture
  // clears the image.
  auto* label = qobject_cast<QLabel*>(c.widget.data());
  if (label == nullptr) Raise(err::kNoSuchMember);
  if (!picture) {
    label->clear();
    return;
  }
  const auto image = std::dynamic_pointer_cast<QtPicture>(picture);
  if (!image) Raise(err::kInvalidPropertyValue);  // not a picture this toolkit can show
  label->setPixmap(QPixmap::fromImage(image->Image()));
}

}  // namespace plumeta::form
