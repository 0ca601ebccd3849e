// The form surface suite against the Win32 surfaces.
#include "contract/FormSurfaceContract.h"

#include "Win32UiSupport.h"
#include "adapters/win32/form/Win32FormSurface.h"
#include "adapters/win32/form/Win32FormSurfaces.h"

namespace plumeta::contract {
namespace {

// Adapts the Win32 surfaces to the form surface contract. Each action reaches a surface's windows
// through Win32Of, whose dynamic_cast throws std::bad_cast for any surface that is not a
// Win32FormSurface.
struct Win32Surfaces {
  form::Win32FormSurfaces surfaces;

  static form::Win32FormSurface& Win32Of(FormSurface& s) { return dynamic_cast<form::Win32FormSurface&>(s); }
  // A click of the mouse on the button, as Windows delivers it.
  void Click(FormSurface& s, StringView name, ControlId) {
    // The button is found by its name alone; the ControlId is not used. SendMessageW runs the
    // button's handler before it returns, so the click has taken effect when Click ends. The up
    // message carries no button flags, as Windows sends it.
    HWND button = Win32Of(s).ControlWindow(name);
    ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  }
  void Close(FormSurface& s) { Win32Of(s).RequestClose(); }
  void Activate(FormSurface& s) {
    // A temporary visible STATIC window takes activation first. The surface's window is then
    // brought forward and made active, so it sees a real change of activation even if it was
    // active already. The temporary window is destroyed afterwards.
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                   nullptr, nullptr, nullptr);
    ::SetActiveWindow(other);
    ::SetForegroundWindow(Win32Of(s).Window());
    ::SetActiveWindow(Win32Of(s).Window());
    ::DestroyWindow(other);
  }
  void Resize(FormSurface& s, double width, double height) {
    HWND window = Win32Of(s).Window();
    // The width and height are client sizes. AdjustWindowRectEx, given the window's own styles and
    // no menu, grows them to the outer size that SetWindowPos needs. The cast truncates fractions:
    // 400.7 becomes 400.
    RECT r{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)));
    ::SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  bool WaitFor(const std::function<bool()>& condition, int ms) {
    return testing_support::WaitFor(condition, ms);
  }
  void Settle() { testing_support::PumpMessages(); }
};

using Implementations = ::testing::Types<Win32Surfaces>;
// Runs every test of the FormSurfaceContract suite against Win32Surfaces, with Win32 as the
// instantiation's prefix.
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FormSurfaceContract, Implementations);

}  // namespace
}  // namespace plumeta::contract
