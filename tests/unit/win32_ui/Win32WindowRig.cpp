// The real capture window on the Win32 adapters, under Wine's null display
// driver: the window model on Win32 surfaces hosting our pad control as the
// Windows servers do (Win32PadHostedViews), our pad control on a virtual pad
// with the built-in model (no INI file), the machine's registry (a fresh
// HKEY_CURRENT_USER for each test) and file system.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "Win32PadHostedViews.h"
#include "Win32UiSupport.h"
#include "adapters/win32/PngFile.h"
#include "adapters/win32/WideText.h"
#include "adapters/win32/Win32PictureLoader.h"
#include "adapters/win32/Win32Services.h"
#include "adapters/win32/form/Win32FormSurface.h"
#include "adapters/win32/form/Win32FormSurfaces.h"
#include "adapters/win32/pad/ScrivexView.h"
#include "adapters/win32/pad/Win32ObjectFactory.h"
#include "capture/SurfaceFormToolkit.h"
#include "fakes/FakeIniFile.h"
#include "helpers/CaptureWindowRig.h"
#include "support/Log.h"

namespace plumeta::testing_support {
namespace {

// HKEY_CURRENT_USER of this process made a fresh key of the real one while it
// lives, so that the tests' settings never meet a user's.
class PrivateCurrentUser {
 public:
  // The key name is unique for each process and each instance, through the process ID and the
  // static counter. After the override, any key this process opens under HKEY_CURRENT_USER lands
  // inside the new key.
  PrivateCurrentUser() {
    static int counter = 0;
    base_ = L"Software\\PlumetaTests\\window-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(counter++);
    HKEY key = nullptr;
    EXPECT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, base_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(::RegOverridePredefKey(HKEY_CURRENT_USER, key), ERROR_SUCCESS);
    ::RegCloseKey(key);
  }
  // The override is removed first, so that both deletions address the real HKEY_CURRENT_USER.
  // RegDeleteKeyW fails while the parent key still has subkeys, so the parent goes only with the
  // last instance.
  ~PrivateCurrentUser() {
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, base_.c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\PlumetaTests");  // once no other test holds one
  }
  PrivateCurrentUser(const PrivateCurrentUser&) = delete;
  PrivateCurrentUser& operator=(const PrivateCurrentUser&) = delete;

