/*
 * Shows a form as a top-level Win32 window with child buttons, image boxes and hosted views, and
 * reports what a person does to the model through FormSurfaceEvents. Controls live in controls_
 * and are found by id, name or window; WindowProc reaches the surface through the pointer in
 * GWLP_USERDATA and passes messages to Handle, while ButtonProc subclasses buttons and hosted
 * views for Tab, accelerators and focus. Every event goes through Report, which counts nesting
 * depth and watches alive_ to learn whether the handler destroyed the surface. End tears down
 * timers, fonts and hosted views and defers the window's destruction while one of its events runs;
 * most methods do nothing once ended_ is set.
 */
#include "adapters/win32/form/Win32FormSurface.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <exception>
#include <iostream>
#include <iterator>
#include <utility>

#include "adapters/win32/TopDownBitmap.h"
#include "adapters/win32/WideText.h"
#include "adapters/win32/Win32PictureLoader.h"
#include "automation/AutomationError.h"

namespace plumeta::form {

namespace {

const wchar_t kFormClass[] = L"PlumetaForm";
const wchar_t kImageClass[] = L"PlumetaImageBox";
// Child window ids: the control's index from here.
constexpr int kFirstChildId = 1000;
// Timer ids: the timer's index from here.
constexpr UINT_PTR kFirstTimerId = 1;

// Decides which group of Control's fields applies and which queries answer for a control.
enum class Kind { kButton, kImage, kHosted };

void RegisterClasses(WNDPROC form, WNDPROC image) {
  // The function-local static registers both classes once per process; later calls do nothing,
  // whatever procedures they pass.
  static const bool registered = [form, image] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = form;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = kFormClass;
    ::RegisterClassW(&wc);
    WNDCLASSW ic{};
    ic.lpfnWndProc = image;
    ic.hInstance = ::GetModuleHandleW(nullptr);
    ic.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    ic.lpszClassName = kImageClass;
    ::RegisterClassW(&ic);
    return true;
  }();
  (void)registered;
}

// Rounds half away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int Whole(double pixels) { return static_cast<int>(std::lround(pixels)); }

// The system colour index of a colour of the surface's style (the window's face by default).
int SystemColour(std::int32_t index) {
  switch (index) {
    case kColorHighlight:
      return COLOR_HIGHLIGHT;
    case kColorInactiveBorder:
      return COLOR_INACTIVEBORDER;
    default:
      return COLOR_BTNFACE;
  }
}

// The screen's dots per inch, vertically.
int ScreenDpi() {
  HDC screen = ::GetDC(nullptr);
  // Returns 96 when there is no screen device context or it reports no positive value.
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// The letter after the caption's "&" (not "&&"), upper case; 0 for none.
wchar_t AcceleratorOf(StringView caption) {
  // Stopping one short of the end ignores a trailing "&"; for "Save && &Quit" the doubled pair is
  // skipped and Q is returned.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(caption[i + 1])));
  }
  return 0;
}

bool HasStyle(HWND window, LONG_PTR style) {
  // A null window has no style, so it counts as neither visible nor disabled.
  return window != nullptr && (::GetWindowLongPtrW(window, GWL_STYLE) & style) != 0;
}

}  // namespace

// One child control; kind decides which group of fields below is used. Each is held by unique_ptr,
// so the address an image box keeps in GWLP_USERDATA stays valid as controls_ grows.
struct Win32FormSurface::Control {
  ControlId id = 0;
  String name;
  HWND window = nullptr;
  Kind kind = Kind::kButton;
  // Buttons.
  ButtonLook look;
  float font_points = 0;
  HFONT font = nullptr;
  bool own_drawing = false;
  // Image boxes.
  std::shared_ptr<adapters::Win32Picture> picture;
  bool stretch = false;
  // The system colour index the image box fills behind its picture.
  int back = COLOR_BTNFACE;
  // Hosted controls.
  ObjectRef hosted;
  // Gives a hosted view's window back to its control; End runs it once and clears it.
  std::function<void()> release;
};

