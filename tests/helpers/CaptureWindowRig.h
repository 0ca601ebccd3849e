#pragma once

// The real capture window on one platform's adapters, as the tests of the
// real window reach it: the program's own pieces (the window, its globals,
// its events, the boxes it shows) and what only the platform can tell or do
// (what a person sees on the screen and does to it, the message loop, the
// registry). The same tests run on every platform that is built: each test
// program links one implementation of MakeCaptureWindowRig (Qt on Linux,
// Win32 under Wine).
//
// The window runs on our pad control bound to the virtual pad (its window not
// shown) with the built-in pad model, fresh settings (an empty registry where
// the program writes) and message boxes that are recorded, not shown. A
// signer script given to the rig is played by the virtual pad once the
// tablet first opens.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/Text.h"
#include "automation/Variant.h"
#include "capture/FormModel.h"
#include "capture/SignCaptureForm.h"
#include "fakes/FakeServices.h"
#include "fakes/RecordingFormEvents.h"
#include "ink/Raster.h"
#include "pad/VirtualPadDevice.h"
#include "platform/Picture.h"
#include "platform/Registry.h"
#include "support/GlobalVars.h"

namespace plumeta::testing_support {

// The window as a person sees it.
struct WindowLook {
  String title;
  bool title_bar = false, max_button = false, min_button = false, close_button = false, system_menu = false;
  int client_width = 0, client_height = 0;
  bool shown = false;
  bool topmost = false;
  // Whether the window's face shows its design's colour (the system's colour of inactive borders).
  bool own_back_colour = false;
};

// A control as a person sees it; `found` is false for no such control.
struct ControlLook {
  bool found = false;
  int left = 0, top = 0, width = 0, height = 0;  // pixels in the client area
  bool visible = false;                          // not hidden itself
  bool enabled = false;
};

// A button as a person sees it.
struct ButtonAppearance {
  String text;             // the caption, "&" marks included
  String accessible_name;  // what tools and the scripted signer read
  String tool_tip;
  String accelerator;    // "Alt+A"; empty for none
  String font_face;      // the face asked for
  String resolved_face;  // the face the window system draws it in
  double font_points = 0;
  bool bold = false;
  bool highlight_face = false;  // the face has the system's highlight colour
};

class CaptureWindowRig {
 public:
  virtual ~CaptureWindowRig() = default;

  // --- The program's own pieces.
  fakes::RecordingMessageBoxes boxes;
  std::unique_ptr<GlobalVars> globals;
  std::shared_ptr<fakes::RecordingFormEvents> events = std::make_shared<fakes::RecordingFormEvents>();
  std::shared_ptr<SignCaptureForm> window;

  // The loaded window's model.
  FormModel& Model() const { return dynamic_cast<FormModel&>(*window->form()); }
  // The screen's width in twips, as the window's toolkit tells it.
  double ScreenWidthTwips() const { return globals->platform.forms.ScreenWidth(); }

  // --- The platform's pad.
  virtual pad::VirtualPadDevice& Device() = 0;
  // Whether a valid signer script was given; whether it has played to the end.
  virtual bool HasSigner() = 0;
  virtual bool SignerFinished() = 0;
  // Plays every action of the signer script not yet played at once.
  virtual void RunSignerNow() = 0;
  // The lines the pad's factory noted.
  virtual std::string Notes() = 0;
  virtual PictureLoader& Pictures() = 0;

  // --- Settings.
  // The text of a placement value as a fresh registry reads it ("" when missing).
  virtual std::string SavedPlacement(const std::string& name) = 0;
  // Checks that the placement value is kept where the user's settings live
  // (on Linux: the user's .reg file, as regedit would import it).
  virtual void ExpectPlacementKept(const std::string& name, const std::string& value) = 0;

  // --- Time and the message loop.
  // Lets the loop run until the condition holds or `ms` have passed; returns whether it holds.
  virtual bool WaitFor(const std::function<bool()>& condition, int ms) = 0;
  // Runs what ended windows left for the loop: their hosted controls go, and
  // the windows that ended inside their own events.
  virtual void Settle() = 0;

  // --- What a person sees.
  // Waits until the shown window is on the screen; returns whether it is.
  virtual bool WaitShown() = 0;
  virtual WindowLook Look() = 0;
  virtual ControlLook Control(StringView name) = 0;
  virtual ButtonAppearance Button(StringView name) = 0;
  // The control that follows in the tab order (a button's name; empty for none).
  virtual String NextInTabOrder(StringView name) = 0;
  // Whether the control's place shows the view of `hosted` (our pad control's), a child of the window.
  virtual bool ShowsViewOf(StringView name, const ObjectRef& hosted) = 0;
  // Whether an image box stretches its picture; the size of the picture it shows (0 x 0: none).
  virtual bool ImageStretches(StringView name) = 0;
  virtual std::pair<int, int> ImagePictureSize(StringView name) = 0;
  // The client area's picture as the screen shows it; nothing when the window is not shown.
  virtual std::optional<ink::Raster> Picture() = 0;
  // Reads a PNG file the program wrote (a snapshot); nothing when it cannot.
  virtual std::optional<ink::Raster> ReadPng(const std::string& file) = 0;
  // Watches the window system's window of the loaded window: whether it still
  // exists and whether it is visible.
  struct Watch {
    std::function<bool()> exists, visible;
  };
  virtual Watch WatchWindow() = 0;

  // --- What a person does.
  // Clicks the button with the mouse.
  virtual void Click(StringView name) = 0;
  // Gives the shown window this client size, as the user does with its frame.
  virtual void ResizeByUser(int width, int height) = 0;
  // The close command of the window's frame; false when the window is not on the screen.
  virtual bool Close() = 0;
  // Makes the shown window the active one and presses Alt and the key.
  virtual void PressAccelerator(char16_t key) = 0;

 protected:
  // The text of a placement value as `registry` reads it ("" when missing).
  static std::string PlacementIn(Registry& registry, const std::string& name) {
    RegKey key = 0;
    if (registry.OpenKey(kHkeyCurrentUser, "SOFTWARE\\Tavex\\PlumetaZEVDevice2018\\Properties", key) !=
        reg::kSuccess) {
      return "";
    }
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    const RegStatus status = registry.ReadValue(key, name, 1024, type, data);
    registry.CloseKey(key);
    if (status != reg::kSuccess || type != reg::kSz) return "";
    std::string text(data.begin(), data.end());
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
  }
};

// The rig of this test program's platform. `signer_script` is played by the virtual pad.
std::unique_ptr<CaptureWindowRig> MakeCaptureWindowRig(const std::string& signer_script = "");

}  // namespace plumeta::testing_support
