/*
 * Shows the virtual pad as a top-level window and turns mouse, pen and touch input on it into pen
 * input on the device. Client pixels are mapped to tablet coordinates, and touching_ makes moves
 * and ups count only after a down. The device's change listener retitles and repaints the window
 * when the pad is plugged or unplugged. A WinEvent hook on this thread spots top-level windows
 * that hold a pad view and posts kCaptureShown to every pad window of the thread, which then moves
 * beside the capture window and may show its LCD smaller. The window's user data points at the
 * object and is cleared before the window is destroyed.
 */
#include "adapters/win32/pad/VirtualPadWindow.h"

#include <algorithm>

#include "adapters/win32/TopDownBitmap.h"
#include "adapters/win32/pad/PenMessages.h"
#include "pad/PadWindowLook.h"

namespace plumeta::pad::win32 {
namespace {

const wchar_t kPadClass[] = L"PlumetaVirtualPad";
// The class of a pad control's view, whose top-level window is a capture window.
const wchar_t kViewClass[] = L"PlumetaPadView";
// Sent to a pad window when a capture window has come up: wparam is it.
constexpr UINT kCaptureShown = WM_APP + 7;
// Screen pixels of a pad without LCD: its logical tablet shrunk by this factor.
constexpr int kPlainDivisor = 4;
// No sizing frame and no maximize box: only SetScale sizes the window, and AdjustWindowRectEx gets
// this same style so the client area comes out exact.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

void RegisterOnce(WNDPROC procedure) {
  static const ATOM atom = [procedure] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32515));  // the cross
    wc.lpszClassName = kPadClass;
    return ::RegisterClassW(&wc);
  }();
  (void)atom;
}

bool ClassIs(HWND window, const wchar_t* name) {
  wchar_t got[64] = {};
  return ::GetClassNameW(window, got, 64) > 0 && ::lstrcmpiW(got, name) == 0;
}

// "#32770" is the predefined dialog class that message boxes use; the enumeration stops at the
// first visible one.
BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  if (::IsWindowVisible(window) && ClassIs(window, L"#32770")) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

// Posting rather than sending lets the pad move later, from its own message loop, after the show
// event is done.
BOOL CALLBACK TellPad(HWND window, LPARAM capture) {
  if (ClassIs(window, kPadClass)) ::PostMessageW(window, kCaptureShown, static_cast<WPARAM>(capture), 0);
  return TRUE;
}

}  // namespace