Win32FormSurface::Win32FormSurface(const Win32HostedViews& hosted,
                                   std::shared_ptr<adapters::Win32Poster> later, const SurfaceStyle& style,
                                   FormSurfaceEvents& events)
    : hosted_views_(hosted), later_(std::move(later)), style_(style), events_(&events) {
  // The classes must exist before CreateWindowExW below, and this is passed as the creation
  // parameter so WindowProc can tie window and surface together at WM_NCCREATE.
  RegisterClasses(&WindowProc, &ImageProc);
  DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
  if (style.control_box) window_style |= WS_SYSMENU | WS_MINIMIZEBOX;
  if (style.max_button) window_style |= WS_MAXIMIZEBOX;
  if (style.sizable) window_style |= WS_THICKFRAME;
  window_ =
      ::CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, adapters::Wide(style.caption).c_str(), window_style,
                        0, 0, 100, 100, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
  // On failure the surface still exists, but every method that needs window_ does nothing.
  if (window_ == nullptr) return;
  RECT client{};
  ::GetClientRect(window_, &client);
  // Recording the first client size lets WM_SIZE report only a real change.
  last_width_ = client.right;
  last_height_ = client.bottom;
  // The tooltip window is owned by the form, so it goes with it; when it is null the tooltip
  // methods do nothing.
  tips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
}

Win32FormSurface::~Win32FormSurface() {
  // Expiring alive_ first tells any Report still on the stack that the surface is gone, so it does
  // not touch depth_ afterwards.
  alive_.reset();
  End();
}

template <class F>
void Win32FormSurface::Report(F&& call) {
  // Nothing is reported after End.
  if (ended_) return;
  const std::weak_ptr<int> alive = alive_;
  // While depth_ is above zero, End knows an event of this window is still running and posts the
  // window's destruction instead of doing it at once.
  ++depth_;
  // Nothing may leave a window procedure by an exception.
  try {
    call();
  } catch (const std::exception& e) {
    std::cerr << "form: an event handler failed: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "form: an event handler failed\n";
  }
  // If the handler destroyed the surface, depth_ lies in freed memory and is left alone.
  if (!alive.expired()) --depth_;
}

// --- Controls

Win32FormSurface::Control& Win32FormSurface::Add(ControlId id, StringView name, HWND window) {
  // Controls are kept in creation order, and the index a control gets here is the one its child
  // window id was made from.
  auto c = std::make_unique<Control>();
  c->id = id;
  c->name = String(name);
  c->window = window;
  controls_.push_back(std::move(c));
  return *controls_.back();
}

Win32FormSurface::Control* Win32FormSurface::Find(ControlId id) {
  for (auto& c : controls_) {
    if (c->id == id) return c.get();
  }
  return nullptr;
}

const Win32FormSurface::Control* Win32FormSurface::Find(ControlId id) const {
  for (const auto& c : controls_) {
    if (c->id == id) return c.get();
  }
  return nullptr;
}

const Win32FormSurface::Control* Win32FormSurface::FindByName(StringView name) const {
  for (const auto& c : controls_) {
    // Names match regardless of case; when two share a name, the first added wins.
    if (EqualsIgnoreCase(c->name, name)) return c.get();
  }
  return nullptr;
}

Win32FormSurface::Control* Win32FormSurface::FindByWindow(HWND window) {
  for (auto& c : controls_) {
    if (c->window == window) return c.get();
  }
  return nullptr;
}

HWND Win32FormSurface::ControlWindow(StringView name) const {
  const Control* c = FindByName(name);
  return c != nullptr && !ended_ ? c->window : nullptr;
}

String Win32FormSurface::AccessibleName(StringView name) const {
  const Control* c = FindByName(name);
  return c != nullptr && c->kind == Kind::kButton ? c->look.accessible_name : String();
}

String Win32FormSurface::ToolTip(StringView name) const {
  const Control* c = FindByName(name);
  if (c == nullptr || c->kind != Kind::kButton || tips_ == nullptr || ended_) return String();
  // TTM_GETTEXTW takes the buffer size in wparam, so text longer than 511 characters is cut.
  wchar_t text[512] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(c->window);
  tool.lpszText = text;
  ::SendMessageW(tips_, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
  return adapters::FromWide(text);
}

HFONT Win32FormSurface::MakeFont(const Control& c, float points) const {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  LOGFONTW font{};
  // Starts from the system message font so an unnamed font looks like the rest of the system;
  // without metrics a 12-unit character height is used.
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    font = metrics.lfMessageFont;
  } else {
    font.lfHeight = -12;
    font.lfCharSet = DEFAULT_CHARSET;
  }
  if (!c.look.font_name.empty()) {
    const std::wstring face = adapters::Wide(c.look.font_name);
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), L'\0');
    // The copy stops one short of the array, leaving the terminator the fill put in, so a long
    // face name is cut.
    face.copy(font.lfFaceName, std::size(font.lfFaceName) - 1);
    font.lfCharSet = DEFAULT_CHARSET;
  }
  // Points become pixels at the screen's DPI, negative to ask for character height: 9 points at 96
  // DPI gives -12.
  if (points > 0) font.lfHeight = -static_cast<LONG>(std::lround(points * ScreenDpi() / 72.0));
  font.lfWeight = c.look.font_bold ? FW_BOLD : FW_NORMAL;
  return ::CreateFontIndirectW(&font);
}

