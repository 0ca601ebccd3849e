#include <array>
#include <functional>
#include <utility>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Dispatch.h"
#include "automation/IntegerArithmetic.h"
#include "automation/Procedure.h"
#include "capture/SignCaptureForm.h"
#include "device/DeviceReach.h"
#include "device/ImageFileNames.h"
#include "device/PlumetaZEVDevice.h"
#include "platform/PadControl.h"
#include "support/Base64Funcs.h"
#include "support/ErrorSinks.h"
#include "support/FileRoutines.h"
#include "support/GlobalVars.h"

namespace plumeta {

// Signature output: the pen data, a short key, a base64 image or an image file,
// or the fingerprint in their place. Images are rendered on the render
// instance, to which each call copies the ink and what shapes its image; the
// window's pad control is only read, except for the key reset that ends
// GetSigData.

namespace {

using PadSource = std::function<std::shared_ptr<PadControl>()>;
using ObjectSource = std::function<ObjectRef()>;

// The image size when the host asks for 0.
constexpr std::int32_t kDefaultImageXSize = 1000;
constexpr std::int32_t kDefaultImageYSize = 350;
// A logical tablet side above this makes a big pad, whose ink is always justified.
constexpr std::int32_t kBigPadSize = 3000;

// The statement numbers of one render's shared steps.
struct RenderNumbers {
  // The eight copies; the pen data has two numbers (read, write).
  std::array<std::int32_t, 9> copies;
  // The image width and height as asked; the default of each, when 0 is asked, at +20.
  std::array<std::int32_t, 2> image_size;
  // The justification test; the steps it guards follow at +10, +20, +30 and, otherwise, +50.
  std::int32_t justify;
  std::int32_t pen_width;
};
constexpr RenderNumbers kGetImageNumbers{{510, 520, 530, 540, 550, 560, 570, 590, 600}, {400, 450}, 630, 700};
constexpr RenderNumbers kSigDataNumbers{{640, 650, 660, 670, 680, 690, 700, 720, 730}, {520, 570}, 740, 810};

// Returns (a × b) div 100 in 32-bit arithmetic, the division truncating toward
// zero; error 6 when the product leaves the 32-bit range.
std::int32_t PercentOf(std::int32_t a, std::int32_t b) { return LongDiv(LongMul(a, b), 100); }

// Returns the bytes a member gave back; error 13 when it gave no byte array.
ByteArray BytesOf(Variant value) {
  if (auto* bytes = std::get_if<ByteArray>(&value)) return std::move(*bytes);
  Raise(err::kTypeMismatch);
}

// Returns the text of a value, taking it over when it is one.
String TextOf(Variant value) {
  if (auto* text = std::get_if<String>(&value)) return std::move(*text);
  return CStr(value);
}

// Sets the image size the host asked for; a side of 0 takes its default.
void SetImageSize(Procedure& p, const RenderNumbers& n, std::int32_t x_size, std::int32_t y_size,
                  const ObjectSource& img) {
  if (x_size != 0) {
    p.Step(n.image_size[0], [&] { PutByName(img(), u"ImageXSize", x_size); });
  } else {
    p.Step(n.image_size[0] + 20, [&] { PutByName(img(), u"ImageXSize", kDefaultImageXSize); });
  }
  if (y_size != 0) {
    p.Step(n.image_size[1], [&] { PutByName(img(), u"ImageYSize", y_size); });
  } else {
    p.Step(n.image_size[1] + 20, [&] { PutByName(img(), u"ImageYSize", kDefaultImageYSize); });
  }
}

// Copies the pen data and what shapes its image from the window's pad control
// to the render instance, in this order.
void CopyToRenderInstance(Procedure& p, const RenderNumbers& n, const PadSource& pad,
                          const ObjectSource& img) {
  p.Step(n.copies[0], [&] { PutByName(img(), u"TabletLogicalXSize", CInt(pad()->TabletLogicalXSize())); });
  p.Step(n.copies[1], [&] { PutByName(img(), u"TabletLogicalYSize", CInt(pad()->TabletLogicalYSize())); });
  p.Step(n.copies[2], [&] { PutByName(img(), u"SigCompressionMode", CInt(pad()->SigCompressionMode())); });
  p.Step(n.copies[3], [&] { PutByName(img(), u"KeyString", pad()->KeyString()); });
  p.Step(n.copies[4], [&] { PutByName(img(), u"ImageTimeStamp", pad()->ImageTimeStamp()); });
  p.Step(n.copies[5], [&] { PutByName(img(), u"timeStamp", pad()->timeStamp()); });
  p.Step(n.copies[6], [&] { PutByName(img(), u"EncryptionMode", CInt(pad()->EncryptionMode())); });
  String pen_data;
  p.Step(n.copies[7], [&] { pen_data = pad()->SigString(); });
  p.Step(n.copies[8], [&] { PutByName(img(), u"SigString", std::move(pen_data)); });
}

// Justifies the ink on a big pad or when zoom is on: fitted into the image less
// a margin of `border` percent of the logical size on each side. Otherwise the
// tablet maps onto the image (and JustifyX and JustifyY are left alone).
void Justify(Procedure& p, const RenderNumbers& n, bool big_pad, bool zoom, std::int16_t border,
             const ObjectSource& img) {
  if (p.Test(n.justify, [&] { return big_pad || zoom; })) {
    p.Step(n.justify + 10, [&] { PutByName(img(), u"JustifyMode", std::int16_t{5}); });
    p.Step(n.justify + 20, [&] {
      PutByName(img(), u"JustifyX", PercentOf(CLng(GetByName(img(), u"TabletLogicalXSize")), border));
    });
    p.Step(n.justify + 30, [&] {
      PutByName(img(), u"JustifyY", PercentOf(CLng(GetByName(img(), u"TabletLogicalYSize")), border));
    });
  } else {
    p.Step(n.justify + 50, [&] { PutByName(img(), u"JustifyMode", std::int16_t{0}); });
  }
}

// The pen width: 3 % of the image height.
void SetPenWidth(Procedure& p, const RenderNumbers& n, const ObjectSource& img) {
  p.Step(n.pen_width,
         [&] { PutByName(img(), u"ImagePenWidth", PercentOf(3, CLng(GetByName(img(), u"ImageYSize")))); });
}

}  // namespace

String PlumetaZEVDevice::GetImage(std::int32_t ImageXSize, std::int32_t ImageYSize) {
  const auto keep = weak_from_this().lock();
  // The label is the same in every edition.
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"IESigDevice_GetImage");
  const PadSource pad = [this] { return PadOf(*this); };
  const ObjectSource img = [this] { return m_ImageCtrl; };
  String result;

