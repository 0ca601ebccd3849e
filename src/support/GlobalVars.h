#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "automation/Text.h"
#include "platform/Platform.h"
#include "support/Edition.h"
#include "support/ErrorSinks.h"

namespace plumeta {

class Log;
class LcdButton;

// The process-wide state of a server process, handed to every part of the
// core. The members keep the program's own names; each is written where its
// comment says and read wherever it is needed.
// The pad key text that every reset of the pad's key state writes, unless
// the settings name another ("PadKeyString").
inline constexpr StringView kDefaultPadKeyString = u"7E3A91C4B58D26F1";

struct GlobalVars {
  // The state of a process built as `build`.
  GlobalVars(const Platform& services, const Edition& build)
      : platform(services), edition(build), m_ApplicationTitle(build.deliverable) {}
  // The state of a second-revision 2018 build with another application title (tests).
  explicit GlobalVars(const Platform& services, String application_title = String())
      : platform(services), edition(editions::k2018_2), m_ApplicationTitle(std::move(application_title)) {}
  GlobalVars(const GlobalVars&) = delete;
  GlobalVars& operator=(const GlobalVars&) = delete;

  // The platform services this process runs on.
  const Platform& platform;

  // The two report sinks of the error convention (see Begin in ErrorSinks.h).
  ErrBoxSink errbox_sink{*this};
  PlainBoxSink plain_sink{*this};

  // The deliverable this process is.
  const Edition& edition;

  // The deliverable's name (the application title of plain boxes).
  String m_ApplicationTitle;

  // The key text of every reset of the pad's key state (setting "PadKeyString"
  // of the edition's settings key, read by the device object's creation step).
  // Never logged or shown.
  String g_PadKeyString{kDefaultPadKeyString};

  // The current log; replaced by every device object's creation step. Nothing before the first.
  std::shared_ptr<Log> g_Log;
  // The program title of the capture window; empty until the window has loaded.
  String g_AppTitle;
  // The user name of the process owner (creation step).
  String g_UserName;

  // Settings read by the creation step.
  String g_AcceptLogic;
  bool g_AcceptClose = false;
  bool g_HideCapWin = false;
  bool g_LcdButtonsEnabled = false;
  bool g_LcdSigLine = false;
  bool g_TopWin = false;
  bool g_Zoom = false;
  std::int16_t g_Border = 0;
  bool g_TimeStamp = false;
  bool g_FingerprintEnabled = false;
  String g_ImagePath;
  float g_AspectRatio = 0.0f;

  // Set by Terminate, never cleared.
  bool g_Terminating = false;

  // The pad, as the last DetectDevice found it.
  bool g_HasLcd = false;
  std::int32_t g_LcdXSize = 0;
  std::int32_t g_LcdYSize = 0;
  bool g_AcceptsDisplayContent = false;
  std::int32_t g_VcpPort = 0;
  std::int16_t g_ImageFileFormat = 0;

  // Whether the whole LCD is known to be clear.
  bool g_LcdClear = false;
  // The LCD buttons that are shown, by hot-spot id (an empty entry: no button
  // shown with that id). A window empties its entries when it ends.
  std::vector<std::shared_ptr<LcdButton>> g_LcdButtons;
};

}  // namespace plumeta