 private:
  std::wstring base_;
};

// Whether the program runs under Wine (its ntdll tells its version).
bool UnderWine() {
  // Only Wine's ntdll exports wine_get_version.
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::filesystem::path PathOf(const std::string& file) { return std::filesystem::u8path(file); }

// A mouse click as Windows delivers it to the button's window.
void ClickWindow(HWND button) {
  ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  ::SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

class Win32WindowRig : public CaptureWindowRig {
 public:
  // The object factory must exist before the Platform, which holds a reference to it. GlobalVars
  // is built over the Platform, and the log in C:\Logs is set up before the form is made. If
  // creating the folder fails, the failure is ignored.
  explicit Win32WindowRig(const std::string& signer_script) {
    pad::win32::Win32ObjectFactory::Options o;
    o.show_pad_window = false;
    o.notes = &notes_;
    o.signer_script = signer_script;
    o.signer_script_name = "test script";
    objects_ =
        std::make_unique<pad::win32::Win32ObjectFactory>(pad_ini_, services_.files, services_.clock, o);
    platform_ = std::make_unique<Platform>(
        Platform{services_.registry, services_.ini, services_.files, services_.codepage, services_.clock,
                 services_.session, boxes, services_.processes, *objects_, pictures_, forms_});
    globals = std::make_unique<GlobalVars>(*platform_, editions::k2018_2);
    ::CreateDirectoryW(L"C:\\Logs", nullptr);
    globals->g_Log = std::make_shared<Log>(*globals);
    globals->g_Log->Init(u"C:\\Logs\\window.log");
    globals->g_Log->SetEnabled(true);
    window = std::make_shared<SignCaptureForm>(*globals);
    window->SetEvents(events);
  }
  // The window and globals are reset here, before the members are destroyed, because they rely on
  // platform_ and the services. In between, the messages left by tearing down the window are
  // pumped while globals still exist.
  ~Win32WindowRig() override {
    window.reset();
    Settle();
    globals.reset();
  }

  pad::VirtualPadDevice& Device() override { return objects_->Device(); }
  // A signer exists only when the factory made a script player. RunSignerNow does nothing without
  // one.
  bool HasSigner() override { return objects_->Player() != nullptr; }
  bool SignerFinished() override { return objects_->Player() != nullptr && objects_->Player()->Finished(); }
  void RunSignerNow() override {
    if (objects_->Player() != nullptr) objects_->Player()->RunAllNow();
  }
  std::string Notes() override { return notes_.str(); }
  PictureLoader& Pictures() override { return pictures_; }

  // A new Win32Registry reads what was actually written to the registry, which is the private
  // HKEY_CURRENT_USER while the rig lives.
  std::string SavedPlacement(const std::string& name) override {
    adapters::Win32Registry fresh;
    return PlacementIn(fresh, name);
  }

  void ExpectPlacementKept(const std::string& name, const std::string& value) override {
    // The user's settings live in the registry itself.
    EXPECT_EQ(SavedPlacement(name), value);
  }

  bool WaitFor(const std::function<bool()>& condition, int ms) override {
    return testing_support::WaitFor(condition, ms);
  }
  void Settle() override { PumpMessages(); }

  bool WaitShown() override {
    // Waits up to 5000 ms for the form's window to exist and be visible.
    return WaitFor([this] { return Window() != nullptr && ::IsWindowVisible(Window()); }, 5000);
  }

  WindowLook Look() override {
    WindowLook look;
    HWND w = Window();
    wchar_t title[512] = {};
    ::GetWindowTextW(w, title, static_cast<int>(std::size(title)));
    look.title = adapters::FromWide(title);
    const auto style = ::GetWindowLongPtrW(w, GWL_STYLE);
    const auto ex_style = ::GetWindowLongPtrW(w, GWL_EXSTYLE);
    // WS_CAPTION is two style bits, border and dialog frame, so both must be set for a title bar;
    // a bare border alone does not count.
    look.title_bar = (style & WS_CAPTION) == WS_CAPTION;
    look.max_button = (style & WS_MAXIMIZEBOX) != 0;
    look.min_button = (style & WS_MINIMIZEBOX) != 0;
    look.system_menu = (style & WS_SYSMENU) != 0;
    look.close_button = look.system_menu;  // the frame's X comes with the system menu
    RECT client{};
    ::GetClientRect(w, &client);
    look.client_width = client.right;
    look.client_height = client.bottom;
    look.shown = ::IsWindowVisible(w) != FALSE;
    // Wine's null display driver keeps no WS_EX_TOPMOST: there the surface's own record tells.
    look.topmost = (ex_style & WS_EX_TOPMOST) != 0 || (UnderWine() && Surface().Topmost());
    look.own_back_colour = Surface().WindowFaceColour() == COLOR_INACTIVEBORDER;
    return look;
  }

  ControlLook Control(StringView name) override {
    ControlLook look;
    HWND c = Surface().ControlWindow(name);
    if (c == nullptr) return look;
    RECT r{};
    ::GetWindowRect(c, &r);
    ::MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&r), 2);
    // MapWindowPoints with a count of 2 converts both corners of the screen rectangle into the
    // form's client coordinates.
    look.found = true;
    look.left = r.left;
    look.top = r.top;
    look.width = r.right - r.left;
    look.height = r.bottom - r.top;
    // The control's own WS_VISIBLE bit is read, not IsWindowVisible, so a control counts as
    // visible even while its parent is hidden.
    look.visible = (::GetWindowLongPtrW(c, GWL_STYLE) & WS_VISIBLE) != 0;
    look.enabled = ::IsWindowEnabled(c) != FALSE;
    return look;
  }

  ButtonAppearance Button(StringView name) override {
    ButtonAppearance look;
    HWND b = Surface().ControlWindow(name);
    if (b == nullptr) return look;
    wchar_t text[512] = {};
    ::GetWindowTextW(b, text, static_cast<int>(std::size(text)));
    look.text = adapters::FromWide(text);
    look.accessible_name = Surface().AccessibleName(name);
    look.tool_tip = Surface().ToolTip(name);
    // A "&&" is a literal ampersand and is skipped. The first single "&" followed by a character
    // gives the accelerator. For example, in "Save && &Quit" the pair at index 5 is skipped and
    // the "&" at index 8 yields "Alt+Q". A trailing "&" yields none.
    for (std::size_t i = 0; i + 1 < look.text.size(); ++i) {
      if (look.text[i] != u'&') continue;
      if (look.text[i + 1] != u'&') {
        look.accelerator = u"Alt+" + String(1, static_cast<char16_t>(std::towupper(look.text[i + 1])));
        break;
      }
      ++i;
    }
    // When WM_GETFONT returns null, the control uses the system font and the font fields stay
    // unset.
    auto* font = reinterpret_cast<HFONT>(::SendMessageW(b, WM_GETFONT, 0, 0));
    LOGFONTW logical{};
    if (font != nullptr && ::GetObjectW(font, sizeof logical, &logical) == sizeof logical) {
      look.font_face = adapters::FromWide(logical.lfFaceName);
      HDC dc = ::GetDC(b);
      const int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
      HGDIOBJ old = ::SelectObject(dc, font);
      wchar_t face[LF_FACESIZE] = {};
      ::GetTextFaceW(dc, LF_FACESIZE, face);
      ::SelectObject(dc, old);
      ::ReleaseDC(b, dc);
      look.resolved_face = adapters::FromWide(face);
      // Both signs of lfHeight are treated alike. For example, lfHeight -16 at 96 dpi gives 16 *
      // 72 / 96 = 12 points.
      look.font_points = (logical.lfHeight < 0 ? -logical.lfHeight : logical.lfHeight) * 72.0 / dpi;
      look.bold = logical.lfWeight >= FW_BOLD;
    }
    look.highlight_face = Surface().ButtonFaceColour(name) == COLOR_HIGHLIGHT;
    return look;
  }

  String NextInTabOrder(StringView name) override { return Surface().NextInTabOrder(name); }

  bool ShowsViewOf(StringView name, const ObjectRef& hosted) override {
    HWND w = Surface().ControlWindow(name);
    const pad::win32::ScrivexView* view = pad::win32::ViewOf(hosted);
    // The control shows the hosted object's view only when its window is that ScrivexView's window
    // and a direct child of the form's window.
    return w != nullptr && view != nullptr && w == view->Window() && ::GetParent(w) == Window();
  }

  bool ImageStretches(StringView name) override { return Surface().ImageStretches(name); }
  std::pair<int, int> ImagePictureSize(StringView name) override { return Surface().ImagePictureSize(name); }

  std::optional<ink::Raster> Picture() override {
    // Pending messages, paints included, are pumped before the client area is copied.
    if (Window() == nullptr || !::IsWindowVisible(Window())) return std::nullopt;
    Settle();
    return Surface().ClientPicture();
  }

  std::optional<ink::Raster> ReadPng(const std::string& file) override {
    return adapters::ReadPng(PathOf(file));
  }

  Watch WatchWindow() override {
    HWND w = Window();
    // The lambdas capture the HWND by value, so they keep answering after the rig's form is gone:
    // the first tells whether the window exists, the second whether it also is visible.
    return Watch{[w] { return ::IsWindow(w) != FALSE; },
                 [w] { return ::IsWindow(w) != FALSE && ::IsWindowVisible(w) != FALSE; }};
  }

  void Click(StringView name) override {
    if (HWND b = Surface().ControlWindow(name)) ClickWindow(b);
  }
  // The size given is the client size and is grown to the outer size. The window keeps its place,
  // z-order and activation, and messages are pumped afterwards.
  void ResizeByUser(int width, int height) override {
    HWND w = Window();
    RECT r{0, 0, width, height};
    ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLongPtrW(w, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(w, GWL_EXSTYLE)));
    ::SetWindowPos(w, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
  }
  bool Close() override { return Surface().RequestClose(); }
  // WM_SYSCHAR carries the lower-case key, and bit 29 of lParam marks Alt as held. The window is
  // brought to the foreground and made active first.
  void PressAccelerator(char16_t key) override {
    HWND w = Window();
    ::SetForegroundWindow(w);
    ::SetActiveWindow(w);
    ::SendMessageW(w, WM_SYSCHAR, static_cast<WPARAM>(std::towlower(key)), 1 << 29);
  }

 private:
  form::Win32FormSurface& Surface() const { return dynamic_cast<form::Win32FormSurface&>(Model().Surface()); }
  // Null while there is no form, so callers can test for a window before Surface's cast is
  // reached.
  HWND Window() const { return window && window->form() ? Surface().Window() : nullptr; }

  // user_ is declared first, so it is constructed before the services and destroyed after them.
  PrivateCurrentUser user_;  // first: it outlives every key the services open
  adapters::Win32Services services_{u"PlumetaZEVDevice2018_2"};
  // No pad INI file is set, so the built-in model stands in.
  fakes::FakeIniFile pad_ini_;  // no pad INI file: the built-in model stands in
  std::ostringstream notes_;
  std::unique_ptr<pad::win32::Win32ObjectFactory> objects_;
  adapters::Win32PictureLoader pictures_;
  form::Win32FormSurfaces surfaces_{server::Win32PadHostedViews()};
  SurfaceFormToolkit forms_{surfaces_};
  // platform_ is declared after every member it refers to.
  std::unique_ptr<Platform> platform_;
};

}  // namespace

std::unique_ptr<CaptureWindowRig> MakeCaptureWindowRig(const std::string& signer_script) {
  return std::make_unique<Win32WindowRig>(signer_script);
}

}  // namespace plumeta::testing_support
