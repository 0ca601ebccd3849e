#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "adapters/win32/Win32Poster.h"
#include "adapters/win32/form/Win32HostedViews.h"
#include "ink/Raster.h"
#include "platform/FormSurface.h"

namespace plumeta::form {

// A form surface on Win32: a top-level window with push buttons, image boxes,
// timers (SetTimer) and the child windows of hosted controls. It draws what
// its model asks and forwards what Windows reports: clicks, ticks, size and
// state changes, activation and the close command. The window's rules are its
// model's (capture/FormModel).
//
// The buttons take their accelerators ("&A": Alt+A) and the tab key in the
// surface's order without help from the message loop. A click on a disabled
// or hidden button is dropped here (Windows delivers none; Wine does).
//
// Ending or destroying the surface from inside one of its own event calls is
// safe: its window then goes when the message loop next runs, and no call
// reaches the surface or its events afterwards. The surface lets go of a
// hosted control only when the message loop next runs, since the call that
// ends the window may be one of that control's own (a pen event).
class Win32FormSurface : public FormSurface {
 public:
  // Makes the hidden window; `window()` is null when Windows refuses it.
  Win32FormSurface(const Win32HostedViews& hosted, std::shared_ptr<adapters::Win32Poster> later,
                   const SurfaceStyle& style, FormSurfaceEvents& events);
  ~Win32FormSurface() override;
  Win32FormSurface(const Win32FormSurface&) = delete;
  Win32FormSurface& operator=(const Win32FormSurface&) = delete;

  // --- FormSurface
  void AddButton(ControlId id, StringView name, const ButtonLook& look) override;
  void AddImage(ControlId id, StringView name, bool stretch) override;
  void AddHostedView(ControlId id, StringView name, const ObjectRef& hosted) override;
  void SetTabOrder(const std::vector<ControlId>& order) override;
  void RaiseControl(ControlId id) override;
  void LowerControl(ControlId id) override;
  void PlaceControl(ControlId id, const PixelRect& rect) override;
  void SetControlVisible(ControlId id, bool visible) override;
  bool ControlVisible(ControlId id) override;
  void SetControlEnabled(ControlId id, bool enabled) override;
  bool ControlEnabled(ControlId id) override;
  void SetButtonText(ControlId id, const String& caption) override;
  void SetButtonFontSize(ControlId id, float points) override;
  void SetPicture(ControlId id, std::shared_ptr<Picture> picture) override;
  void StartTimer(ControlId id, std::int32_t interval_ms) override;
  void StopTimer(ControlId id) override;
  void SetCaption(const String& caption) override;
  void SetClientRect(const PixelRect& rect) override;
  PixelRect ClientRect() override;
  PixelMargins Frame() override;
  WindowState State() override;
  void Show() override;
  void Hide() override;
  bool IsShown() override;
  void Repaint() override;
  void SetTopmost(bool topmost, std::uint32_t flags) override;
  void BringToFront() override;
  std::int32_t Handle() override;
  bool HasActiveControl() override;
  void End() override;

  // --- What a person at the screen does.

  // Presses the button of that accessible name (compared without case) as a
  // click does. Returns false, and nothing happens, when the window is not on
  // the screen or there is no such button or it is disabled or hidden. The
  // surface may be gone when this returns.
  bool PressButton(StringView accessible_name);
  // Closes the window as the close command of its frame does. Returns false
  // when the window is not on the screen. The surface may be gone afterwards.
  bool RequestClose();

  // --- What a test or the scripted signer looks at.

  // The top-level window; null once ended.
  HWND Window() const { return ended_ ? nullptr : window_; }
  // The child window of a control by its name (compared without case); null
  // for a timer or an unknown name.
  HWND ControlWindow(StringView name) const;
  // A button's accessible name and tool tip (empty for none or no such button).
  String AccessibleName(StringView name) const;
  String ToolTip(StringView name) const;
  // The system colour index (COLOR_...) of a button's face, -1 for no such
  // button; that of the window's face.
  int ButtonFaceColour(StringView name) const;
  int WindowFaceColour() const;
  // Whether an image box stretches its picture; the size of the picture it
  // shows (0 x 0: none or no such image box).
  bool ImageStretches(StringView name) const;
  std::pair<int, int> ImagePictureSize(StringView name) const;
  // Whether the window was last made top-most. Windows also shows it in the
  // window's extended style (WS_EX_TOPMOST); Wine's null display driver does not.
  bool Topmost() const { return topmost_; }
  // The button after this one in the tab order (its name; empty for none).
  String NextInTabOrder(StringView name) const;
  // The picture of the client area as the screen shows it, child windows
  // included (a copy of the window's pixels); nothing when it cannot be had.
  std::optional<ink::Raster> ClientPicture() const;

 private:
  struct Control;
  struct Leftovers;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                     DWORD_PTR self);
  static LRESULT CALLBACK ImageProc(HWND image, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  Control& Add(ControlId id, StringView name, HWND window);
  Control* Find(ControlId id);
  const Control* Find(ControlId id) const;
  const Control* FindByName(StringView name) const;
  Control* FindByWindow(HWND window);
  // Presses the button whose caption marks `key` as its accelerator; returns whether one did.
  bool Accelerator(wchar_t key);
  // Moves the focus along the tab order from `from`.
  void Tab(HWND from, bool backwards);
  // Makes a button's font at `points` (0: the window system's size) in its look's face.
  HFONT MakeFont(const Control& c, float points) const;
  void DrawOwnButton(const DRAWITEMSTRUCT& item);
  std::uint32_t BackColorRef() const;
  // Runs one call into the events, counting the nesting; the surface may be gone afterwards.
  template <class F>
  void Report(F&& call);

  Win32HostedViews hosted_views_;
  std::shared_ptr<adapters::Win32Poster> later_;
  SurfaceStyle style_;
  FormSurfaceEvents* events_;
  HWND window_ = nullptr;
  HWND tips_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<ControlId> tab_order_;
  struct Timer {
    ControlId id;
    UINT_PTR timer;
    bool running;
  };
  std::vector<Timer> timers_;
  std::vector<std::function<void()>> detach_;
  int last_width_ = -1, last_height_ = -1;
  WindowState last_state_ = WindowState::kNormal;
  bool had_focus_ = false;
  bool topmost_ = false;
  bool setting_geometry_ = false;
  bool ended_ = false;
  int depth_ = 0;
  // Expires with the surface: calls from Windows check it before they touch the surface.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace plumeta::form
