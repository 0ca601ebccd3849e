#include <string_view>
#include <utility>

#include "automation/AutomationError.h"
#include "automation/ByteArray.h"
#include "automation/Conversions.h"
#include "automation/Dispatch.h"
#include "automation/Procedure.h"
#include "capture/SignCaptureForm.h"
#include "device/DeviceReach.h"
#include "device/PlumetaZEVDevice.h"
#include "platform/PadControl.h"
#include "support/Bitmap.h"
#include "support/ErrorSinks.h"
#include "support/FileRoutines.h"
#include "support/GlobalVars.h"

namespace plumeta {

// Loading and exporting signature data. SetSigData loads pen data (as text or
// a signature file, bound to a document hash) or a fingerprint into the
// window's pad control and keeps the pad's pen data; SaveSigData exports that
// kept pen data as a signature file through an instance of its own, or saves
// the loaded fingerprint.

namespace {

// What begins fingerprint data, as text or as a file.
constexpr StringView kFingerprintPrefix = u"FINGERPRINT|";
// The largest signature or fingerprint file SetSigData reads: what the pad
// control would read of a signature file.
constexpr std::uint64_t kMaxSigFileBytes = pad::kMaxSigFileBytes;

// Returns the UTF-16 code units of a text as bytes, low byte first.
ByteArray CodeUnitBytes(StringView text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return ByteArray(std::move(bytes));
}

// What begins a BMP file.
constexpr std::int16_t kBmpFileType = 0x4D42;

// Returns whether the window holds a fingerprint that is a picture. Its bitmap
// counts as loaded whatever failed while it was loading, so its header is
// looked at as well.
bool FingerprintIsPicture(const SignCaptureForm& form) {
  const std::shared_ptr<Bitmap>& bitmap = form.m_FingerprintBmp;
  return form.FingerprintIsLoaded() && bitmap && bitmap->FileType() == kBmpFileType && bitmap->Width() > 0 &&
         bitmap->Height() != 0;
}

// Runs statements and tests of a procedure whose every reported failure also
// makes its Boolean result False.
class FailingMakesFalse {
 public:
  FailingMakesFalse(Procedure& p, bool& result) : p_(p), result_(result) {}

  template <class F>
  bool Step(std::int32_t statement, F&& body) {
    return p_.Step(statement, [&] {
      try {
        body();
      } catch (...) {
        result_ = false;
        throw;
      }
    });
  }

  template <class F>
  bool Test(std::int32_t statement, F&& condition) {
    return p_.Test(statement, [&]() -> bool {
      try {
        return static_cast<bool>(condition());
      } catch (...) {
        result_ = false;
        throw;
      }
    });
  }

