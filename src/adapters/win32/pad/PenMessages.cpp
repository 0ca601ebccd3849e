/*
 * Turns window messages into pen contacts. PenMessage takes pointer messages, keeps only pen and
 * touch pointers, and moves their screen point into client coordinates. MouseMessage takes the
 * left mouse button and holds the mouse capture from press to release. Both report a press as
 * down, a release as up and anything in between as neither, so one pen handler can take both.
 */
#include "adapters/win32/pad/PenMessages.h"

#include <windowsx.h>

namespace plumeta::pad::win32 {
namespace {

// The pointer messages and types (Windows 8 and later).
constexpr UINT kPointerUpdate = 0x0245;
constexpr UINT kPointerDown = 0x0246;
constexpr UINT kPointerUp = 0x0247;
constexpr DWORD kPointerTypeTouch = 3;
constexpr DWORD kPointerTypePen = 4;

using GetPointerTypeFunction = BOOL(WINAPI*)(UINT32, DWORD*);

// GetPointerType where user32 has it (looked up at run time: older Windows lacks it).
GetPointerTypeFunction PointerType() {
  // The lookup runs once, on the first call. A null result stays null for the life of the process,
  // so every later pointer message is ignored.
  static const auto function = [] {
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    return user32 != nullptr ? reinterpret_cast<GetPointerTypeFunction>(
                                   reinterpret_cast<void*>(::GetProcAddress(user32, "GetPointerType")))
                             : nullptr;
  }();
  return function;
}

}  // namespace

std::optional<PenContact> PenMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != kPointerDown && message != kPointerUpdate && message != kPointerUp) return std::nullopt;
  const GetPointerTypeFunction type_of = PointerType();
  DWORD type = 0;
  // The pointer id is the low word of wparam. When the type cannot be read, the message is dropped
  // rather than guessed.
  if (type_of == nullptr || !type_of(static_cast<UINT32>(LOWORD(wparam)), &type)) return std::nullopt;
  if (type != kPointerTypePen && type != kPointerTypeTouch) return std::nullopt;
  // The coordinates are screen coordinates packed as signed 16-bit values. The short casts keep a
  // point left of or above the primary screen negative.
  POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  ::ScreenToClient(window, &at);
  PenContact contact;
  contact.down = message == kPointerDown;
  contact.up = message == kPointerUp;
  contact.x = at.x;
  contact.y = at.y;
  return contact;
}

bool MouseMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                  const std::function<void(const PenContact&)>& pen) {
  PenContact contact;
  contact.x = GET_X_LPARAM(lparam);
  contact.y = GET_Y_LPARAM(lparam);
  switch (message) {
    case WM_LBUTTONDOWN:
      ::SetCapture(window);
      contact.down = true;
      pen(contact);
      return true;
    case WM_MOUSEMOVE:
      if ((wparam & MK_LBUTTON) != 0) pen(contact);
      return true;
    case WM_LBUTTONUP:
      contact.up = true;
      pen(contact);
      if (::GetCapture() == window) ::ReleaseCapture();
      return true;
    default:
      return false;
  }
}

}  // namespace plumeta::pad::win32
