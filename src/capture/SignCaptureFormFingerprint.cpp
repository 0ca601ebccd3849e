#include <cmath>
#include <memory>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Dispatch.h"
#include "automation/IntegerArithmetic.h"
#include "capture/RequiredObject.h"
#include "capture/SignCaptureForm.h"
#include "support/Base64Funcs.h"
#include "support/Bitmap.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"
#include "support/Log.h"
#include "support/PicUtil.h"
#include "support/SmallArithmetic.h"

namespace plumeta {

// Fingerprint capture and fingerprint data. The fingerprint's bytes and its
// data text are never written to the log.

namespace {

// The prefix of the fingerprint data text.
constexpr StringView kFingerprintPrefix = u"FINGERPRINT|";
// The reader's capture window, in twips, centred on the capture window.
constexpr double kReaderWindowWidth = 3885;
constexpr double kReaderWindowHeight = 7020;
// The frame's colour: white in the grey palette.
constexpr std::int32_t kFrameColor = 255;

// Returns the bytes as text, two bytes to a character, low byte first (an odd last byte alone).
String BytesAsText(const ByteArray& bytes) {
  const auto& b = bytes.Bytes();
  String text;
  text.reserve((b.size() + 1) / 2);
  for (std::size_t i = 0; i < b.size(); i += 2) {
    const unsigned high = i + 1 < b.size() ? b[i + 1] : 0u;
    text.push_back(static_cast<char16_t>(b[i] | (high << 8)));
  }
  return text;
}

// How the frame width is worked out from the aspect ratio AR, the height H and the width W.
enum class Framing {
  // floor((AR × H − W) / 2)
  kHalfThenFloor,
  // floor(AR × H − W), halved toward zero
  kFloorThenHalf,
};

// Returns a copy of the fingerprint widened with white columns toward the
// aspect ratio; steps 30 to 60 of the two framing procedures. A frame that
// does not fit 16 bits is reported once and the copy stays unframed; a
// negative frame adds nothing.
std::unique_ptr<Bitmap> FramedCopy(Procedure& p, GlobalVars& globals, const std::shared_ptr<Bitmap>& source,
                                   Framing framing) {
  std::unique_ptr<Bitmap> copy;
  std::int16_t frame = 0;
  p.Step(30, [&] { copy = std::make_unique<Bitmap>(globals); });
  p.Step(40, [&] { copy->LoadFromByteArray(Required(source).SaveToByteArray()); });
  p.Step(50, [&] {
    const double wanted = static_cast<double>(globals.g_AspectRatio) * Required(source).Height();
    const double extra = wanted - Required(source).Width();
    if (framing == Framing::kHalfThenFloor) {
      frame = CInt(std::floor(extra / 2));
    } else {
      frame = IntegerFromLong(CLng(std::floor(extra)) / 2);
    }
  });
  p.Step(60, [&] {
    if (copy) copy->AddFrame(kFrameColor, frame, 0);
  });
  return copy;
}

}  // namespace

void SignCaptureForm::Form_Activate() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"Form_Activate");
  if (p.Test(10, [&] { return m_FingerprintReader != nullptr; })) {
    p.Step(20, [&] { m_CmdFingerprint.SetVisible(CBool(CallByName(m_FingerprintReader, u"ConnectQuery"))); });
  } else {
    p.Step(28, [&] { m_CmdFingerprint.SetVisible(false); });
  }
}

void SignCaptureForm::m_CmdFingerprint_Click() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"m_CmdFingerprint_Click");
  FormToolkit& toolkit = globals_.platform.forms;
  double twips_per_pixel_x = 0;
  double twips_per_pixel_y = 0;
  p.Step(10, [&] { twips_per_pixel_x = toolkit.TwipsPerPixelX(); });
  p.Step(20, [&] { twips_per_pixel_y = toolkit.TwipsPerPixelY(); });
  p.Step(30, [&] { CallByName(m_FingerprintReader, u"SetWindowPosMode", {std::int16_t{1}}); });
  p.Step(40, [&] {
    Form& form = Loaded();
    if (twips_per_pixel_x == 0 || twips_per_pixel_y == 0) Raise(err::kDivisionByZero);
    const double x = (form.ScaleWidth() / 2 + form.Left() - kReaderWindowWidth / 2) / twips_per_pixel_x;
    const double y = (form.ScaleHeight() / 2 + form.Top() - kReaderWindowHeight / 2) / twips_per_pixel_y;
    CallByName(m_FingerprintReader, u"SetWindowPos", {x, y});
  });
  // The pad takes no ink while the reader captures.
  p.Step(50, [&] { DisableSigning(); });
  if (p.Test(60, [&] { return FingerprintCapture(); })) {
    p.Step(70, [&] { FingerprintDisplay(); });
    p.Step(130, [&] { RaiseEvent(&SignCaptureFormEvents::UpdateSignCaptureFormState); });
  } else {
    p.Step(135, [&] { cmdClear_Click(); });
  }
}

