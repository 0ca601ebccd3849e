/*
 * Runs the device object's start-up and shut-down. The constructor reads the edition's settings
 * into the shared globals, opens a per-user, per-day log and prepares the image folder. Initialize
 * makes the capture window and the render object, loads the window and sizes the pad; Terminate
 * resets the pad, removes this user's image files and drops the host and the window. Every action
 * runs as a numbered Step or Test of a Procedure, and several steps depend on globals an earlier
 * method stored, such as the user name, image path and pad key text from the constructor.
 */
#include "device/PlumetaZEVDevice.h"

#include <cstdio>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Dispatch.h"
#include "automation/Procedure.h"
#include "automation/Text.h"
#include "capture/SignCaptureForm.h"
#include "device/DeviceReach.h"
#include "device/ImageFileNames.h"
#include "support/ErrorSinks.h"
#include "support/FileRoutines.h"
#include "support/GlobalVars.h"
#include "support/Log.h"

namespace plumeta {

// Identity, settings and life cycle.

namespace {

constexpr StringView kDefaultLogFolder = u"C:/Tavex/Temp/";
constexpr StringView kDefaultWindowsFolder = u"C:\\WINDOWS";
constexpr StringView kDefaultImagePath = u"$ROOT\\Tavex\\Temp\\";
// Used when AspectRatio is missing or converts to 0; the ratio is about 4.73.
constexpr float kDefaultAspectRatio = 700.0f / 148.0f;

// The longest user name the name buffer holds (100 characters with the terminator).
constexpr std::size_t kMaxUserName = 99;

// Returns the local date as six digits, year-month-day.
String DateDigits(const DateTime& date) {
  char digits[16];
  // Year modulo 100 and zero-padded month and day make six digits, so a new log file name starts
  // each local day.
  std::snprintf(digits, sizeof digits, "%02d%02d%02d", date.year % 100, date.month, date.day);
  return FromAscii(digits);
}

// Returns whether a listed name names a file in the listed folder itself.
bool IsPlainFileName(StringView name) {
  // Empty names, the dot entries and any name with a separator or drive colon are refused, so
  // Terminate's RemoveFile only reaches entries directly in the image folder.
  if (name.empty() || name == u"." || name == u"..") return false;
  return name.find_first_of(u"\\/:") == StringView::npos;
}

}  // namespace

PlumetaZEVDevice::PlumetaZEVDevice(GlobalVars& globals) : globals_(globals) {
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"Class_Initialize");
  const Platform& platform = globals_.platform;
  auto setting = [&](StringView name) { return DeviceSetting(globals_, name); };

  String log_folder;
  p.Step(10, [&] { log_folder = setting(u"LogFilePath"); });
  // An empty value, which is also what a missing setting gives, selects the built-in folder.
  if (p.Test(20, [&] { return log_folder.empty(); })) {
    p.Step(30, [&] { log_folder = String(kDefaultLogFolder); });
  }
  // The slash is needed because step 110 appends the file name directly to the folder.
  p.Step(50, [&] { log_folder = AddTrailingSlash(log_folder); });

  // The name of the process owner; empty when it cannot be had, as the name
  // call gives when it fails.
  p.Step(70, [&] {
    String name;
    try {
      name = platform.session.UserName();
    } catch (const AutomationError&) {
      name.clear();
    }
    // Cuts at the first NUL, so padding after a terminator never reaches the log and image file
    // names.
    name = name.substr(0, name.find(u'\0'));
    // A name over 99 characters becomes empty rather than shortened, so the log and image names
    // then carry no user part.
    if (name.size() > kMaxUserName) name.clear();
    globals_.g_UserName = name;
  });

  std::shared_ptr<Log> log;
  p.Step(90, [&] {
    log = std::make_shared<Log>(globals_);
    // The local copy lets steps 110 and 370 use the log without reading the globals back.
    globals_.g_Log = log;
  });
  // The folder must exist before step 110 opens the log file inside it.
  p.Step(100, [&] { CreateAllFoldersInPath(globals_, log_folder); });
  p.Step(110, [&] {
    if (!log) Raise(err::kObjectNotSet);
    // With the default folder and user "op1" this gives "C:/Tavex/Temp/Plumetaop1" plus six date
    // digits plus ".log".
    log->Init(log_folder + u"Plumeta" + globals_.g_UserName + DateDigits(platform.clock.LocalNow()) +
              u".log");
  });

  p.Step(180, [&] { globals_.g_AcceptLogic = ToUpperAscii(setting(u"AcceptLogic")); });
  // Any value except "0", including a missing one, turns AcceptClose on.
  p.Step(190, [&] { globals_.g_AcceptClose = ToUpperAscii(setting(u"AcceptClose")) != u"0"; });