void Win32FormSurface::AddButton(ControlId id, StringView name, const ButtonLook& look) {
  if (ended_ || window_ == nullptr) return;
  // Any custom back colour needs an owner-drawn button, since a standard push button paints its
  // own face.
  const bool own_drawing = look.back_color != kDefaultColor;
  // The child id is kFirstChildId plus the index the control is about to get: 1000 for the first
  // control.
  HWND button = ::CreateWindowExW(
      0, L"BUTTON", adapters::Wide(look.caption).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | (own_drawing ? BS_OWNERDRAW : BS_PUSHBUTTON), 0, 0, 0, 0, window_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstChildId + controls_.size())),
      ::GetModuleHandleW(nullptr), nullptr);
  // The control is recorded even when its window could not be made, so later child ids keep
  // following the indexes.
  Control& c = Add(id, name, button);
  c.kind = Kind::kButton;
  c.look = look;
  c.own_drawing = own_drawing;
  if (button == nullptr) return;
  c.font_points = look.font_size;
  c.font = MakeFont(c, look.font_size);
  ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
  ::SetWindowSubclass(button, &ButtonProc, 1, reinterpret_cast<DWORD_PTR>(this));
  if (!look.tool_tip.empty() && tips_ != nullptr) {
    std::wstring text = adapters::Wide(look.tool_tip);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // TTF_SUBCLASS lets the tooltip watch the button's mouse messages itself; with TTF_IDISHWND,
    // uId is the button's window.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = text.data();
    ::SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void Win32FormSurface::AddImage(ControlId id, StringView name, bool stretch) {
  if (ended_ || window_ == nullptr) return;
  HWND image =
      ::CreateWindowExW(0, kImageClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstChildId + controls_.size())),
                        ::GetModuleHandleW(nullptr), nullptr);
  Control& c = Add(id, name, image);
  c.kind = Kind::kImage;
  c.stretch = stretch;
  c.back = SystemColour(style_.back_color);
  // ImageProc reads the Control through this pointer; End clears it.
  if (image != nullptr) ::SetWindowLongPtrW(image, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&c));
}

void Win32FormSurface::AddHostedView(ControlId id, StringView name, const ObjectRef& hosted) {
  if (ended_ || window_ == nullptr) return;
  HostedChild child;
  // Without a view factory or an object, or when the factory gives no window, a blank STATIC is
  // made below.
  if (hosted_views_.view && hosted) child = hosted_views_.view(hosted, window_);
  HWND view = child.window;
  if (view == nullptr) {
    // A control we cannot show keeps its place.
    view = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstChildId + controls_.size())),
                             ::GetModuleHandleW(nullptr), nullptr);
    // The blank window has nothing to give back.
    child.release = nullptr;
  }
  Control& c = Add(id, name, view);
  c.kind = Kind::kHosted;
  c.hosted = hosted;
  c.release = std::move(child.release);
  // Hosted views are subclassed too, so Tab and accelerators work while one has focus.
  if (view != nullptr) ::SetWindowSubclass(view, &ButtonProc, 1, reinterpret_cast<DWORD_PTR>(this));
  if (hosted && hosted_views_.attach) {
    // A detach callback is kept for End to run; an empty one is dropped.
    if (auto detach = hosted_views_.attach(hosted, *this)) detach_.push_back(std::move(detach));
  }
}

// Only the ids are kept; Tab and NextInTabOrder look them up each time and skip any that no longer
// resolve.
void Win32FormSurface::SetTabOrder(const std::vector<ControlId>& order) { tab_order_ = order; }