bool SignCaptureForm::FingerprintCapture() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"FingerprintCapture");
  bool result = false;
  ByteArray bytes;
  std::int32_t upper = -1;
  // A result that is no byte array is no capture; it is not reported.
  p.Step(20, [&] {
    Variant captured = CallByName(m_FingerprintReader, u"GetBmpBufferBytes");
    if (auto* array = std::get_if<ByteArray>(&captured)) bytes = std::move(*array);
  });
  p.Step(30, [&] { upper = UBoundEx(bytes); });
  if (p.Test(40, [&] { return upper < 0; })) {
    p.Step(160, [&] { result = false; });
    return result;
  }
  p.Step(50, [&] { Required(m_FingerprintBmp).LoadFromByteArray(bytes); });
  p.Step(60, [&] { Required(m_FingerprintBmp).ConvertTo8BitGray(); });
  p.Step(70, [&] { result = true; });
  StartActivelySigningTimer(p, 80);
  p.Step(110, [&] { RaiseEvent(&SignCaptureFormEvents::RetriggerNewData); });
  p.Step(120, [&] { LogMsg(globals_, modules::kSignCaptureForm, u"FingerprintCapture"); });
  return result;
}

void SignCaptureForm::FingerprintDisplay() {
  const std::shared_ptr<Picture> picture =
      ArrayToPicture(globals_, Required(m_FingerprintBmp).SaveToByteArray());
  Form& form = Loaded();
  form.SetPicture(kFingerprintImage, picture);
  Required(m_Scrivex1).SetVisible(false);
  form.SetProperty(kFingerprintImage, u"Visible", true);
}

void SignCaptureForm::FingerprintClear() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"FingerprintClear");
  p.Step(20, [&] { Loaded().SetPicture(kFingerprintImage, nullptr); });
  p.Step(30, [&] { Required(m_FingerprintBmp).Clear(); });
  p.Step(40, [&] { Loaded().SetProperty(kFingerprintImage, u"Visible", false); });
  p.Step(60, [&] { Required(m_Scrivex1).SetVisible(true); });
  p.Step(70, [&] { m_CmdFingerprint.SetEnabled(true); });
}

String SignCaptureForm::FingerprintBmp() {
  if (!m_FingerprintBmp) return String();
  const ByteArray bytes = m_FingerprintBmp->SaveToByteArray();
  return BytesAsText(bytes);
}

bool SignCaptureForm::FingerprintIsLoaded() const { return m_FingerprintBmp && m_FingerprintBmp->IsLoaded(); }

void SignCaptureForm::FingerprintLoad(const ByteArray& i_FingerprintBmpArray) {
  Bitmap& bitmap = Required(m_FingerprintBmp);
  bitmap.LoadFromByteArray(Base64Decode(globals_, BytesAsText(i_FingerprintBmpArray)));
}

String SignCaptureForm::FingerprintGetRawSigData() {
  return String(kFingerprintPrefix) +
         CStr(Base64Encode(globals_, Required(m_FingerprintBmp).SaveToByteArray()));
}

String SignCaptureForm::FingerprintGetShortKey() {
  std::vector<std::uint8_t> key(8, 0);
  const ByteArray bytes = Required(m_FingerprintBmp).SaveToByteArray();
  const auto& b = bytes.Bytes();
  for (std::size_t i = 0; i < b.size(); ++i) {
    // The character code of the first digit of the byte's decimal text.
    std::uint8_t v = b[i];
    while (v >= 10) v /= 10;
    key[i % 8] ^= static_cast<std::uint8_t>('0' + v);
  }
  return CStr(Base64Encode(globals_, ByteArray(std::move(key))));
}

String SignCaptureForm::FingerprintGetRawSigImage() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"FingerprintGetRawSigImage");
  String result;
  const std::unique_ptr<Bitmap> copy = FramedCopy(p, globals_, m_FingerprintBmp, Framing::kFloorThenHalf);
  p.Step(70, [&] {
    if (!copy) Raise(err::kObjectNotSet);
    result = CStr(Base64Encode(globals_, copy->SaveToByteArray()));
  });
  return result;
}

bool SignCaptureForm::FingerprintWriteImg(const String& i_Filename) {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"FingerprintWriteImg");
  bool written = false;
  const std::unique_ptr<Bitmap> copy = FramedCopy(p, globals_, m_FingerprintBmp, Framing::kHalfThenFloor);
  // The file holds the BMP and nothing else, whatever its name's extension.
  p.Step(70, [&] {
    if (!copy) Raise(err::kObjectNotSet);
    const ByteArray bytes = copy->SaveToByteArray();
    if (bytes.empty()) return;  // the image could not be made; its routines said why
    globals_.platform.files.WriteBytes(i_Filename, bytes.Bytes(), WriteMode::kReplace);
    written = true;
  });
  return written;
}

bool SignCaptureForm::FingerprintSaveSigData(const String& i_SigPath) {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"FingerprintSaveSigData");
  bool result = false;
  p.Step(10, [&] {
    LogMsg(globals_, modules::kSignCaptureForm, u"  ><FingerprintSaveSigData('" + i_SigPath + u"')");
  });
  p.Step(20, [&] { result = true; });
  String text;
  // Any failure from here on makes the result False.
  bool ok = p.Step(70, [&] { text = FingerprintGetRawSigData(); });
  // The file is replaced as a whole, and only by a complete text: a longer
  // old file leaves nothing behind, and a failure leaves the old file as it was.
  if (ok) {
    ok = p.Step(80, [&] {
      const std::string bytes = globals_.platform.codepage.FromUnicode(text);
      globals_.platform.files.WriteBytes(i_SigPath, std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                         WriteMode::kReplace);
    });
  }
  if (!ok) result = false;
  return result;
}

}  // namespace plumeta