 private:
  Procedure& p_;
  bool& result_;
};

}  // namespace

bool PlumetaZEVDevice::SetSigData(std::int32_t DataType, const String& data, const String& DocumentHash) {
  const auto keep = weak_from_this().lock();
  Procedure procedure = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"SetSigData"));
  bool result = false;
  FailingMakesFalse p(procedure, result);
  const auto exit_line = [&](std::int32_t statement) {
    p.Step(statement, [&] { DeviceTrace(globals_, u"  <SetSigData=" + BooleanText(result)); });
  };

  // Only the lengths: pen data, paths and hashes stay out of the log.
  p.Step(10, [&] {
    DeviceTrace(globals_, u">SetSigData(DataType:" + DecimalText(DataType) + u" data:" +
                              DecimalText(static_cast<std::int64_t>(data.size())) + u" DocHash:" +
                              DecimalText(static_cast<std::int64_t>(DocumentHash.size())) + u")");
  });
  p.Step(20, [&] { result = true; });
  if (p.Test(30, [&] { return !m_SignCaptureForm; })) {
    p.Step(40, [&] { result = false; });
    p.Step(50, [&] { DeviceTrace(globals_, u"  <SetSigData FAIL SignCaptureForm Is Nothing"); });
    return result;
  }
  if (p.Test(80, [&] { return !WindowOf(*this)->Scrivex1(); })) {
    p.Step(90, [&] { result = false; });
    p.Step(100, [&] { DeviceTrace(globals_, u"  <SetSigData FAIL Scrivex Is Nothing"); });
    return result;
  }
  if (p.Test(121, [&] { return !ReconnectIfNeeded(true); })) {
    p.Step(122, [&] { result = false; });
    p.Step(123, [&] { DeviceTrace(globals_, u"  <SetSigData FAIL Pad Disconnected"); });
    return result;
  }

  if (DataType == 2) {  // (130) a file: fingerprint data or a signature file
    p.Step(140, [&] { WindowOf(*this)->FingerprintClear(); });
    if (p.Test(150, [&] { return !FileExists(globals_, data); })) {
      p.Step(160, [&] { result = false; });
      exit_line(170);
      return result;
    }
    // Only a regular file of a bounded size is read (a pipe would hold the
    // server); a file that cannot be read is refused and nothing is loaded.
    std::vector<std::uint8_t> bytes;
    if (!p.Step(210, [&] { bytes = globals_.platform.files.ReadRegularFile(data, kMaxSigFileBytes); })) {
      exit_line(220);
      return result;
    }
    String head;
    p.Step(240, [&] {
      if (bytes.size() < kFingerprintPrefix.size()) Raise(err::kInputPastEndOfFile);
      head = globals_.platform.codepage.ToUnicode(
          std::string_view(reinterpret_cast<const char*>(bytes.data()), kFingerprintPrefix.size()));
    });
    if (p.Test(250, [&] { return head == kFingerprintPrefix; })) {
      String body;
      p.Step(270, [&] {
        body = globals_.platform.codepage.ToUnicode(
            std::string_view(reinterpret_cast<const char*>(bytes.data()) + kFingerprintPrefix.size(),
                             bytes.size() - kFingerprintPrefix.size()));
      });
      p.Step(280, [&] { WindowOf(*this)->FingerprintLoad(CodeUnitBytes(body)); });
      p.Step(290, [&] { WindowOf(*this)->FingerprintDisplay(); });
    }
    if (p.Test(320, [&] { return WindowOf(*this)->FingerprintIsLoaded(); })) {
      // Fingerprint data that gave no picture is not kept as a fingerprint.
      bool picture = false;
      p.Step(323, [&] { picture = FingerprintIsPicture(*WindowOf(*this)); });
      if (!picture) {
        p.Step(325, [&] { WindowOf(*this)->FingerprintClear(); });
        result = false;
      }
      exit_line(330);
      return result;
    }
    p.Step(360, [&] { PadOf(*this)->ClearTablet(); });
    p.Step(370, [&] { PadOf(*this)->SetKeyString(globals_.g_PadKeyString); });
    p.Step(380, [&] { PadOf(*this)->SetEncryptionMode(0); });
    p.Step(390, [&] { PadOf(*this)->SetKey(DocumentHash); });
    p.Step(400, [&] { PadOf(*this)->SetEncryptionMode(2); });
    p.Step(410, [&] { PadOf(*this)->ImportSigFile(data); });
  } else if (DataType == 1) {  // (430) a text: fingerprint data or pen data
    p.Step(440, [&] { WindowOf(*this)->FingerprintClear(); });
    if (p.Test(450,
               [&] { return StringView(data).substr(0, kFingerprintPrefix.size()) == kFingerprintPrefix; })) {
      p.Step(460, [&] {
        WindowOf(*this)->FingerprintLoad(CodeUnitBytes(StringView(data).substr(kFingerprintPrefix.size())));
      });
      p.Step(470, [&] { WindowOf(*this)->FingerprintDisplay(); });
      // True only when the fingerprint was loaded; data that gave no picture is not kept.
      p.Step(480, [&] { result = FingerprintIsPicture(*WindowOf(*this)); });
      if (!result) p.Step(485, [&] { WindowOf(*this)->FingerprintClear(); });
      p.Step(490, [&] { SetButtonStates(); });
      exit_line(500);
      return result;
    }
    p.Step(530, [&] { PadOf(*this)->ClearTablet(); });
    p.Step(540, [&] { PadOf(*this)->SetKeyString(globals_.g_PadKeyString); });
    p.Step(550, [&] { PadOf(*this)->SetEncryptionMode(0); });
    p.Step(560, [&] { PadOf(*this)->SetSigCompressionMode(0); });
    p.Step(570, [&] { PadOf(*this)->SetSigString(data); });
    p.Step(580, [&] { PadOf(*this)->SetKey(DocumentHash); });
    p.Step(590, [&] { PadOf(*this)->SetEncryptionMode(2); });
  }

  // The common end: keep the pad's pen data, sealed under the key set above.
  bool has_points = false;
  p.Step(620, [&] { has_points = CInt(PadOf(*this)->numberOfTabletPoints()) > 0; });
  if (p.Test(630, [&] { return CInt(PadOf(*this)->TabletType()) == 4; })) {
    if (p.Test(640, [&] { return CInt(PadOf(*this)->TabletState()) == 1; })) {
      p.Step(650, [&] { PadOf(*this)->SetTabletState(0); });
      p.Step(660, [&] { m_SavedSigString = PadOf(*this)->SigString(); });
      p.Step(670, [&] { PadOf(*this)->SetTabletState(1); });
    } else {
      p.Step(690, [&] { m_SavedSigString = PadOf(*this)->SigString(); });
    }
  } else {
    p.Step(720, [&] { m_SavedSigString = PadOf(*this)->SigString(); });
  }
  p.Step(740, [&] { PadOf(*this)->SetKeyString(globals_.g_PadKeyString); });
  p.Step(750, [&] { PadOf(*this)->SetEncryptionMode(0); });
  p.Step(760, [&] { PadOf(*this)->SetSigCompressionMode(0); });
  p.Step(770, [&] { SetButtonStates(); });
  p.Step(780, [&] { result = has_points; });
  exit_line(790);
  return result;
}

