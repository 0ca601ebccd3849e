/*
 * Shows a ScrivexControl in a child window of a form and turns mouse, pen and touch input there
 * into pen calls on the control's device. The view owns itself: ViewOf makes it when a control is
 * first shown, Attach gives it a new window for each form, and it deletes itself once its control
 * is gone and it has no window. A pen call can end the form and detach the window while the window
 * procedure is still running. For that reason depth_ counts the nested procedure calls, and a
 * retirement that happens during one waits until the outermost call returns.
 */
#include "adapters/win32/pad/ScrivexView.h"

#include <memory>

#include "adapters/win32/TopDownBitmap.h"
#include "adapters/win32/pad/PenMessages.h"
#include "pad/ScrivexControl.h"

namespace plumeta::pad::win32 {
namespace {

const wchar_t kViewClass[] = L"PlumetaPadView";

void RegisterOnce(WNDPROC procedure) {
  static const ATOM atom = [procedure] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32515));  // the cross
    wc.lpszClassName = kViewClass;
    return ::RegisterClassW(&wc);
  }();
  (void)atom;
}

}  // namespace

ScrivexView::ScrivexView(ScrivexControl* control) : control_(control) {
  RegisterOnce(&WindowProc);
  control_->SetView(this);
}

ScrivexView::~ScrivexView() {
  if (control_ != nullptr && control_->View() == this) control_->SetView(nullptr);
  if (window_ != nullptr) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
}

HWND ScrivexView::Attach(HWND parent) {
  // A view lives in one form at a time, so a window left over from an earlier form is torn down
  // before the new one is made.
  if (window_ != nullptr) Detach(::GetParent(window_));
  window_ = ::CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
  if (window_ != nullptr) ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return window_;
}

void ScrivexView::Detach(HWND parent) {
  // Only the form that holds the current window can take it away. A call from a form whose window
  // has already been replaced does nothing.
  if (window_ == nullptr || ::GetParent(window_) != parent) return;
  HWND window = window_;
  // window_ and touching_ are cleared first. The WM_CAPTURECHANGED that ReleaseCapture sends then
  // finds no window in Handle and reports no pen-up for the cut stroke.
  window_ = nullptr;
  touching_ = false;
  if (::GetCapture() == window) ::ReleaseCapture();
  ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  ::DestroyWindow(window);
  if (control_ == nullptr) Retire();
}

void ScrivexView::Invalidate() {
  if (window_ != nullptr) ::InvalidateRect(window_, nullptr, FALSE);
}

void ScrivexView::SetShown(bool shown) {
  shown_ = shown;
  if (window_ != nullptr) ::ShowWindow(window_, shown ? SW_SHOWNA : SW_HIDE);
}

void ScrivexView::ControlGone() {
  control_ = nullptr;
  if (window_ == nullptr) {
    Retire();
  } else {
    Invalidate();
  }
}

void ScrivexView::Retire() {
  if (depth_ > 0) {
    retired_ = true;  // its window procedure deletes it on the way out
  } else {
    delete this;
  }
}

void ScrivexView::Paint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(window_, &paint);
  RECT r{};
  ::GetClientRect(window_, &r);
  // When there is no control or the client area is empty, there is nothing to draw, so the area is
  // painted white.
  if (control_ == nullptr || r.right <= 0 || r.bottom <= 0) {
    ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  } else {
    const ink::Raster picture = control_->ViewPicture(r.right, r.bottom);
    BITMAPINFO info = adapters::TopDownBitmapInfo(picture.width, picture.height);
    ::StretchDIBits(dc, 0, 0, r.right, r.bottom, 0, 0, picture.width, picture.height, picture.pixels.data(),
                    &info, DIB_RGB_COLORS, SRCCOPY);
  }
  ::EndPaint(window_, &paint);
}

void ScrivexView::Pen(Phase phase, int x, int y) {
  if (control_ == nullptr || window_ == nullptr) return;
  VirtualPadDevice* device = control_->Device();
  if (device == nullptr) return;
  last_x_ = x;
  last_y_ = y;
  RECT r{};
  ::GetClientRect(window_, &r);
  std::int32_t px = 0, py = 0;
  // A press outside the pad is dropped. Moves and the release are passed on whether or not the
  // point is inside, with px and py as the mapping left them.
  const bool inside = control_->ViewPointToPad(r.right, r.bottom, x, y, px, py);
  // The device may end the form (and this view's window) from a handler of the pen's.
  switch (phase) {
    case Phase::kDown:
      if (!inside) return;
      touching_ = true;
      device->PenDown(px, py);
      return;
    case Phase::kMove:
      if (touching_) device->PenMove(px, py);
      return;
    case Phase::kUp:
      if (!touching_) return;
      touching_ = false;
      device->PenUp(px, py);
      return;
  }
}

LRESULT CALLBACK ScrivexView::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<ScrivexView*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
  ++self->depth_;
  const LRESULT result = self->Handle(message, wparam, lparam);
  // Only the outermost call deletes the view, after Handle has returned, so no member is touched
  // once the view is gone.
  if (--self->depth_ == 0 && self->retired_) delete self;
  return result;
}

LRESULT ScrivexView::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  HWND window = window_;
  if (window == nullptr) return 0;
  const auto pen = [this](const PenContact& contact) {
    Pen(contact.down ? Phase::kDown : contact.up ? Phase::kUp : Phase::kMove, contact.x, contact.y);
  };
  if (MouseMessage(window, message, wparam, lparam, pen)) return 0;
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Nonzero tells Windows the background is already erased. Paint covers the whole client
      // area, so the erase would only add flicker.
      return 1;
    case WM_CAPTURECHANGED:
      // Another window took the mouse in the middle of a stroke: the pen leaves where it was.
      Pen(Phase::kUp, last_x_, last_y_);
      return 0;
    case WM_SYSCHAR:
      // The form's accelerators.
      return ::SendMessageW(::GetAncestor(window, GA_ROOT), message, wparam, lparam);
    default:
      break;
  }
  if (const auto contact = PenMessage(window, message, wparam, lparam)) {
    pen(*contact);
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

ScrivexView* ViewOf(const ObjectRef& hosted) {
  const auto control = std::dynamic_pointer_cast<ScrivexControl>(hosted);
  if (!control) return nullptr;
  if (auto* view = dynamic_cast<ScrivexView*>(control->View())) return view;
  // The new view registers itself with the control in its constructor and from then on owns
  // itself, so nothing here holds the pointer.
  return new ScrivexView(control.get());
}

}  // namespace plumeta::pad::win32
