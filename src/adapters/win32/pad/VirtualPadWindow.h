#pragma once

#include <windows.h>

#include <string>

#include "pad/VirtualPadDevice.h"

namespace plumeta::pad::win32 {

// The virtual pad on the screen: a top-level window that shows the LCD's
// display memory enlarged in the pad's colours (or a plain writing surface on
// a pad without LCD) and takes ink from the mouse's left button, a pen or a
// touch.
//
// The window is the pad's hardware, so it is never lost: closing it unplugs
// the pad (as pulling its cable does; the control sees it disconnected) and
// the window stays, showing how to plug it in again, which a click on it
// does. A plugged-in pad takes no ink while a message box of the program is
// up. When a capture window (a window that shows a pad control's view) comes
// up over it, the pad's window moves beside it (and, on a small screen, shows
// the LCD smaller).
class VirtualPadWindow {
 public:
  explicit VirtualPadWindow(VirtualPadDevice& device);
  ~VirtualPadWindow();
  VirtualPadWindow(const VirtualPadWindow&) = delete;
  VirtualPadWindow& operator=(const VirtualPadWindow&) = delete;

  // The window; null when Windows refused it.
  HWND Window() const { return window_; }
  // Screen pixels per LCD pixel (or logical units per screen pixel without LCD).
  int Scale() const { return scale_; }
  // Shows the window without taking the activation from the program's others.
  void Show();
  // Moves beside a capture window that covers the pad's window, on its screen's work area.
  void MoveBeside(HWND capture);

 private:
  enum class Phase { kDown, kMove, kUp };
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static void CALLBACK Shown(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                             DWORD thread, DWORD time);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Paint();
  void Pen(Phase phase, int x, int y);
  // Whether the pad is attached but unplugged (its window closed).
  bool Unplugged() const { return device_.Attached() && !device_.Connected(); }
  void SetScale(int scale);
  void ShowState();

  VirtualPadDevice& device_;
  HWND window_ = nullptr;
  HWINEVENTHOOK shown_hook_ = nullptr;
  int listener_ = 0;
  int scale_ = 1;
  bool touching_ = false;
  std::wstring title_;
};

// Returns whether a message box (a dialog window) of the calling thread is up.
bool MessageBoxIsUp();

}  // namespace plumeta::pad::win32
