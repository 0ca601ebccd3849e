#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "automation/ByteArray.h"
#include "automation/Dispatch.h"
#include "automation/Text.h"
#include "automation/Variant.h"

namespace plumeta {

// Dispatch ids of the pad control's members that the program calls by id.
namespace pad {
inline constexpr DispId kTabletLogicalXSize = 5;
inline constexpr DispId kTabletLogicalYSize = 6;
inline constexpr DispId kTabletXStart = 7;
inline constexpr DispId kTabletYStart = 8;
inline constexpr DispId kTabletXStop = 9;
inline constexpr DispId kTabletYStop = 10;
inline constexpr DispId kTabletFilterPoints = 11;
inline constexpr DispId kTabletTimingAdvance = 12;
inline constexpr DispId kTabletComPort = 13;
inline constexpr DispId kTabletBaudRate = 16;
inline constexpr DispId kSigCompressionMode = 17;
inline constexpr DispId kTimeStamp = 19;
inline constexpr DispId kAnnotationText = 20;
inline constexpr DispId kImageTimeStamp = 22;
inline constexpr DispId kEncryptionMode = 27;
inline constexpr DispId kTabletState = 28;
inline constexpr DispId kSigString = 49;
inline constexpr DispId kTabletType = 50;
inline constexpr DispId kKeyString = 57;
inline constexpr DispId kLcdInkMode = 60;
inline constexpr DispId kClearTablet = 67;
inline constexpr DispId kImportSigFile = 69;
inline constexpr DispId kNumberOfTabletPoints = 70;
inline constexpr DispId kSetKey = 84;
inline constexpr DispId kSigGetShortKey = 92;
inline constexpr DispId kSetLcdGeometry = 99;
inline constexpr DispId kSetSigningArea = 100;
inline constexpr DispId kSetLcdInkArea = 101;
inline constexpr DispId kLCDWriteFile = 102;
inline constexpr DispId kLcdWriteText = 103;
inline constexpr DispId kLcdRefresh = 105;
inline constexpr DispId kKeyPadClearHotSpotList = 108;
inline constexpr DispId kLCDSetFont = 111;
inline constexpr DispId kSetPenEventMask = 113;
inline constexpr DispId kLcdSize = 126;
inline constexpr DispId kPadVersionText = 128;
inline constexpr DispId kIsPadConnected = 139;
inline constexpr DispId kSetLcdCompression = 160;
inline constexpr DispId kSetLcdRetryCount = 168;

// Ids whose role the program does not fix; the control gives each a meaning of its own.
inline constexpr DispId kUnnamed3 = 3;  // property, a number
// Property: the window writes its Boolean time stamp setting here as it does
// into ImageTimeStamp (22); a control must keep its ink shown and unchanged
// whatever it holds (ours: the hosted widget shows the time stamp).
inline constexpr DispId kUnnamed21 = 21;
inline constexpr DispId kUnnamed23 = 23;  // property
inline constexpr DispId kUnnamed24 = 24;  // property
// Property: the window writes True here; a control must keep its ink shown
// and black (ours: a Boolean, the hosted widget smooths its ink).
inline constexpr DispId kUnnamed25 = 25;
inline constexpr DispId kUnnamed51 = 51;    // property, Boolean
inline constexpr DispId kUnnamed39 = 39;    // property, a size
inline constexpr DispId kUnnamed42 = 42;    // property, a size
inline constexpr DispId kUnnamed45 = 45;    // property, a size
inline constexpr DispId kUnnamed48 = 48;    // property, a size
inline constexpr DispId kUnnamed80 = 80;    // method, no arguments
inline constexpr DispId kUnnamed109 = 109;  // method, one argument
inline constexpr DispId kUnnamed186 = 186;  // method, one argument

// Events.
inline constexpr DispId kPenDownEvent = 10;
inline constexpr DispId kPenUpEvent = 11;

// The largest signature file a pad control reads: a signature file holds a few
// kilobytes, and the bound keeps a huge file from being read into memory.
inline constexpr std::uint64_t kMaxSigFileBytes = std::uint64_t{16} * 1024 * 1024;
}  // namespace pad

// The signature pad control. The program reaches it by member name and by
// dispatch id (Dispatch); both routes end in the typed members below, which a
// control overrides. A member a control does not override raises error 438,
// as a call of a member the control lacks does. Arguments arrive converted as
// the automation run-time converts them (a text that is no number: error 13).
class PadControl : public Dispatch {
 public:
  ~PadControl() override = default;