  p.Step(20, [&] {
    DeviceTrace(globals_,
                u">GetImage(XSize:" + DecimalText(ImageXSize) + u" YSize:" + DecimalText(ImageYSize) + u")");
  });
  p.Step(50, [&] { result.clear(); });
  if (p.Test(60, [&] { return !m_SignCaptureForm; })) {
    p.Step(70, [&] { DeviceTrace(globals_, u"  <GetImage FAIL SignCaptureForm Is Nothing"); });
    return result;
  }
  if (p.Test(100, [&] { return !WindowOf(*this)->Scrivex1(); })) {
    p.Step(110, [&] { DeviceTrace(globals_, u"  <GetImage FAIL Scrivex Is Nothing"); });
    return result;
  }

  DateTime now;
  p.Step(250, [&] { now = globals_.platform.clock.UtcNow(); });
  p.Step(330, [&] {
    result = globals_.g_ImagePath + ImageFileName(globals_.g_UserName, now, globals_.g_ImageFileFormat);
  });

  if (p.Test(340, [&] { return WindowOf(*this)->FingerprintIsLoaded(); })) {
    // A fingerprint file that was not written is not reported as written.
    bool written = false;
    p.Step(350, [&] { written = WindowOf(*this)->FingerprintWriteImg(result); });
    if (!written) result.clear();
  } else if (p.Test(360, [&] { return CInt(pad()->numberOfTabletPoints()) > 0; })) {
    p.Step(370, [&] { CallByName(img(), u"ClearTablet"); });
    p.Step(380, [&] { PutByName(img(), u"ImageFileFormat", globals_.g_ImageFileFormat); });
    SetImageSize(p, kGetImageNumbers, ImageXSize, ImageYSize, img);
    p.Step(490, [&] { CallByName(img(), u"ClearTablet"); });
    p.Step(500, [&] { PutByName(img(), u"EncryptionMode", std::int16_t{0}); });
    CopyToRenderInstance(p, kGetImageNumbers, pad, img);
    bool big_pad = false;
    p.Step(620, [&] { big_pad = CInt(pad()->TabletLogicalYSize()) > kBigPadSize; });
    Justify(p, kGetImageNumbers, big_pad, globals_.g_Zoom, globals_.g_Border, img);
    SetPenWidth(p, kGetImageNumbers, img);

    bool written = false;
    if (p.Step(710, [&] { written = CBool(CallByName(img(), u"WriteImageFile", {result})); })) {
      if (p.Test(720, [&] { return !written; })) p.Step(730, [&] { result.clear(); });
    } else {
      result.clear();
    }
  } else {
    p.Step(760, [&] { result.clear(); });
  }

  p.Step(780, [&] { DeviceTrace(globals_, u"  <GetImage File='" + result + u"'"); });
  return result;
}

