#pragma once

#include <windows.h>

#include <functional>
#include <optional>

namespace plumeta::pad::win32 {

// A pen or a touch as Windows reports it (WM_POINTERDOWN, WM_POINTERUPDATE,
// WM_POINTERUP), at a point of the window's client area.
struct PenContact {
  bool down = false;
  bool up = false;
  int x = 0;
  int y = 0;
};

// Returns the pen or touch contact a message reports, or nothing for any
// other message, for the mouse's own pointer messages, and where Windows has
// no pointer messages. A window that handles the contact returns 0 for the
// message, so that Windows makes no mouse messages of it as well.
std::optional<PenContact> PenMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Hands the left mouse button to `pen` as a contact: the press, a move while
// the button is held and the release, at a point of the window's client area;
// the window holds the mouse from the press to the release. Returns whether
// the message was one of these three mouse messages (a move without the
// button reaches no pen); a window that gets true returns 0 for the message.
bool MouseMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                  const std::function<void(const PenContact&)>& pen);

}  // namespace plumeta::pad::win32
