#pragma once

// The platform of a Windows server process, for whoever assembles one (the
// COM server's main): make one WindowsServerPlatform on the thread that runs
// the process's message loop (the single-threaded apartment; initialising
// COM is the caller's), keep it alive while the core runs, and hand Get() to
// the core (GlobalVars, the device objects).
//
// It provides, on the Win32 adapters (src/adapters/win32):
//   registry, files, INI files, code page, clock, session, processes
//       Win32Services (the machine's registry and file system as they are);
//   boxes  the Windows message boxes, or, with PLUMETA_UNATTENDED=1 or in a
//       non-interactive window station, the unattended boxes that log each box
//       to stderr and messagebox.log and answer at once (PLUMETA_ANSWER=yes);
//   objects  our pad controls by ProgID (SCRIVEX.ScrivexCtrl.1 and
//       Scrivex.SCRIVEXCTRL.1 window-less, SCRIVEXLib.Scrivex hosted and bound
//       to the process's one virtual pad, whose window it shows; Dactyq the
//       simulated fingerprint reader when PLUMETA_FINGERPRINT_BMP names its
//       BMP file; any other ProgID error 429), the pad models from
//       C:\WINDOWS\Scrivex.ini (PLUMETA_PAD_INI names another) and the signer
//       script of PLUMETA_SIGNER_SCRIPT played on the message loop's timers;
//   pictures  BMP files decoded for the window's image box;
//   forms  the capture window's model on Win32 windows that host our pad
//       control's view (with the scripted signer's window actions).
// The windows, timers and the pad's input all run on the calling thread's
// message loop: any loop that dispatches messages (GetMessage/DispatchMessage,
// a modal loop, a COM call's wait in an apartment) keeps them going.
//
// CMake: the target plumeta_windows_platform (src/apps/server/windows).

#include <memory>

#include "platform/Platform.h"
#include "support/Edition.h"

namespace plumeta::server {

class WindowsServerPlatform {
 public:
  explicit WindowsServerPlatform(const Edition& edition);
  ~WindowsServerPlatform();
  WindowsServerPlatform(const WindowsServerPlatform&) = delete;
  WindowsServerPlatform& operator=(const WindowsServerPlatform&) = delete;

  // The services, for as long as this object lives.
  const Platform& Get() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace plumeta::server
