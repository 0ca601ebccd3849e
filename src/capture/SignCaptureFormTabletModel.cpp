#include <array>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "capture/RequiredObject.h"
#include "capture/SignCaptureForm.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"
#include "support/RegistryFuncs.h"

namespace plumeta {

// The pad model's parameters from the pad control's INI file.

namespace {

// The section read when the TABLETMODEL2 setting is empty or missing.
constexpr StringView kDefaultTabletModel = u"LumavoLCD4X3";

// A tablet key of the INI file, the property it feeds and the statement of its read.
struct TabletKey {
  StringView key;
  DispId id;  // -1: the property is set by its name
  std::int32_t statement;
};

constexpr std::array<TabletKey, 10> kTabletKeys{{
    {u"TabletXStart", pad::kTabletXStart, 110},
    {u"TabletYStart", pad::kTabletYStart, 150},
    {u"TabletXStop", pad::kTabletXStop, 190},
    {u"TabletYStop", pad::kTabletYStop, 230},
    {u"TabletLogicalXSize", pad::kTabletLogicalXSize, 270},
    {u"TabletLogicalYSize", pad::kTabletLogicalYSize, 310},
    {u"TabletFilterPoints", pad::kTabletFilterPoints, 350},
    {u"TabletTimingAdvance", pad::kTabletTimingAdvance, 390},
    {u"TabletBaudRate", pad::kTabletBaudRate, 430},
    {u"TabletParity", -1, 470},
}};

// The LCD geometry keys in the order they are read.
constexpr std::array<StringView, 7> kGeometryKeys{u"LCDType",  u"LCDXSize",  u"LCDYSize", u"LCDXStart",
                                                  u"LCDXStop", u"LCDYStart", u"LCDYStop"};

// The leading number of a text as a 16-bit integer (error 6 outside its range).
std::int16_t LeadingInt16(const String& text) { return CInt(Val(text)); }

}  // namespace

void SignCaptureForm::SetTabletModel2() {
  // The first revision has no pad model parameters: it never reads the file.
  if (!globals_.edition.SecondRevision()) return;

  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"SetTabletModel2");
  const String settings_key(globals_.edition.settings_key);
  String folder;
  String path;
  String section;
  p.Step(50, [&] { folder = RegKeyGetString(globals_, kHkeyLocalMachine, settings_key, u"WindowsFolder"); });
  // The setting as read: no default folder.
  p.Step(60, [&] { path = folder + u"\\Scrivex.ini"; });
  p.Step(70, [&] { section = RegKeyGetString(globals_, kHkeyLocalMachine, settings_key, u"TABLETMODEL2"); });
  if (p.Test(80, [&] { return section.empty(); })) p.Step(90, [&] { section = String(kDefaultTabletModel); });

  auto read = [&](StringView key, StringView default_text) {
    return IniGetString(globals_, path, section, String(key), String(default_text));
  };

  for (const TabletKey& k : kTabletKeys) {
    String value;
    p.Step(k.statement, [&] { value = read(k.key, u""); });
    if (p.Test(k.statement + 10, [&] { return !value.empty(); })) {
      p.Step(k.statement + 20, [&] {
        const double number = Val(value);
        if (k.id < 0) {
          PutByName(m_Scrivex1, k.key, number);
        } else {
          std::vector<Variant> args{number};
          Required(m_Scrivex1).InvokeById(k.id, InvokeKind::PropertyPut, args);
        }
      });
    }
  }

  String retry;
  p.Step(510, [&] { retry = read(u"LCDRetryCount", u""); });
  if (p.Test(520, [&] { return !retry.empty(); })) {
    p.Step(530, [&] { Required(m_Scrivex1).SetLcdRetryCount(LeadingInt16(retry)); });
  }

  // LCDType, LCDXSize, LCDYSize, LCDXStart, LCDXStop, LCDYStart, LCDYStop; 0 when missing or no 16-bit
  // number.
  std::array<std::int16_t, 7> lcd{};
  for (std::size_t i = 0; i < kGeometryKeys.size(); ++i) {
    p.Step(620 + 10 * static_cast<std::int32_t>(i),
           [&] { lcd[i] = LeadingInt16(read(kGeometryKeys[i], u"")); });
  }
  // Always called; the start and stop values go in another order than they are read.
  p.Step(690, [&] {
    std::vector<Variant> args{lcd[0], lcd[1], lcd[2], lcd[3], lcd[5], lcd[4], lcd[6]};
    Required(m_Scrivex1).InvokeById(pad::kSetLcdGeometry, InvokeKind::Method, args);
  });

  String mode;
  String z_text;
  double z_mode = 0;
  std::int16_t fast = 0;
  std::int16_t slow = 0;
  p.Step(720, [&] { mode = read(u"LCDCompressionMode", u"0"); });
  p.Step(740, [&] { z_text = read(u"LCDZCompressionMode", u"0"); });
  p.Step(750, [&] { z_mode = Val(z_text); });
  p.Step(780, [&] { fast = LeadingInt16(read(u"LCDFastCompressionFactor", u"0")); });
  p.Step(790, [&] { slow = LeadingInt16(read(u"LCDSlowCompressionFactor", u"0")); });
  // Nothing to set when both modes are 0 and a factor is 0. The mode is a whole number text.
  if (p.Test(800, [&] { return !(TextToNumber(mode) == 0 && z_mode == 0 && (fast == 0 || slow == 0)); })) {
    p.Step(810, [&] {
      std::vector<Variant> args{CInt(mode), CInt(z_mode), fast, slow};
      Required(m_Scrivex1).InvokeById(pad::kSetLcdCompression, InvokeKind::Method, args);
    });
  }
}

}  // namespace plumeta
