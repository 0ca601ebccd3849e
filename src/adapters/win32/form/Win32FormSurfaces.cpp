/*
 * Makes the Win32 form surfaces and answers questions about the screen. Every surface from one
 * factory shares the factory's poster for deferred work. Each factory registers the common control
 * classes once, when it is made. Twips per pixel are worked out from the screen's logical DPI,
 * which is read afresh on each call.
 */
#include "adapters/win32/form/Win32FormSurfaces.h"

#include <commctrl.h>

#include "adapters/win32/form/Win32FormSurface.h"
#include "automation/AutomationError.h"

namespace plumeta::form {

namespace {
constexpr double kTwipsPerInch = 1440;

// The screen's logical dots per inch on one axis; 96 when it cannot be read.
double ScreenDpi(int axis) {
  HDC screen = ::GetDC(nullptr);
  // A missing screen DC gives 0, and the next step turns that into 96. At 96 DPI that is 1440 / 96
  // = 15 twips per pixel; at 120 DPI it is 12.
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, axis) : 0;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}
}  // namespace

Win32FormSurfaces::Win32FormSurfaces(Win32HostedViews hosted)
    : hosted_(std::move(hosted)), later_(std::make_shared<adapters::Win32Poster>()) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_WIN95_CLASSES;
  ::InitCommonControlsEx(&controls);
}

std::unique_ptr<FormSurface> Win32FormSurfaces::CreateSurface(const SurfaceStyle& style,
                                                              FormSurfaceEvents& events) {
  auto surface = std::make_unique<Win32FormSurface>(hosted_, later_, style, events);
  // A null window means the constructor could not make one, so a surface without a window never
  // reaches the caller.
  if (surface->Window() == nullptr) Raise(err::kCannotCreateObject);
  return surface;
}

double Win32FormSurfaces::ScreenWidth() { return ::GetSystemMetrics(SM_CXSCREEN); }

double Win32FormSurfaces::ScreenHeight() { return ::GetSystemMetrics(SM_CYSCREEN); }

double Win32FormSurfaces::TwipsPerPixelX() { return kTwipsPerInch / ScreenDpi(LOGPIXELSX); }

double Win32FormSurfaces::TwipsPerPixelY() { return kTwipsPerInch / ScreenDpi(LOGPIXELSY); }

}  // namespace plumeta::form