bool PlumetaZEVDevice::SaveSigData(const String& i_SigPath, const String& DocumentHash) {
  const auto keep = weak_from_this().lock();
  Procedure procedure = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"SaveSigData"));
  bool result = false;
  FailingMakesFalse p(procedure, result);

  p.Step(10, [&] { DeviceTrace(globals_, u">SaveSigData(SigPath:'" + i_SigPath + u"')"); });
  p.Step(30, [&] { result = true; });
  if (p.Test(40, [&] { return !m_SignCaptureForm; })) {
    p.Step(50, [&] { result = false; });
    p.Step(60, [&] {
      DeviceTrace(globals_, u"  <SaveSigData=" + BooleanText(result) + u" FAIL SignCaptureForm Is Nothing");
    });
    return result;
  }
  if (p.Test(90, [&] { return !WindowOf(*this)->Scrivex1(); })) {
    p.Step(100, [&] { result = false; });
    p.Step(110, [&] {
      DeviceTrace(globals_, u"  <SaveSigData=" + BooleanText(result) + u" FAIL Scrivex Is Nothing");
    });
    return result;
  }
  if (p.Test(140, [&] { return WindowOf(*this)->FingerprintIsLoaded(); })) {
    p.Step(150, [&] { result = WindowOf(*this)->FingerprintSaveSigData(i_SigPath); });
    p.Step(160, [&] {
      DeviceTrace(globals_, u"  <SaveSigData=" + BooleanText(result) + u" FingerprintIsLoaded");
    });
    return result;
  }

  // An instance of its own for this one export.
  ObjectRef exporter;
  p.Step(190, [&] { exporter = globals_.platform.objects.CreateObject(kPadProgIdExport); });
  p.Step(200, [&] { CallByName(exporter, u"SetKey", {DocumentHash}); });
  p.Step(210, [&] { PutByName(exporter, u"EncryptionMode", std::int16_t{2}); });
  p.Step(220, [&] { PutByName(exporter, u"SigString", m_SavedSigString); });
  p.Step(240, [&] {
    DeviceTrace(globals_,
                u"SaveSigData() NumTabletPts " + CStr(GetByName(exporter, u"numberOfTabletPoints")));
  });
  bool exported = false;
  p.Step(250, [&] { exported = CBool(CallByName(exporter, u"ExportSigFile", {i_SigPath})); });
  // The kept pen data is used up only by an export that succeeded; after a
  // failure it stays for another try.
  if (exported) {
    p.Step(230, [&] { m_SavedSigString.clear(); });
  } else {
    result = false;
  }
  p.Step(260, [&] { exporter.reset(); });
  p.Step(270, [&] { DeviceTrace(globals_, u"  <SaveSigData=" + BooleanText(result)); });
  return result;
}

}  // namespace plumeta