String PlumetaZEVDevice::GetSigData(std::int32_t& DataType, std::int32_t ImageXSize,
                                    std::int32_t ImageYSize) {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, Label(u"GetSigData"));
  const PadSource pad = [this] { return PadOf(*this); };
  const ObjectSource img = [this] { return m_ImageCtrl; };
  String result;

  p.Step(10, [&] {
    DeviceTrace(globals_, u">GetSigData(DataType:" + DecimalText(DataType) + u" XSize:" +
                              DecimalText(ImageXSize) + u",YSize" + DecimalText(ImageYSize) + u")");
  });
  p.Step(20, [&] { result.clear(); });
  if (p.Test(30, [&] { return !m_SignCaptureForm; })) {
    p.Step(40, [&] { DeviceTrace(globals_, u"  <GetSigData FAIL SignCaptureForm Is Nothing"); });
    return result;
  }
  if (p.Test(120, [&] { return !WindowOf(*this)->Scrivex1(); })) {
    p.Step(130, [&] { DeviceTrace(globals_, u"  <GetSigData FAIL Scrivex Is Nothing"); });
    return result;
  }
  if (DataType == 0) p.Step(170, [&] { DataType = 1; });  // (160)

  if (p.Test(190, [&] { return WindowOf(*this)->FingerprintIsLoaded(); })) {
    p.Step(200, [&] { result = GetSigFingerprintData(DataType, ImageXSize, ImageYSize); });
    p.Step(210, [&] {
      DeviceTrace(globals_, u"  <GetSigData Len=" + DecimalText(static_cast<std::int64_t>(result.size())));
    });
    return result;
  }

  if (p.Test(240, [&] { return pad()->timeStamp().empty(); })) {
    p.Step(250, [&] {
      std::vector<Variant> none;
      pad()->CallUnnamed(pad::kUnnamed80, none);
    });
  }

  if (DataType == 1) {  // (270)
    // A pad of tablet type 4 gives its pen data only while the tablet is off.
    if (p.Test(280, [&] { return CInt(pad()->TabletType()) == 4; })) {
      if (p.Test(290, [&] { return CInt(pad()->TabletState()) == 1; })) {
        p.Step(300, [&] { pad()->SetTabletState(0); });
        p.Step(310, [&] { result = pad()->SigString(); });
        p.Step(320, [&] { pad()->SetTabletState(1); });
      } else {
        p.Step(340, [&] { result = pad()->SigString(); });
      }
    } else {
      p.Step(370, [&] { result = pad()->SigString(); });
    }
  } else if (DataType == 5) {  // (390)
    p.Step(400, [&] { result = pad()->SigGetShortKey(); });
    // The key itself stays out of the log.
    p.Step(410, [&] {
      DeviceTrace(globals_, u"SigGetShortKey:Len=" + DecimalText(static_cast<std::int64_t>(result.size())));
    });
  } else if (DataType == 4) {  // (420)
    p.Step(430, [&] { result = globals_.g_ImagePath + u"tavexsigimage.bmp"; });
  } else if (DataType == 3) {  // (440)
    bool big_pad = false;
    p.Step(490, [&] { big_pad = CInt(pad()->GetUnnamed(pad::kUnnamed3)) > kBigPadSize; });
    p.Step(500, [&] { CallByName(img(), u"ClearTablet"); });
    SetImageSize(p, kSigDataNumbers, ImageXSize, ImageYSize, img);
    p.Step(610, [&] {
      CallByName(img(), u"SetAntiAliasParameters", {std::int16_t{1}, std::int16_t{300}, std::int16_t{400}});
    });
    p.Step(620, [&] { CallByName(img(), u"ClearTablet"); });
    p.Step(630, [&] { PutByName(img(), u"EncryptionMode", std::int16_t{0}); });
    CopyToRenderInstance(p, kSigDataNumbers, pad, img);
    Justify(p, kSigDataNumbers, big_pad, globals_.g_Zoom, globals_.g_Border, img);
    SetPenWidth(p, kSigDataNumbers, img);
    p.Step(820, [&] { PutByName(img(), u"ImageFileFormat", std::int16_t{0}); });
    p.Step(830, [&] { CallByName(img(), u"BitMapBufferWrite"); });
    ByteArray bytes;
    p.Step(860, [&] { bytes = BytesOf(CallByName(img(), u"GetBitmapBufferBytes")); });
    p.Step(870, [&] { CallByName(img(), u"BitMapBufferClose"); });
    Variant encoded;
    p.Step(880, [&] { encoded = Base64Encode(globals_, bytes); });
    p.Step(960, [&] { result = TextOf(std::move(encoded)); });
  }

  p.Step(980, [&] { pad()->SetKeyString(globals_.g_PadKeyString); });
  p.Step(990, [&] { pad()->SetEncryptionMode(0); });
  p.Step(1000, [&] {
    DeviceTrace(globals_, u"  <GetSigData Len=" + DecimalText(static_cast<std::int64_t>(result.size())));
  });
  return result;
}

String PlumetaZEVDevice::GetSigFingerprintData(std::int32_t& DataType, std::int32_t, std::int32_t) {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kPlumetaZEVDevice, u"GetSigFingerprintData");
  String result;
  if (DataType == 1) {  // (10)
    p.Step(20, [&] { result = WindowOf(*this)->FingerprintGetRawSigData(); });
  } else if (DataType == 5) {  // (30)
    p.Step(40, [&] { result = WindowOf(*this)->FingerprintGetShortKey(); });
  } else if (DataType == 3) {  // (50)
    p.Step(60, [&] { result = WindowOf(*this)->FingerprintGetRawSigImage(); });
  }
  return result;
}

}  // namespace plumeta
