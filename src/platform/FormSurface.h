#pragma once

// The window surface: what a window system offers the capture window's model
// (capture/FormModel), as typed primitives. A surface makes and places the
// window and its controls, shows them and reports what happened to them, raw:
// a click, a timer tick, a resize, an activation, the close command. It holds
// none of the window's rules (names, properties, twips, the timer and unload
// protocols); whatever logic a surface keeps is what only a window system can
// know (its frame, its screen, its focus, which of its own event calls are
// running).

#include <cstdint>
#include <memory>
#include <vector>

#include "automation/Text.h"
#include "automation/Variant.h"
#include "platform/Picture.h"

namespace plumeta {

// A control of one surface, numbered by the model that made it.
using ControlId = std::int32_t;

// A place and size in pixels. A window system gives and takes whole pixels; a
// fake screen may report fractions.
struct PixelRect {
  double left = 0, top = 0, width = 0, height = 0;
};

// The window's frame around its client area, in pixels.
struct PixelMargins {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// A system colour index of the window system (the window's and the buttons' colours).
inline constexpr std::int32_t kColorHighlight = 13;
inline constexpr std::int32_t kColorInactiveBorder = 11;
inline constexpr std::int32_t kDefaultColor = -1;

enum class WindowState : std::int16_t { kNormal = 0, kMinimized = 1, kMaximized = 2 };

// The flags of a top-most change: neither move nor resize.
inline constexpr std::uint32_t kSwpNoSize = 0x0001;
inline constexpr std::uint32_t kSwpNoMove = 0x0002;

// The window as it is made: caption, colour and decorations.
struct SurfaceStyle {
  String caption;
  std::int32_t back_color = kDefaultColor;
  bool sizable = true;  // false: the user cannot change the client size
  bool max_button = true;
  bool control_box = true;
};

// A command button as it is made.
struct ButtonLook {
  String caption;          // "&" marks the accelerator, "&&" is one "&"
  String accessible_name;  // the name tools (and the scripted signer) see
  String font_name;        // empty: the window system's
  float font_size = 0;     // points; 0: the window system's
  bool font_bold = false;
  String tool_tip;
  std::int32_t back_color = kDefaultColor;
};

// What a surface reports to its model. Each call arrives on the thread that
// owns the surface, one at a time. A call may end the surface (the model ends
// or destroys it); the surface touches nothing of itself afterwards.
class FormSurfaceEvents {
 public:
  virtual ~FormSurfaceEvents() = default;
  // A button was clicked (a window system may report clicks on a disabled or
  // hidden button: the model decides).
  virtual void Clicked(ControlId button) = 0;
  // A started timer's interval has passed.
  virtual void TimerTicked(ControlId timer) = 0;
  // The client area changed its size, by the user or the window system.
  virtual void Resized() = 0;
  // Minimised, maximised or restored.
  virtual void StateChanged() = 0;
  // The window became the active window.
  virtual void Activated() = 0;
  // The user's close command on the window; the window stays until its model ends it.
  virtual void CloseRequested() = 0;
};

// One top-level window of a window system and its child controls. Calls after
// End do nothing.
class FormSurface {
 public:
  virtual ~FormSurface() = default;

  // --- Controls, made once each, shown and enabled, at 0,0 with no size.

  // Makes a command button.
  virtual void AddButton(ControlId id, StringView name, const ButtonLook& look) = 0;
  // Makes an image box; `stretch`: the picture is stretched to the box.
  virtual void AddImage(ControlId id, StringView name, bool stretch) = 0;
  // Shows a hosted control's view as a child of the window (an empty area
  // keeps the place of a control the surface cannot show).
  virtual void AddHostedView(ControlId id, StringView name, const ObjectRef& hosted) = 0;
  // Orders the buttons for the tab key.
  virtual void SetTabOrder(const std::vector<ControlId>& order) = 0;
  // Puts a control above / beneath its sibling controls.
  virtual void RaiseControl(ControlId id) = 0;
  virtual void LowerControl(ControlId id) = 0;

  // Places a control in the client area.
  virtual void PlaceControl(ControlId id, const PixelRect& rect) = 0;
  virtual void SetControlVisible(ControlId id, bool visible) = 0;
  // Returns whether the control is not hidden (its own hiding counts; the window's does not).
  virtual bool ControlVisible(ControlId id) = 0;
  virtual void SetControlEnabled(ControlId id, bool enabled) = 0;
  virtual bool ControlEnabled(ControlId id) = 0;
  virtual void SetButtonText(ControlId id, const String& caption) = 0;
  virtual void SetButtonFontSize(ControlId id, float points) = 0;
  // Shows a picture in an image box; null clears it. Raises 380 for a picture
  // this window system cannot show.
  virtual void SetPicture(ControlId id, std::shared_ptr<Picture> picture) = 0;

  // Starts (or restarts) a timer that ticks every `interval_ms` (> 0) until stopped.
  virtual void StartTimer(ControlId id, std::int32_t interval_ms) = 0;
  virtual void StopTimer(ControlId id) = 0;

  // --- The window.

  virtual void SetCaption(const String& caption) = 0;
  // Places and sizes the client area on the screen (size at least 1 x 1).
  virtual void SetClientRect(const PixelRect& rect) = 0;
  // The client area's place on the screen and its size.
  virtual PixelRect ClientRect() = 0;
  // The frame around the client area (0 while the window system has not told it).
  virtual PixelMargins Frame() = 0;
  virtual WindowState State() = 0;
  // Shows the window without blocking / hides it.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() = 0;
  // Repaints the window and its controls now.
  virtual void Repaint() = 0;
  // Makes the window top-most or an ordinary window again, with the flags of
  // the change; a shown window stays shown and becomes active.
  virtual void SetTopmost(bool topmost, std::uint32_t flags) = 0;
  // Brings the window in front of the program's others and activates it.
  virtual void BringToFront() = 0;
  // The window's handle as a number (not 0).
  virtual std::int32_t Handle() = 0;
  // Returns whether a control holds or last held the input focus.
  virtual bool HasActiveControl() = 0;

  // Ends the window: timers stop, hosted views go back to their controls,
  // nothing is reported any more, the window goes (later, when one of the
  // surface's own event calls is still running).
  virtual void End() = 0;
};

// Makes surfaces and tells the screen's metrics.
class FormSurfaces {
 public:
  virtual ~FormSurfaces() = default;
  // Makes a hidden window that reports to `events` until it ends. Raises 429
  // when the process cannot show windows.
  virtual std::unique_ptr<FormSurface> CreateSurface(const SurfaceStyle& style,
                                                     FormSurfaceEvents& events) = 0;
  // The screen's size in pixels; 0 when there is no screen.
  virtual double ScreenWidth() = 0;
  virtual double ScreenHeight() = 0;
  // Twips per pixel, from the screen's resolution (1440 / dots per inch).
  virtual double TwipsPerPixelX() = 0;
  virtual double TwipsPerPixelY() = 0;
};

}  // namespace plumeta