  Variant InvokeByName(StringView name, InvokeKind kind, std::vector<Variant>& args) override;
  Variant InvokeById(DispId id, InvokeKind kind, std::vector<Variant>& args) override;

  // The pen went down / up on the tablet. The control calls these on the
  // thread that owns it, while the pen event mask is on.
  std::function<void()> PenDown;
  std::function<void()> PenUp;

  // --- Tablet
  virtual std::int32_t TabletLogicalXSize();
  virtual void SetTabletLogicalXSize(std::int32_t v);
  virtual std::int32_t TabletLogicalYSize();
  virtual void SetTabletLogicalYSize(std::int32_t v);
  virtual std::int32_t TabletXStart();
  virtual void SetTabletXStart(std::int32_t v);
  virtual std::int32_t TabletYStart();
  virtual void SetTabletYStart(std::int32_t v);
  virtual std::int32_t TabletXStop();
  virtual void SetTabletXStop(std::int32_t v);
  virtual std::int32_t TabletYStop();
  virtual void SetTabletYStop(std::int32_t v);
  virtual std::int32_t TabletFilterPoints();
  virtual void SetTabletFilterPoints(std::int32_t v);
  virtual std::int32_t TabletTimingAdvance();
  virtual void SetTabletTimingAdvance(std::int32_t v);
  virtual std::int32_t TabletBaudRate();
  virtual void SetTabletBaudRate(std::int32_t v);
  virtual double TabletParity();
  virtual void SetTabletParity(double v);
  virtual std::int32_t TabletComPort();
  virtual void SetTabletComPort(std::int32_t v);
  virtual std::int32_t TabletType();
  virtual void SetTabletType(std::int32_t v);
  // 1 while the tablet is open, 0 while closed; setting 1 opens it (when a pad is attached).
  virtual std::int32_t TabletState();
  virtual void SetTabletState(std::int32_t v);
  virtual bool IsPadConnected();
  virtual String PadVersionText();

  // --- Ink and keys
  // The pen data as text; encrypted under the key while EncryptionMode is 2.
  virtual String SigString();
  virtual void SetSigString(const String& v);
  virtual std::int32_t numberOfTabletPoints();
  virtual void ClearTablet();
  virtual String KeyString();
  virtual void SetKeyString(const String& v);
  // Derives the key from a text (a document hash).
  virtual void SetKey(const String& text);
  virtual std::int32_t EncryptionMode();
  virtual void SetEncryptionMode(std::int32_t v);
  virtual std::int32_t SigCompressionMode();
  virtual void SetSigCompressionMode(std::int32_t v);
  virtual String SigGetShortKey();
  // Loads the ink of a signature file of at most pad::kMaxSigFileBytes bytes.
  virtual bool ImportSigFile(const String& path);
  virtual bool ExportSigFile(const String& path);

  // --- Stamp and annotation
  virtual String timeStamp();
  virtual void SettimeStamp(const String& v);
  virtual bool ImageTimeStamp();
  virtual void SetImageTimeStamp(bool v);
  virtual String AnnotationText();
  virtual void SetAnnotationText(const String& v);