void Win32FormSurface::RaiseControl(ControlId id) {
  if (Control* c = Find(id); c != nullptr && c->window != nullptr)
    ::SetWindowPos(c->window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32FormSurface::LowerControl(ControlId id) {
  if (Control* c = Find(id); c != nullptr && c->window != nullptr)
    ::SetWindowPos(c->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32FormSurface::PlaceControl(ControlId id, const PixelRect& rect) {
  if (Control* c = Find(id); c != nullptr && c->window != nullptr && !ended_)
    ::MoveWindow(c->window, Whole(rect.left), Whole(rect.top), Whole(rect.width), Whole(rect.height), TRUE);
}

void Win32FormSurface::SetControlVisible(ControlId id, bool visible) {
  // SW_SHOWNA shows the control without activating it, so focus stays where it is.
  if (Control* c = Find(id); c != nullptr && c->window != nullptr && !ended_)
    ::ShowWindow(c->window, visible ? SW_SHOWNA : SW_HIDE);
}

bool Win32FormSurface::ControlVisible(ControlId id) {
  const Control* c = Find(id);
  return c != nullptr && HasStyle(c->window, WS_VISIBLE);
}

void Win32FormSurface::SetControlEnabled(ControlId id, bool enabled) {
  if (Control* c = Find(id); c != nullptr && c->window != nullptr && !ended_)
    ::EnableWindow(c->window, enabled ? TRUE : FALSE);
}

bool Win32FormSurface::ControlEnabled(ControlId id) {
  const Control* c = Find(id);
  return c != nullptr && c->window != nullptr && !HasStyle(c->window, WS_DISABLED);
}

void Win32FormSurface::SetButtonText(ControlId id, const String& caption) {
  Control* c = Find(id);
  if (c == nullptr || c->kind != Kind::kButton || c->window == nullptr || ended_) return;
  c->look.caption = caption;
  ::SetWindowTextW(c->window, adapters::Wide(caption).c_str());
}

void Win32FormSurface::SetButtonFontSize(ControlId id, float points) {
  Control* c = Find(id);
  if (c == nullptr || c->kind != Kind::kButton || c->window == nullptr || ended_) return;
  HFONT font = MakeFont(*c, points);
  // If the new font cannot be made, the old one stays.
  if (font == nullptr) return;
  ::SendMessageW(c->window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // The old font is deleted only after the button has been given the new one.
  if (c->font != nullptr) ::DeleteObject(c->font);
  c->font = font;
  c->font_points = points;
}

void Win32FormSurface::SetPicture(ControlId id, std::shared_ptr<Picture> picture) {
  Control* c = Find(id);
  if (c == nullptr || c->kind != Kind::kImage) return;
  if (!picture) {
    c->picture.reset();
  } else {
    auto shown = std::dynamic_pointer_cast<adapters::Win32Picture>(picture);
    if (!shown) Raise(err::kInvalidPropertyValue);  // not a picture of ours
    c->picture = std::move(shown);
  }
  if (c->window != nullptr && !ended_) ::InvalidateRect(c->window, nullptr, TRUE);
}

void Win32FormSurface::StartTimer(ControlId id, std::int32_t interval_ms) {
  if (ended_ || window_ == nullptr) return;
  auto timer = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
  if (timer == timers_.end()) {
    // A new timer's id is kFirstTimerId plus its index, so the first is 1; a stopped timer keeps
    // its slot and id for the next start.
    timers_.push_back(Timer{id, kFirstTimerId + timers_.size(), false});
    timer = timers_.end() - 1;
  }
  // Setting a running timer again starts its count afresh.
  ::SetTimer(window_, timer->timer, static_cast<UINT>(std::max(interval_ms, 1)), nullptr);
  timer->running = true;
}

void Win32FormSurface::StopTimer(ControlId id) {
  for (Timer& t : timers_) {
    // A timer that is not running has no Windows timer to kill.
    if (t.id != id || !t.running) continue;
    if (window_ != nullptr) ::KillTimer(window_, t.timer);
    t.running = false;
  }
}

// --- The window

void Win32FormSurface::SetCaption(const String& caption) {
  if (window_ != nullptr && !ended_) ::SetWindowTextW(window_, adapters::Wide(caption).c_str());
}

void Win32FormSurface::SetClientRect(const PixelRect& rect) {
  if (window_ == nullptr || ended_) return;
  RECT r{Whole(rect.left), Whole(rect.top), Whole(rect.left + rect.width), Whole(rect.top + rect.height)};
  r.right = r.left + std::max(Whole(rect.width), 1);
  // Width and height below one pixel become one, so the window keeps a client area; a width of 0.4
  // rounds to 0 and is raised to 1. AdjustWindowRectEx then grows the rectangle by the frame for
  // the window's current styles.
  r.bottom = r.top + std::max(Whole(rect.height), 1);
  ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_EXSTYLE)));
  // The program's own change is not reported: the surface only takes the new size.
  setting_geometry_ = true;
  ::SetWindowPos(window_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  setting_geometry_ = false;
  RECT client{};
  ::GetClientRect(window_, &client);
  // The size is read back because the frame may not give exactly the asked size, and later WM_SIZE
  // messages compare against it.
  last_width_ = client.right;
  last_height_ = client.bottom;
}

PixelRect Win32FormSurface::ClientRect() {
  if (window_ == nullptr || ended_) return PixelRect{};
  RECT client{};
  ::GetClientRect(window_, &client);
  // The client rectangle in screen coordinates: its origin is converted, its size is the client's.
  POINT origin{0, 0};
  ::ClientToScreen(window_, &origin);
  return PixelRect{static_cast<double>(origin.x), static_cast<double>(origin.y),
                   static_cast<double>(client.right), static_cast<double>(client.bottom)};
}

PixelMargins Win32FormSurface::Frame() {
  if (window_ == nullptr || ended_) return PixelMargins{};
  RECT outer{};
  ::GetWindowRect(window_, &outer);
  const PixelRect inner = ClientRect();
  // The frame's thickness on each side is the outer rectangle minus the inner one.
  return PixelMargins{inner.left - outer.left, inner.top - outer.top,
                      outer.right - (inner.left + inner.width), outer.bottom - (inner.top + inner.height)};
}

WindowState Win32FormSurface::State() {
  if (window_ != nullptr && ::IsIconic(window_)) return WindowState::kMinimized;
  if (window_ != nullptr && ::IsZoomed(window_)) return WindowState::kMaximized;
  return WindowState::kNormal;
}

void Win32FormSurface::Show() {
  if (window_ != nullptr && !ended_) ::ShowWindow(window_, SW_SHOW);
}

void Win32FormSurface::Hide() {
  if (window_ != nullptr && !ended_) ::ShowWindow(window_, SW_HIDE);
}

bool Win32FormSurface::IsShown() { return window_ != nullptr && !ended_ && ::IsWindowVisible(window_); }

void Win32FormSurface::Repaint() {
  if (window_ != nullptr && !ended_)
    ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32FormSurface::SetTopmost(bool topmost, std::uint32_t flags) {
  if (window_ == nullptr || ended_) return;
  topmost_ = topmost;
  ::SetWindowPos(window_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 (flags & (SWP_NOSIZE | SWP_NOMOVE)) | SWP_NOACTIVATE);
  if (::IsWindowVisible(window_)) BringToFront();
}

void Win32FormSurface::BringToFront() {
  if (window_ == nullptr || ended_) return;
  ::BringWindowToTop(window_);
  ::SetForegroundWindow(window_);
  ::SetActiveWindow(window_);
}

std::int32_t Win32FormSurface::Handle() {
  // 0 when there is no window or it has ended.
  return window_ != nullptr && !ended_ ? static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(window_))
                                       : 0;
}

bool Win32FormSurface::HasActiveControl() {
  if (window_ == nullptr || ended_) return false;
  HWND focus = ::GetFocus();
  // had_focus_ records that a subclassed control has had focus at some time, and counts even after
  // focus has moved away.
  return had_focus_ || (focus != nullptr && ::IsChild(window_, focus));
}

void Win32FormSurface::End() {
  if (ended_) return;
  // Set first, so events raised during teardown, by detach callbacks or window calls, are ignored
  // by Report and WindowProc.
  ended_ = true;
  // The exchange empties detach_ before the callbacks run, so one that reaches End again finds
  // nothing left.
  for (auto& detach : std::exchange(detach_, {})) detach();
  for (Timer& t : timers_) {
    if (t.running && window_ != nullptr) ::KillTimer(window_, t.timer);
    t.running = false;
  }
  std::vector<HFONT> fonts;
  std::vector<ObjectRef> hosted;
  for (auto& c : controls_) {
    if (c->window != nullptr) {
      ::RemoveWindowSubclass(c->window, &ButtonProc, 1);
      if (c->kind == Kind::kImage) ::SetWindowLongPtrW(c->window, GWLP_USERDATA, 0);
    }
    // The hosted controls' windows go back to their controls.
    if (c->release) std::exchange(c->release, nullptr)();
    if (c->font != nullptr) fonts.push_back(std::exchange(c->font, nullptr));
    if (c->hosted) hosted.push_back(std::move(c->hosted));
  }
  HWND window = window_;
  if (window != nullptr) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    ::ShowWindow(window, SW_HIDE);
  }
  // The lambda owns the window handle and the fonts, not the surface, so it can run after the
  // surface is destroyed.
  auto finish = [window, fonts = std::move(fonts)] {
    if (window != nullptr) ::DestroyWindow(window);
    for (HFONT font : fonts) ::DeleteObject(font);
  };
  // Destroying the window inside one of its own handlers would pull it from under the running
  // message.
  if (depth_ > 0 && later_) {
    later_->Post(std::move(finish));  // one of its own events is still running
  } else {
    finish();
  }
  // The hosted controls go when the message loop next runs: this may be a
  // call of theirs (a pen event whose handler ended the window).
  if (!hosted.empty() && later_) later_->Post([hosted = std::move(hosted)] {});
}

// --- What a person at the screen does

bool Win32FormSurface::PressButton(StringView accessible_name) {
  if (ended_ || window_ == nullptr || !::IsWindowVisible(window_)) return false;
  for (auto& c : controls_) {
    if (c->kind != Kind::kButton || !EqualsIgnoreCase(c->look.accessible_name, accessible_name)) continue;
    if (!HasStyle(c->window, WS_VISIBLE) || HasStyle(c->window, WS_DISABLED)) return false;
    ::SendMessageW(c->window, BM_CLICK, 0, 0);  // the surface may be gone now
    return true;
  }
  return false;
}

bool Win32FormSurface::RequestClose() {
  if (ended_ || window_ == nullptr || !::IsWindowVisible(window_)) return false;
  ::SendMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  return true;
}

std::optional<ink::Raster> Win32FormSurface::ClientPicture() const {
  if (ended_ || window_ == nullptr || !::IsWindowVisible(window_)) return std::nullopt;
  ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT client{};
  ::GetClientRect(window_, &client);
  if (client.right <= 0 || client.bottom <= 0) return std::nullopt;
  ink::Raster picture;
  picture.width = client.right;
  picture.height = client.bottom;
  BITMAPINFO info = adapters::TopDownBitmapInfo(picture.width, picture.height);
  void* bits = nullptr;
  HDC from = ::GetDC(window_);
  HDC to = ::CreateCompatibleDC(from);
  HBITMAP dib = ::CreateDIBSection(from, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool copied = false;
  if (dib != nullptr && bits != nullptr) {
    HGDIOBJ old = ::SelectObject(to, dib);
    copied = ::BitBlt(to, 0, 0, picture.width, picture.height, from, 0, 0, SRCCOPY) != 0;
    ::GdiFlush();
    if (copied) {
      const auto* p = static_cast<const std::uint32_t*>(bits);
      picture.pixels.assign(p, p + static_cast<std::size_t>(picture.width) * picture.height);
      // Each pixel's top byte is set, making every copied pixel fully opaque.
      for (std::uint32_t& px : picture.pixels) px |= 0xFF000000u;
    }
    ::SelectObject(to, old);
  }
  if (dib != nullptr) ::DeleteObject(dib);
  ::DeleteDC(to);
  ::ReleaseDC(window_, from);
  if (!copied) return std::nullopt;
  return picture;
}

int Win32FormSurface::ButtonFaceColour(StringView name) const {
  const Control* c = FindByName(name);
  // -1 for a name that is not a button.
  return c != nullptr && c->kind == Kind::kButton ? SystemColour(c->look.back_color) : -1;
}

int Win32FormSurface::WindowFaceColour() const { return SystemColour(style_.back_color); }

bool Win32FormSurface::ImageStretches(StringView name) const {
  const Control* c = FindByName(name);
  return c != nullptr && c->kind == Kind::kImage && c->stretch;
}

std::pair<int, int> Win32FormSurface::ImagePictureSize(StringView name) const {
  const Control* c = FindByName(name);
  if (c == nullptr || c->kind != Kind::kImage || c->picture == nullptr) return {0, 0};
  return {c->picture->Width(), c->picture->Height()};
}

String Win32FormSurface::NextInTabOrder(StringView name) const {
  const Control* from = FindByName(name);
  if (from == nullptr) return String();
  // Only later ids in the tab order are looked at: the search does not wrap and skips controls
  // that are not buttons.
  auto at = std::find(tab_order_.begin(), tab_order_.end(), from->id);
  if (at == tab_order_.end()) return String();
  for (++at; at != tab_order_.end(); ++at) {
    const Control* next = Find(*at);
    if (next != nullptr && next->kind == Kind::kButton) return next->name;
  }
  return String();
}

// --- Keys

bool Win32FormSurface::Accelerator(wchar_t key) {
  // Matching ignores case: Alt+s and Alt+S both find "&Save".
  const auto wanted = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(key)));
  for (auto& c : controls_) {
    if (c->kind != Kind::kButton || c->window == nullptr || AcceleratorOf(c->look.caption) != wanted)
      continue;
    // A hidden or disabled button is passed over and the next match is tried.
    if (!HasStyle(c->window, WS_VISIBLE) || HasStyle(c->window, WS_DISABLED)) continue;
    ::SetFocus(c->window);
    ::SendMessageW(c->window, BM_CLICK, 0, 0);  // the surface may be gone now
    return true;
  }
  return false;
}

void Win32FormSurface::Tab(HWND from, bool backwards) {
  std::vector<HWND> order;
  for (ControlId id : tab_order_) {
    const Control* c = Find(id);
    if (c != nullptr && c->window != nullptr) order.push_back(c->window);
  }
  if (order.empty()) return;
  const auto n = static_cast<std::ptrdiff_t>(order.size());
  const auto at = std::find(order.begin(), order.end(), from);
  // A window not in the order starts from an end, so the first step lands on the first window
  // going forward or the last going backward.
  std::ptrdiff_t i = at == order.end() ? (backwards ? 0 : n - 1) : at - order.begin();
  // At most n steps, so the loop ends even when nothing can take focus.
  for (std::ptrdiff_t step = 0; step < n; ++step) {
    // Adding n-1 modulo n steps back one without going negative: from 0 with n = 3 it gives 2.
    i = (i + (backwards ? n - 1 : 1)) % n;
    HWND next = order[static_cast<std::size_t>(i)];
    if (HasStyle(next, WS_VISIBLE) && !HasStyle(next, WS_DISABLED)) {
      ::SetFocus(next);
      return;
    }
  }
}

// --- Drawing

std::uint32_t Win32FormSurface::BackColorRef() const {
  return ::GetSysColor(SystemColour(style_.back_color));
}

void Win32FormSurface::DrawOwnButton(const DRAWITEMSTRUCT& item) {
  Control* c = FindByWindow(item.hwndItem);
  if (c == nullptr) return;
  RECT r = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  // The button's own colour index picks the face: highlight, inactive border, or button face for
  // any other value.
  const int back = SystemColour(c->look.back_color);
  ::FillRect(item.hDC, &r, ::GetSysColorBrush(back));
  ::DrawEdge(item.hDC, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  // The text colour follows state: grey when disabled, highlight text on a highlight face,
  // otherwise button text.
  const int text = (item.itemState & ODS_DISABLED) != 0 ? COLOR_GRAYTEXT
                   : back == COLOR_HIGHLIGHT            ? COLOR_HIGHLIGHTTEXT
                                                        : COLOR_BTNTEXT;
  ::SetTextColor(item.hDC, ::GetSysColor(text));
  ::SetBkMode(item.hDC, TRANSPARENT);
  HGDIOBJ old = c->font != nullptr ? ::SelectObject(item.hDC, c->font) : nullptr;
  RECT label = r;
  // A pressed label moves one pixel right and down, so the button looks pushed in.
  if (pressed) ::OffsetRect(&label, 1, 1);
  const std::wstring caption = adapters::Wide(c->look.caption);
  ::DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &label,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (old != nullptr) ::SelectObject(item.hDC, old);
  // The focus rectangle is drawn 3 pixels inside the edge.
  if ((item.itemState & ODS_FOCUS) != 0) {
    ::InflateRect(&r, -3, -3);
    ::DrawFocusRect(item.hDC, &r);
  }
}

// --- Window procedures

LRESULT CALLBACK Win32FormSurface::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE is the first message to carry lpCreateParams; storing the pointer here lets every
  // later message, including those sent during CreateWindowExW, reach the surface, and sets
  // window_ before CreateWindowExW returns.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32FormSurface*>(create->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    if (self != nullptr) self->window_ = window;
  }
  auto* self = reinterpret_cast<Win32FormSurface*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->ended_) {
    // An ended window: it waits to go and says nothing.
    if (message == WM_CLOSE) return 0;
    return ::DefWindowProcW(window, message, wparam, lparam);
  }
  return self->Handle(message, wparam, lparam);
}