  String windows_folder;
  p.Step(280, [&] { windows_folder = setting(u"WindowsFolder"); });
  if (p.Test(290, [&] { return windows_folder.empty(); })) {
    p.Step(300, [&] { windows_folder = String(kDefaultWindowsFolder); });
  }
  p.Step(310, [&] { m_WindowsFolder = windows_folder; });
  // A folder such as "D:\WINDOWS" gives root "D:"; any folder without ":\" at positions 1 and 2
  // falls back to "C:".
  if (p.Test(320, [&] { return m_WindowsFolder.size() >= 3 && m_WindowsFolder.substr(1, 2) == u":\\"; })) {
    p.Step(330, [&] { m_RootFolder = m_WindowsFolder.substr(0, 2); });
  } else {
    p.Step(350, [&] { m_RootFolder = u"C:"; });
  }

  p.Step(370, [&] {
    if (!log) Raise(err::kObjectNotSet);
    log->SetEnabled(setting(u"LogEnabled") == u"1");
  });

  // Flags compared with "1" default to off when missing, flags compared with "0" default to on.
  p.Step(380, [&] { globals_.g_LcdButtonsEnabled = setting(u"LCDButtons") == u"1"; });
  p.Step(390, [&] { globals_.g_LcdSigLine = setting(u"LCDSigLine") == u"1"; });
  p.Step(400, [&] { globals_.g_HideCapWin = setting(u"HideCapWin") != u"0"; });
  p.Step(410, [&] { globals_.g_TopWin = setting(u"TopWin") != u"0"; });
  p.Step(420, [&] { globals_.g_Zoom = setting(u"Zoom") != u"0"; });
  p.Step(430, [&] { globals_.g_FingerprintEnabled = setting(u"Fingerprint") == u"1"; });

  p.Step(440, [&] {
    float ratio = CSng(Variant(Val(setting(u"AspectRatio"))));
    // A missing or non-numeric value that converts to 0 falls back to the default ratio.
    if (ratio == 0.0f) ratio = kDefaultAspectRatio;
    globals_.g_AspectRatio = ratio;
  });
  // The default is set first, so it stays when Border is missing or step 520 fails.
  p.Step(480, [&] { globals_.g_Border = 10; });
  String border;
  p.Step(500, [&] { border = setting(u"Border"); });
  if (p.Test(510, [&] { return !border.empty(); })) {
    p.Step(520, [&] { globals_.g_Border = CInt(Variant(border)); });
  }

  p.Step(540, [&] { globals_.g_TimeStamp = setting(u"TimeStamp") != u"0"; });

  // A reference: the steps below edit the global path in place.
  String& image_path = globals_.g_ImagePath;
  p.Step(550, [&] { image_path = setting(u"ImagePath"); });
  if (p.Test(560, [&] { return image_path.empty(); })) {
    p.Step(570, [&] { image_path = String(kDefaultImagePath); });
  }
  // The placeholders expand in this order, then slashes become backslashes; the default
  // "$ROOT\Tavex\Temp\" with root "C:" becomes "C:\Tavex\Temp\".
  p.Step(590, [&] { image_path = ReplaceAll(image_path, u"$WIN", m_WindowsFolder); });
  p.Step(600, [&] { image_path = ReplaceAll(image_path, u"$USER", globals_.g_UserName); });
  p.Step(610, [&] { image_path = ReplaceAll(image_path, u"$ROOT", m_RootFolder); });
  p.Step(620, [&] { image_path = ReplaceAll(image_path, u"/", u"\\"); });
  // The trailing backslash lets Terminate and the sweep append file names directly.
  if (p.Test(630, [&] { return image_path.empty() || image_path.back() != u'\\'; })) {
    p.Step(640, [&] { image_path += u'\\'; });
  }
  // Runs after the folder exists and after g_UserName is set, since the sweep's patterns need
  // both.
  p.Step(660, [&] { CreateAllFoldersInPath(globals_, globals_.g_ImagePath); });
  // What a server that ended while writing an image left in the folder.
  RemoveAbandonedImageTemporaries();

  p.Step(670, [&] { m_LastFP = false; });
  p.Step(680, [&] { m_LastPoints = 0; });
  p.Step(690, [&] { m_LastFPActive = false; });
  p.Step(700, [&] { m_LastPointsActive = 0; });

  // The key text of every reset of the pad's key state; the built-in one
  // unless the settings name another. It is never logged.
  p.Step(720, [&] {
    const String key = setting(u"PadKeyString");
    globals_.g_PadKeyString = key.empty() ? String(kDefaultPadKeyString) : key;
  });
}

PlumetaZEVDevice::~PlumetaZEVDevice() = default;