// Only top-level windows of the calling thread count, so a dialog of another thread does not hold
// back ink.
bool MessageBoxIsUp() {
  bool found = false;
  ::EnumThreadWindows(::GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

VirtualPadWindow::VirtualPadWindow(VirtualPadDevice& device) : device_(device) {
  RegisterOnce(&WindowProc);
  const PadModel& m = device_.Model();
  // title_ keeps the bare title; ShowState adds the unplugged mark to it each time.
  title_ = L"Scrivex virtual pad - " + std::wstring(m.name.begin(), m.name.end());
  window_ = ::CreateWindowExW(0, kPadClass, title_.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100,
                              nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  // Without a window, no listener or hook is set up, so the destructor has nothing of them to
  // undo.
  if (window_ == nullptr) return;
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Without an LCD, SetScale sizes the window from kPlainDivisor, whatever the scale.
  SetScale(m.HasLcd() ? LcdScale(m) : kPlainDivisor);
  ShowState();
  // The lambda captures this; the destructor removes it before the object goes.
  listener_ = device_.AddChangeListener([this] { ShowState(); });
  // Out of context and limited to this thread, the callback comes through this thread's message
  // loop, for this thread's windows only.
  shown_hook_ = ::SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW, nullptr, &Shown,
                                  ::GetCurrentProcessId(), ::GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
}

VirtualPadWindow::~VirtualPadWindow() {
  // Hook and listener go first so no callback reaches a half-destroyed object; clearing the user
  // data then sends the destroy messages to DefWindowProcW.
  if (shown_hook_ != nullptr) ::UnhookWinEvent(shown_hook_);
  if (listener_ != 0) device_.RemoveChangeListener(listener_);
  if (window_ != nullptr) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
}

void VirtualPadWindow::Show() {
  if (window_ != nullptr) ::ShowWindow(window_, SW_SHOWNA);
}

void VirtualPadWindow::SetScale(int scale) {
  const PadModel& m = device_.Model();
  // For example, a 320x160 LCD at scale 2 gives a 640x320 client area; a pad without LCD of
  // logical 10000x5000 gives 2500x1250, and one of 200x100 gives 50x25, raised to 64x32.
  scale_ = std::max(scale, 1);
  RECT r{0, 0, 0, 0};
  if (m.HasLcd()) {
    r.right = m.lcd_width * scale_;
    r.bottom = m.lcd_height * scale_;
  } else {
    r.right = std::max(m.logical_width / kPlainDivisor, 64);
    r.bottom = std::max(m.logical_height / kPlainDivisor, 32);
  }
  ::AdjustWindowRectEx(&r, kStyle, FALSE, 0);
  ::SetWindowPos(window_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(window_, nullptr, FALSE);
}

void VirtualPadWindow::ShowState() {
  if (window_ == nullptr) return;
  const std::wstring title = Unplugged() ? title_ + L" (unplugged)" : title_;
  ::SetWindowTextW(window_, title.c_str());
  ::InvalidateRect(window_, nullptr, FALSE);
}

void VirtualPadWindow::MoveBeside(HWND capture) {
  const PadModel& m = device_.Model();
  // Only an LCD pad moves, and only while both windows are visible and overlap.
  if (window_ == nullptr || !m.HasLcd() || !::IsWindowVisible(window_) || !::IsWindowVisible(capture)) return;
  RECT theirs{}, mine{}, both{};
  ::GetWindowRect(capture, &theirs);
  ::GetWindowRect(window_, &mine);
  if (!::IntersectRect(&both, &theirs, &mine)) return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // The work area of the capture window's monitor, which leaves out the taskbar.
  if (!::GetMonitorInfoW(::MonitorFromWindow(capture, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
  RECT client{};
  ::GetClientRect(window_, &client);
  POINT origin{0, 0};
  ::ClientToScreen(window_, &origin);
  const RECT& work = monitor.rcWork;
  // The frame's left, top, right and bottom thicknesses are passed so that PlaceBeside can size
  // the client area. The new scale is set first, and the move then uses SWP_NOSIZE so the size
  // SetScale just chose is kept.
  const Placement place =
      PlaceBeside(Rect{work.left, work.top, work.right - work.left, work.bottom - work.top},
                  Rect{theirs.left, theirs.top, theirs.right - theirs.left, theirs.bottom - theirs.top},
                  m.lcd_width, m.lcd_height, LcdScale(m), origin.x - mine.left, origin.y - mine.top,
                  mine.right - (origin.x + client.right), mine.bottom - (origin.y + client.bottom));
  SetScale(place.scale);
  ::SetWindowPos(window_, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void VirtualPadWindow::Paint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(window_, &paint);
  RECT r{};
  ::GetClientRect(window_, &r);
  const PadModel& m = device_.Model();
  ink::Raster picture;
  // The LCD picture comes at scale_ screen pixels per LCD pixel; without an LCD the whole client
  // area is a flat light grey.
  if (m.HasLcd()) {
    picture = LcdPicture(device_.Lcd(), LcdMemory::Plane::kDisplay, scale_, device_.Inverse());
  } else {
    picture.width = std::max<LONG>(r.right, 1);
    picture.height = std::max<LONG>(r.bottom, 1);
    picture.pixels.assign(std::size_t(picture.width) * std::size_t(picture.height), 0xFFEEEEEEu);
  }
  if (!device_.Connected()) {
    // Each channel is halved, and the mask drops the bits shifted into the next channel:
    // 0xFFEEEEEE becomes 0xFF777777.
    for (std::uint32_t& p : picture.pixels) p = 0xFF000000u | ((p >> 1) & 0x7F7F7Fu);  // half black over it
  }
  BITMAPINFO info = adapters::TopDownBitmapInfo(picture.width, picture.height);
  ::StretchDIBits(dc, 0, 0, picture.width, picture.height, 0, 0, picture.width, picture.height,
                  picture.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  if (!device_.Connected()) {
    // Attached but not connected is the unplugged pad, which a click plugs in again; a pad not
    // attached cannot be plugged in here.
    const wchar_t* text =
        device_.Attached() ? L"unplugged\n\nclick here to plug the pad in again" : L"no pad attached";
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    // DT_CALCRECT measures the wrapped text's height at the client width without drawing; the
    // second draw starts at the top that centres it: 60 pixels of text in a 300-pixel client area
    // start at 120.
    RECT box = r;
    ::DrawTextW(dc, text, -1, &box, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    const LONG height = box.bottom - box.top;
    box = r;
    box.top = (r.bottom - height) / 2;
    ::DrawTextW(dc, text, -1, &box, DT_CENTER | DT_WORDBREAK);
    ::SelectObject(dc, old);
  }
  ::EndPaint(window_, &paint);
}

void VirtualPadWindow::Pen(Phase phase, int x, int y) {
  if (Unplugged()) {
    // A click plugs the pad in again.
    if (phase == Phase::kDown) device_.SetConnected(true);
    return;
  }
  // No ink while a box of the program waits for an answer.
  if (phase == Phase::kDown && MessageBoxIsUp()) return;
  // Moves and ups with no down before them are dropped, such as a button pressed outside the
  // window and dragged in.
  if (phase != Phase::kDown && !touching_) return;
  const PadModel& m = device_.Model();
  std::int32_t tx = 0, ty = 0;
  if (m.HasLcd()) {
    // At scale 2, x 101 is LCD pixel 50; a drag past the edge stays on the last pixel.
    const int px = std::clamp(x / scale_, 0, m.lcd_width - 1);
    const int py = std::clamp(y / scale_, 0, m.lcd_height - 1);
    device_.LcdToTablet(px, py, tx, ty);
  } else {
    RECT r{};
    ::GetClientRect(window_, &r);
    // A proportional map, in 64 bits so the product cannot overflow: x 1250 in a 2500-pixel client
    // area of a 10000-unit pad gives 5000. The max keeps an empty client area from dividing by
    // zero.
    tx = static_cast<std::int32_t>(std::int64_t{x} * m.logical_width / std::max<LONG>(r.right, 1));
    ty = static_cast<std::int32_t>(std::int64_t{y} * m.logical_height / std::max<LONG>(r.bottom, 1));
  }
  switch (phase) {
    case Phase::kDown:
      touching_ = true;
      device_.PenDown(tx, ty);
      break;
    case Phase::kMove:
      device_.PenMove(tx, ty);
      break;
    case Phase::kUp:
      touching_ = false;
      device_.PenUp(tx, ty);
      break;
  }
}

LRESULT CALLBACK VirtualPadWindow::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Messages sent during CreateWindowExW, before the user data is set, and those after the
  // destructor clears it go to DefWindowProcW.
  auto* self = reinterpret_cast<VirtualPadWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

void CALLBACK VirtualPadWindow::Shown(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD) {
  // A capture window: once it stands on the screen, the pad's LCD keeps clear of it.
  if (object != OBJID_WINDOW || window == nullptr || ::GetAncestor(window, GA_ROOT) != window) return;
  // The capture window is known by a direct child of the view class.
  if (::FindWindowExW(window, nullptr, kViewClass, nullptr) == nullptr) return;
  ::EnumThreadWindows(::GetCurrentThreadId(), &TellPad, reinterpret_cast<LPARAM>(window));
}

LRESULT VirtualPadWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  const auto pen = [this](const PenContact& contact) {
    Pen(contact.down ? Phase::kDown : contact.up ? Phase::kUp : Phase::kMove, contact.x, contact.y);
  };
  // Mouse messages are tried before the others, pen and touch messages after them.
  if (MouseMessage(window_, message, wparam, lparam, pen)) return 0;
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Tells Windows the background is erased, since Paint covers the client area.
      return 1;
    case WM_CLOSE:
      // The pad is hardware: closing its window pulls its cable, and the window stays to plug it in again.
      if (device_.Attached() && device_.Connected()) device_.SetConnected(false);
      return 0;
    case kCaptureShown:
      MoveBeside(reinterpret_cast<HWND>(wparam));
      return 0;
    default:
      break;
  }
  if (const auto contact = PenMessage(window_, message, wparam, lparam)) {
    pen(*contact);
    return 0;
  }
  return ::DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace plumeta::pad::win32