LRESULT Win32FormSurface::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lparam);
      // Only clicks with a control window are handled here; other commands go to DefWindowProcW.
      if (HIWORD(wparam) != BN_CLICKED || from == nullptr) break;
      Control* c = FindByWindow(from);
      if (c == nullptr || c->kind != Kind::kButton) return 0;
      // Wine delivers clicks to disabled buttons; Windows does not.
      if (!HasStyle(from, WS_VISIBLE) || HasStyle(from, WS_DISABLED)) return 0;
      // The id is copied before Report, since the handler may remove the control.
      const ControlId id = c->id;
      Report([&] { events_->Clicked(id); });
      return 0;
    }
    case WM_TIMER: {
      for (const Timer& t : timers_) {
        if (t.timer != wparam) continue;
        if (t.running) {
          const ControlId id = t.id;
          Report([&] { events_->TimerTicked(id); });
        }
        // A known timer id is taken even when stopped, so a tick already queued before StopTimer
        // is dropped.
        return 0;
      }
      break;
    }
    case WM_SIZE: {
      const WindowState state = wparam == SIZE_MINIMIZED   ? WindowState::kMinimized
                                : wparam == SIZE_MAXIMIZED ? WindowState::kMaximized
                                                           : WindowState::kNormal;
      const int width = LOWORD(lparam), height = HIWORD(lparam);
      const bool state_changed = state != last_state_;
      last_state_ = state;
      // A minimised window's size is not recorded, and an unchanged size is not a resize.
      const bool resized =
          state != WindowState::kMinimized && (width != last_width_ || height != last_height_);
      if (resized) {
        last_width_ = width;
        last_height_ = height;
      }
      // The program's own SetClientRect is not reported.
      if (setting_geometry_) return 0;
      const std::weak_ptr<int> alive = alive_;
      if (state_changed) Report([&] { events_->StateChanged(); });
      // If StateChanged ended and destroyed the surface, none of it may be touched.
      if (alive.expired()) return 0;
      if (resized) Report([&] { events_->Resized(); });
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) {
        ::DefWindowProcW(window_, message, wparam, lparam);
        Report([&] { events_->Activated(); });
        return 0;
      }
      break;
    case WM_CLOSE:
      // The model decides: it unloads and has the surface end the window.
      Report([&] { events_->CloseRequested(); });
      return 0;
    case WM_SYSCHAR:
      // Alt plus a letter on the form itself presses the matching button.
      if (Accelerator(static_cast<wchar_t>(wparam))) return 0;
      break;
    case WM_ERASEBKGND: {
      RECT r{};
      ::GetClientRect(window_, &r);
      ::FillRect(reinterpret_cast<HDC>(wparam), &r, ::GetSysColorBrush(SystemColour(style_.back_color)));
      // Returning 1 tells Windows the background is painted.
      return 1;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      ::SetBkColor(reinterpret_cast<HDC>(wparam), BackColorRef());
      // Button and static children paint their backgrounds with the form's colour through this
      // brush; system colour brushes are not deleted.
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(SystemColour(style_.back_color)));
    case WM_DRAWITEM:
      DrawOwnButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wparam, lparam);
}