String PlumetaZEVDevice::Label(StringView method) const {
  String label(globals_.edition.method_prefix);
  label += method;
  return label;
}

bool PlumetaZEVDevice::Initialize(SignatureHostRef SignatureHost) {
  // Null when the object is not owned by a shared_ptr; then nothing is held.
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"Initialize");
  p.StopAtFirstFailure();
  bool result = false;

  p.Step(30, [&] { DeviceTrace(globals_, u">Initialize Plumeta V" + globals_.edition.Version()); });
  // Replaces any host kept from an earlier Initialize.
  p.Step(40, [&] { m_Host = std::move(SignatureHost); });

  // A repeated Initialize: the earlier window goes first.
  if (p.Test(50, [&] { return m_SignCaptureForm != nullptr; })) {
    // The local copy keeps the window alive through Unload even if something run during Unload
    // resets the member.
    const std::shared_ptr<SignCaptureForm> earlier = m_SignCaptureForm;
    p.Step(60, [&] { earlier->Unload(); });
    p.Step(70, [&] {
      // Reset only if the member still names that window, so a window installed meanwhile is not
      // dropped.
      if (m_SignCaptureForm == earlier) m_SignCaptureForm.reset();
    });
  }

  p.Step(90, [&] {
    auto window = std::make_shared<SignCaptureForm>(globals_);
    // The window holds only a weak reference, so it never keeps the device alive.
    window->SetEvents(weak_from_this());
    m_SignCaptureForm = std::move(window);
  });

  // The render instance, made before the window loads.
  p.Step(100, [&] { m_ImageCtrl = globals_.platform.objects.CreateObject(kPadProgIdRender); });
  p.Step(110, [&] { CallByName(m_ImageCtrl, u"InitScrivex"); });
  p.Step(120, [&] { PutByName(m_ImageCtrl, u"JustifyMode", std::int16_t{5}); });
  p.Step(130, [&] { PutByName(m_ImageCtrl, u"ImageFileFormat", std::int16_t{0}); });

  p.Step(140, [&] { WindowOf(*this)->Load(); });

  // The LCD state is cleared here; DetectDevice fills it in later.
  p.Step(170, [&] { globals_.g_HasLcd = false; });
  p.Step(180, [&] { globals_.g_LcdXSize = 0; });
  p.Step(190, [&] { globals_.g_LcdYSize = 0; });
  p.Step(200, [&] { globals_.g_AcceptsDisplayContent = false; });

  // The key text comes from the constructor; Terminate writes the same key again.
  p.Step(210, [&] { PadOf(*this)->SetKeyString(globals_.g_PadKeyString); });
  p.Step(220, [&] { PadOf(*this)->SetEncryptionMode(0); });
  p.Step(230, [&] { PadOf(*this)->SetSigCompressionMode(0); });

  // 14 % of the pad's logical height, kept between 132 and 200.
  p.Step(240, [&] {
    // Integer arithmetic: height 1000 gives 140 and stays; 2000 gives 280 and is clamped to 200;
    // 500 gives 70 and is raised to 132.
    const std::int32_t logical_height = CInt(Variant(PadOf(*this)->TabletLogicalYSize()));
    m_ScaledHeight = static_cast<std::int16_t>((logical_height * 14) / 100);
  });
  if (p.Test(250, [&] { return m_ScaledHeight > 200; })) {
    p.Step(260, [&] { m_ScaledHeight = 200; });
  }
  if (p.Test(270, [&] { return m_ScaledHeight < 132; })) {
    p.Step(280, [&] { m_ScaledHeight = 132; });
  }
  // Taken after the clamps, so half lies between 66 and 100.
  const std::int16_t half = static_cast<std::int16_t>(m_ScaledHeight / 2);
  p.Step(300, [&] { PadOf(*this)->PutUnnamed(pad::kUnnamed39, half); });
  p.Step(310, [&] { PadOf(*this)->PutUnnamed(pad::kUnnamed45, half); });
  p.Step(320, [&] { PadOf(*this)->PutUnnamed(pad::kUnnamed42, m_ScaledHeight); });
  p.Step(330, [&] { PadOf(*this)->PutUnnamed(pad::kUnnamed48, m_ScaledHeight); });

  // Because step 170 cleared g_HasLcd, this call sets only the signing area, not the LCD ink area.
  p.Step(340, [&] { SetTheSigWindow(); });

  p.Step(350, [&] { result = true; });
  p.Step(360, [&] { DeviceTrace(globals_, u"  <Initialize=" + BooleanText(result)); });
  // The result is false whenever the procedure reports it ended, even after step 350 set it true.
  return p.Ended() ? false : result;
}

