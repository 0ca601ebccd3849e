#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "automation/Text.h"
#include "automation/Variant.h"
#include "platform/FormSurface.h"
#include "platform/Picture.h"

namespace plumeta {

// The unload reasons a form reports: the window manager's close (the user's
// close command on the window itself) and the program's own unload.
inline constexpr std::int16_t kUnloadFormControlMenu = 0;
inline constexpr std::int16_t kUnloadFormCode = 1;

// What a form tells its owner. Each call arrives on the thread that owns the
// form, one at a time; a call may be nested inside a call the owner made on
// the form (a size change raises Resize before it returns).
class FormEvents {
 public:
  virtual ~FormEvents() = default;
  // The form became the active window.
  virtual void OnActivate() = 0;
  // The form's size changed (by the user or the program).
  virtual void OnResize() = 0;
  // The form is about to unload; `unload_mode` is kUnloadFormControlMenu or kUnloadFormCode.
  virtual void OnQueryUnload(std::int16_t& cancel, std::int16_t unload_mode) = 0;
  // The form unloads; afterwards it is gone.
  virtual void OnUnload(std::int16_t& cancel) = 0;
  // A command button was clicked (never while it is disabled or hidden).
  virtual void OnClick(StringView control) = 0;
  // A timer's interval has passed since it was enabled or last fired.
  virtual void OnTimer(StringView timer) = 0;
};

// The farthest a place or size may lie from 0, in pixels.
inline constexpr double kMaxFormPixels = 32767;
// The largest font size, in points, a command button takes.
inline constexpr float kMaxFontSize = 2048;
// The longest interval, in milliseconds, a timer takes.
inline constexpr std::int32_t kMaxTimerInterval = 65535;

// One window of the program, made from a design. Places and sizes in twips.
// A property that the form refuses raises AutomationError 380: among them a
// place or size that is not a number or lies beyond kMaxFormPixels, and a
// negative size. A control or property it does not have raises 438. Control
// and property names are compared without case. Once unloaded, every member
// raises 91 except IsLoaded.
class Form {
 public:
  virtual ~Form() = default;

  // Returns whether the window still exists (not yet unloaded).
  virtual bool IsLoaded() = 0;

  // The outer place and size of the window.
  virtual double Left() = 0;
  virtual void SetLeft(double twips) = 0;
  virtual double Top() = 0;
  virtual void SetTop(double twips) = 0;
  virtual double Width() = 0;
  virtual void SetWidth(double twips) = 0;
  virtual double Height() = 0;
  virtual void SetHeight(double twips) = 0;
  // The client area's size.
  virtual double ScaleWidth() = 0;
  virtual double ScaleHeight() = 0;
  virtual WindowState State() = 0;

  virtual String Caption() = 0;
  virtual void SetCaption(const String& caption) = 0;

  // Shows the window without blocking (modeless) / hides it.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() = 0;
  // Repaints the window and its controls now.
  virtual void Refresh() = 0;

  // Makes the window top-most (or an ordinary window again) with the flags of
  // the change (kSwpNoMove | kSwpNoSize keeps place and size); the change
  // also activates the window.
  virtual void SetTopmost(bool topmost, std::uint32_t flags) = 0;
  // Brings the window in front of the program's other windows.
  virtual void BringToTop() = 0;
  // The window's handle as a number.
  virtual std::int32_t Handle() = 0;
  // Returns whether a control holds or last held the input focus.
  virtual bool HasActiveControl() = 0;

  // Unloads the window as the program does: OnQueryUnload with kUnloadFormCode,
  // then OnUnload; the window is gone afterwards.
  virtual void Unload() = 0;

  // The controls in control order: name and type name ("CommandButton",
  // "Image", "Timer", or a hosted control's own type name).
  struct ControlInfo {
    String name;
    String type_name;
  };
  virtual std::vector<ControlInfo> Controls() = 0;

  // Reads or writes a control property by name: "Left", "Top", "Width",
  // "Height", "Visible", "Enabled" (not timers), "FontSize", "Caption"
  // (buttons), "Enabled", "Interval" (timers). Writing "Enabled" True on a
  // timer starts its count afresh.
  virtual Variant GetProperty(StringView control, StringView property) = 0;
  virtual void SetProperty(StringView control, StringView property, const Variant& value) = 0;

  // Sets the picture of an image control; null removes it.
  virtual void SetPicture(StringView control, std::shared_ptr<Picture> picture) = 0;
};

}  // namespace plumeta