LRESULT CALLBACK Win32FormSurface::ButtonProc(HWND button, UINT message, WPARAM wparam, LPARAM lparam,
                                              UINT_PTR, DWORD_PTR self_data) {
  auto* self = reinterpret_cast<Win32FormSurface*>(self_data);
  switch (message) {
    case WM_SETFOCUS:
      // Only noted: the message still goes on to the control below.
      self->had_focus_ = true;
      break;
    case WM_SYSCHAR:
      if (self->Accelerator(static_cast<wchar_t>(wparam))) return 0;
      break;
    case WM_KEYDOWN:
      if (wparam == VK_TAB) {
        // Tab moves in the surface's own tab order; the high bit of GetKeyState says Shift is
        // down.
        self->Tab(button, (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return 0;
      }
      break;
    case WM_GETDLGCODE:
      // DLGC_WANTTAB has dialog-style handling give Tab to the control, so the WM_KEYDOWN case
      // above sees it.
      return ::DefSubclassProc(button, message, wparam, lparam) | DLGC_WANTTAB;
    default:
      break;
  }
  return ::DefSubclassProc(button, message, wparam, lparam);
}

LRESULT CALLBACK Win32FormSurface::ImageProc(HWND image, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      // The background is filled in WM_PAINT, so erasing is skipped.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = ::BeginPaint(image, &paint);
      // Null after End clears it; the box then paints plain button face and no picture.
      const auto* c = reinterpret_cast<const Control*>(::GetWindowLongPtrW(image, GWLP_USERDATA));
      RECT r{};
      ::GetClientRect(image, &r);
      ::FillRect(dc, &r, ::GetSysColorBrush(c != nullptr ? c->back : COLOR_BTNFACE));
      if (c != nullptr && c->picture && c->picture->Width() > 0 && c->picture->Height() > 0) {
        const adapters::Win32Picture& p = *c->picture;
        BITMAPINFO info = adapters::TopDownBitmapInfo(p.Width(), p.Height());
        int x = 0, y = 0, w = r.right, h = r.bottom;
        // An unstretched picture keeps its size and is centred: a 50-pixel picture in a 100-pixel
        // box starts at 25, and a larger one gets a negative offset and is cut on both sides.
        if (!c->stretch) {
          w = p.Width();
          h = p.Height();
          x = (r.right - w) / 2;
          y = (r.bottom - h) / 2;
        }
        ::SetStretchBltMode(dc, HALFTONE);
        ::SetBrushOrgEx(dc, 0, 0, nullptr);
        ::StretchDIBits(dc, x, y, w, h, 0, 0, p.Width(), p.Height(), p.Pixels().data(), &info, DIB_RGB_COLORS,
                        SRCCOPY);
      }
      ::EndPaint(image, &paint);
      return 0;
    }
    default:
      return ::DefWindowProcW(image, message, wparam, lparam);
  }
}

}  // namespace plumeta::form