void PlumetaZEVDevice::Terminate() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"Terminate"));
  FileSystem& files = globals_.platform.files;

  // Set before any other step and not cleared here.
  p.Step(10, [&] { globals_.g_Terminating = true; });
  p.Step(20, [&] { DeviceTrace(globals_, u">Terminate"); });

  // The pad is shut down only through a loaded window that has its pad control
  // and an active control; a window that is not loaded has no active control.
  if (p.Test(30, [&] { return m_SignCaptureForm != nullptr; })) {
    if (p.Test(40, [&] {
          // WindowOf cannot raise here, as step 30 has just seen a window.
          const auto window = WindowOf(*this);
          return window->Scrivex1() != nullptr && window->IsLoaded() && window->HasActiveControl();
        })) {
      // The LCD is cleared only when the tablet state reads 1 and DetectDevice found an LCD.
      if (p.Test(50, [&] { return PadOf(*this)->TabletState() == 1 && globals_.g_HasLcd; })) {
        p.Step(60, [&] { WindowOf(*this)->ClearLCD(); });
        p.Step(70, [&] { PadOf(*this)->SetLcdInkMode(1); });
      }
      p.Step(90, [&] { PadOf(*this)->SetTabletState(0); });
      p.Step(100, [&] { PadOf(*this)->SetPenEventMask(0); });
      // The key and both modes are set back to the values Initialize gave the pad.
      p.Step(110, [&] { PadOf(*this)->SetKeyString(globals_.g_PadKeyString); });
      p.Step(120, [&] { PadOf(*this)->SetEncryptionMode(0); });
      p.Step(130, [&] { PadOf(*this)->SetSigCompressionMode(0); });
      p.Step(140, [&] { PadOf(*this)->ClearTablet(); });
    }
  }

  // This user's image files: the regular files of the pattern in the image
  // folder itself, whatever day or device object wrote them.
  const String folder = globals_.g_ImagePath;
  // Uses the format DetectDevice read, so only files of the current format go here; the sweep at
  // 401 covers every format.
  const String pattern = ImageFilePattern(globals_.g_UserName, globals_.g_ImageFileFormat);
  std::vector<String> names;
  // Nothing is removed when the listing step fails.
  if (p.Step(180, [&] { names = files.ListFiles(folder, pattern); })) {
    for (const String& name : names) {
      // Names are checked again against the pattern, so extra entries from the listing are never
      // removed.
      if (!IsPlainFileName(name) || !MatchesWildcard(name, pattern)) continue;
      // Each removal is a step of its own, so one file that cannot be removed does not stop the
      // rest.
      p.Step(200, [&] { files.RemoveFile(folder + name); });
    }
  }
  RemoveAbandonedImageTemporaries();

  // The host reference is released inside this step, leaving m_Host empty.
  p.Step(230, [&] { const SignatureHostRef released = std::move(m_Host); });

  if (p.Test(240, [&] { return m_SignCaptureForm != nullptr; })) {
    // The same guarded unload as in Initialize.
    const std::shared_ptr<SignCaptureForm> window = m_SignCaptureForm;
    p.Step(250, [&] { window->Unload(); });
    p.Step(260, [&] {
      if (m_SignCaptureForm == window) m_SignCaptureForm.reset();
    });
  }

  p.Step(280, [&] { DeviceTrace(globals_, u"  <Terminate"); });
}

void PlumetaZEVDevice::RemoveAbandonedImageTemporaries() {
  // Every extension is swept, while Terminate's listing covers only the current format.
  for (const std::int16_t format : kImageFormatsByExtension) {
    try {
      globals_.platform.files.RemoveAbandonedTemporaries(globals_.g_ImagePath,
                                                         ImageFilePattern(globals_.g_UserName, format));
    } catch (const AutomationError&) {
      // Never reported: the files stay for the next sweep.
    }
  }
}

void PlumetaZEVDevice::SetTheSigWindow() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"SetTheSigWindow");
  p.Step(30, [&] {
    const std::shared_ptr<PadControl> pad = PadOf(*this);
    const std::int16_t width = CInt(Variant(pad->TabletLogicalXSize()));
    const std::int16_t height = CInt(Variant(pad->TabletLogicalYSize()));
    // The signing area spans the tablet's whole logical width and height from the origin.
    pad->SetSigningArea(0, 0, 0, width, height);
  });
  // The LCD ink area is set only when DetectDevice found an LCD, using the size it decoded.
  if (p.Test(40, [&] { return globals_.g_HasLcd; })) {
    p.Step(50, [&] {
      const std::int16_t width = CInt(Variant(globals_.g_LcdXSize));
      const std::int16_t height = CInt(Variant(globals_.g_LcdYSize));
      PadOf(*this)->SetLcdInkArea(0, 0, width, height);
    });
  }
}

}  // namespace plumeta
