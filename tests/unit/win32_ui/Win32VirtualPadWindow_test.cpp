// The virtual pad's window on Win32 under Wine: it shows the LCD's display
// memory enlarged, turns the mouse's input into pen input on the pad, and its
// close command unplugs the pad while the window stays for a click that plugs
// it in again.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "Win32UiSupport.h"
#include "adapters/win32/pad/VirtualPadWindow.h"
#include "helpers/PadPlatformRig.h"
#include "ink/Raster.h"
#include "pad/ScrivexControl.h"

namespace plumeta::pad::win32 {
namespace {

// The window's client area as the screen shows it (a copy of its pixels).
std::optional<ink::Raster> ClientPicture(HWND window) {
  RECT r{};
  ::GetClientRect(window, &r);
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  HDC from = ::GetDC(window);
  HDC to = ::CreateCompatibleDC(from);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = r.right;
  info.bmiHeader.biHeight = -r.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = ::CreateDIBSection(to, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::optional<ink::Raster> picture;
  if (dib != nullptr && bits != nullptr) {
    HGDIOBJ old = ::SelectObject(to, dib);
    if (::BitBlt(to, 0, 0, r.right, r.bottom, from, 0, 0, SRCCOPY)) {
      ink::Raster p;
      p.width = r.right;
      p.height = r.bottom;
      const auto* px = static_cast<const std::uint32_t*>(bits);
      p.pixels.assign(px, px + static_cast<std::size_t>(p.width) * p.height);
      picture = p;
    }
    ::SelectObject(to, old);
  }
  if (dib != nullptr) ::DeleteObject(dib);
  ::DeleteDC(to);
  ::ReleaseDC(window, from);
  return picture;
}

void Mouse(HWND window, UINT message, int x, int y) {
  ::SendMessageW(window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

std::wstring Title(HWND window) {
  wchar_t text[256] = {};
  ::GetWindowTextW(window, text, static_cast<int>(std::size(text)));
  return text;
}

TEST(Win32VirtualPadWindow, MouseInkReachesTheControlAndTheLcdShows) {
  auto rig = testing_support::MakePadPlatformRig();
  auto ctl = rig->CreateHostedControl();
  ctl->SetTabletState(1);
  ctl->SetPenEventMask(3);
  ctl->SetLcdInkMode(2);
  int downs = 0;
  ctl->PenDown = [&] { ++downs; };
  VirtualPadWindow window(rig->Device());
  ASSERT_NE(window.Window(), nullptr);
  window.Show();
  const int s = window.Scale();
  ASSERT_GE(s, 1);
  RECT client{};
  ::GetClientRect(window.Window(), &client);
  EXPECT_EQ(client.right, 320 * s);
  EXPECT_EQ(client.bottom, 240 * s);
  Mouse(window.Window(), WM_LBUTTONDOWN, 100 * s, 50 * s);
  Mouse(window.Window(), WM_MOUSEMOVE, 150 * s, 50 * s);
  Mouse(window.Window(), WM_LBUTTONUP, 200 * s, 50 * s);
  testing_support::PumpMessages();
  EXPECT_EQ(downs, 1);
  ASSERT_EQ(ctl->Ink().strokes.size(), 1u);
  EXPECT_EQ(ctl->Ink().strokes[0].points.size(), 3u);
  // The echoed line is on the display memory and in the window's picture.
  EXPECT_TRUE(rig->Device().Lcd().Pixel(LcdMemory::Plane::kDisplay, 120, 50));
  const auto shot = ClientPicture(window.Window());
  ASSERT_TRUE(shot.has_value());
  EXPECT_LT(ink::GreyOf(shot->At(120 * s + s / 2, 50 * s + s / 2)), 100);
  EXPECT_GT(ink::GreyOf(shot->At(120 * s + s / 2, 60 * s)), 150);
}

TEST(Win32VirtualPadWindow, ClosingUnplugsThePadAndTheWindowStaysToPlugItIn) {
  auto rig = testing_support::MakePadPlatformRig();
  auto ctl = rig->CreateHostedControl();
  ctl->SetTabletState(1);
  VirtualPadDevice& device = rig->Device();
  VirtualPadWindow window(device);
  window.Show();
  HWND w = window.Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Title(w), L"Scrivex virtual pad - LumavoLCD4X3");

  ::SendMessageW(w, WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(w) && ::IsWindowVisible(w));
  EXPECT_FALSE(device.Connected());
  EXPECT_EQ(ctl->TabletState(), 0);
  EXPECT_NE(Title(w).find(L"(unplugged)"), std::wstring::npos);
  // Closing again changes nothing.
  ::SendMessageW(w, WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(w));
  EXPECT_FALSE(device.Connected());

  const int s = window.Scale();
  Mouse(w, WM_LBUTTONDOWN, 100 * s, 50 * s);
  Mouse(w, WM_LBUTTONUP, 100 * s, 50 * s);
  testing_support::PumpMessages();
  EXPECT_TRUE(device.Connected());
  EXPECT_EQ(Title(w), L"Scrivex virtual pad - LumavoLCD4X3");
  // The click that plugged the pad in left no ink; once the tablet is opened again, ink comes.
  EXPECT_TRUE(ctl->Ink().strokes.empty());
  ctl->SetTabletState(1);
  ctl->SetPenEventMask(3);
  Mouse(w, WM_LBUTTONDOWN, 100 * s, 50 * s);
  Mouse(w, WM_LBUTTONUP, 150 * s, 50 * s);
  testing_support::PumpMessages();
  EXPECT_EQ(ctl->Ink().strokes.size(), 1u);
}

}  // namespace
}  // namespace plumeta::pad::win32