  // --- Capture area and events
  // kind 0: tablet units, 1: LCD pixels.
  virtual void SetSigningArea(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t w,
                              std::int32_t h);
  virtual void SetLcdInkArea(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  // 3: pen events on, 0: off.
  virtual void SetPenEventMask(std::int32_t mask);

  // --- LCD
  // Width in the low 16 bits, height in the high 16 bits; 0 for a pad without LCD.
  virtual std::int32_t LcdSize();
  virtual std::int32_t LcdInkMode();
  virtual void SetLcdInkMode(std::int32_t v);
  virtual void SetLcdGeometry(const std::vector<std::int32_t>& seven_values);
  virtual void SetLcdCompression(std::int32_t mode, std::int32_t z_mode, std::int32_t fast,
                                 std::int32_t slow);
  virtual void SetLcdRetryCount(std::int32_t count);
  virtual void LCDSetFont(std::int32_t height, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                          std::int32_t e, const String& face);
  // dest 1: background memory; mode 0 clears the rectangle, 1 complements it.
  virtual void LCDWriteFile(std::int32_t dest, std::int32_t mode, std::int32_t x, std::int32_t y,
                            std::int32_t w, std::int32_t h, std::int32_t zero, const String& file);
  // Dispatch id 103: dest 0 display, 1 background memory; mode 3 draws the text.
  virtual void LcdWriteText(std::int32_t dest, std::int32_t mode, std::int32_t x, std::int32_t y,
                            std::int32_t w, std::int32_t h, std::int32_t zero, const String& text);
  // Dispatch id 105: mode 0 clears, 1 complements, 2 restores from background,
  // 3 copies background to the display.
  virtual void LcdRefresh(std::int32_t mode, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  // Clears the whole LCD (both memories).
  virtual void ClearLCD();
  // The size of a text in the current LCD font: width low 16 bits, height high 16.
  virtual std::int32_t GetLCDStringSize(const String& text);
  virtual void KeyPadAddHotSpot(std::int32_t id, std::int32_t kind, std::int32_t x, std::int32_t y,
                                std::int32_t w, std::int32_t h);
  // Above 0 while the pen touches inside the hot spot.
  virtual std::int32_t KeyPadQueryHotSpot(std::int32_t id);
  virtual void KeyPadClearHotSpotList();

  // --- Rendering
  virtual void InitScrivex();
  virtual std::int32_t JustifyMode();
  virtual void SetJustifyMode(std::int32_t v);
  virtual std::int32_t JustifyX();
  virtual void SetJustifyX(std::int32_t v);
  virtual std::int32_t JustifyY();
  virtual void SetJustifyY(std::int32_t v);
  virtual std::int32_t ImageFileFormat();
  virtual void SetImageFileFormat(std::int32_t v);
  virtual std::int32_t ImageXSize();
  virtual void SetImageXSize(std::int32_t v);
  virtual std::int32_t ImageYSize();
  virtual void SetImageYSize(std::int32_t v);
  virtual std::int32_t ImagePenWidth();
  virtual void SetImagePenWidth(std::int32_t v);
  // Writes the ink as an image file in ImageFileFormat; true on success.
  virtual bool WriteImageFile(const String& path);
  virtual void SetAntiAliasParameters(std::int32_t a, std::int32_t b, std::int32_t c);
  // Renders the ink into the control's memory buffer (a BMP file's bytes).
  virtual void BitMapBufferWrite();
  virtual void BitMapBufferClose();
  virtual std::int32_t BitMapBufferSize();
  virtual ByteArray GetBitmapBufferBytes();

  // --- Ids without a fixed role (see pad::kUnnamed*): read, write, call.
  virtual Variant GetUnnamed(DispId id);
  virtual void PutUnnamed(DispId id, const Variant& value);
  virtual Variant CallUnnamed(DispId id, std::vector<Variant>& args);

  // --- The window extender's property.
  virtual bool Visible();
  virtual void SetVisible(bool v);

 protected:
  // Raises error 438: the control has no such member.
  [[noreturn]] static void NoSuchMember();
};

// The ProgIDs of the window-less pad control.
inline constexpr const char16_t* kPadProgIdRender = u"SCRIVEX.ScrivexCtrl.1";
inline constexpr const char16_t* kPadProgIdExport = u"Scrivex.SCRIVEXCTRL.1";
// The class the capture window hosts.
inline constexpr const char16_t* kPadHostedClass = u"SCRIVEXLib.Scrivex";

}  // namespace plumeta
