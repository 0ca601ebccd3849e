#include "platform/PadControl.h"

#include <array>
#include <utility>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"

namespace plumeta {

void PadControl::NoSuchMember() { Raise(err::kNoSuchMember); }

// Every member a control does not override is missing.

std::int32_t PadControl::TabletLogicalXSize() { NoSuchMember(); }
void PadControl::SetTabletLogicalXSize(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::TabletLogicalYSize() { NoSuchMember(); }
void PadControl::SetTabletLogicalYSize(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::TabletXStart() { NoSuchMember(); }
void PadControl::SetTabletXStart(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::TabletYStart() { NoSuchMember(); }
void PadControl::SetTabletYStart(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::TabletXStop() { NoSuchMember(); }
void PadControl::SetTabletXStop(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::TabletYStop() { NoSuchMember(); }
void PadControl::SetTabletYStop(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::TabletFilterPoints() { NoSuchMember(); }
void PadControl::SetTabletFilterPoints(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::TabletTimingAdvance() { NoSuchMember(); }
void PadControl::SetTabletTimingAdvance(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::TabletBaudRate() { NoSuchMember(); }
void PadControl::SetTabletBaudRate(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::TabletComPort() { NoSuchMember(); }
void PadControl::SetTabletComPort(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::TabletType() { NoSuchMember(); }
void PadControl::SetTabletType(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::TabletState() { NoSuchMember(); }
void PadControl::SetTabletState(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::EncryptionMode() { NoSuchMember(); }
void PadControl::SetEncryptionMode(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::SigCompressionMode() { NoSuchMember(); }
void PadControl::SetSigCompressionMode(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::LcdInkMode() { NoSuchMember(); }
void PadControl::SetLcdInkMode(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::JustifyMode() { NoSuchMember(); }
void PadControl::SetJustifyMode(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::JustifyX() { NoSuchMember(); }
void PadControl::SetJustifyX(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::JustifyY() { NoSuchMember(); }
void PadControl::SetJustifyY(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::ImageFileFormat() { NoSuchMember(); }
void PadControl::SetImageFileFormat(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::ImageXSize() { NoSuchMember(); }
void PadControl::SetImageXSize(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::ImageYSize() { NoSuchMember(); }
void PadControl::SetImageYSize(std::int32_t) { NoSuchMember(); }
std::int32_t PadControl::ImagePenWidth() { NoSuchMember(); }
void PadControl::SetImagePenWidth(std::int32_t) { NoSuchMember(); }
double PadControl::TabletParity() { NoSuchMember(); }
void PadControl::SetTabletParity(double) { NoSuchMember(); }
String PadControl::SigString() { NoSuchMember(); }
void PadControl::SetSigString(const String&) { NoSuchMember(); }
String PadControl::KeyString() { NoSuchMember(); }
void PadControl::SetKeyString(const String&) { NoSuchMember(); }
String PadControl::timeStamp() { NoSuchMember(); }
void PadControl::SettimeStamp(const String&) { NoSuchMember(); }
String PadControl::AnnotationText() { NoSuchMember(); }
void PadControl::SetAnnotationText(const String&) { NoSuchMember(); }
bool PadControl::ImageTimeStamp() { NoSuchMember(); }
void PadControl::SetImageTimeStamp(bool) { NoSuchMember(); }
bool PadControl::Visible() { NoSuchMember(); }
void PadControl::SetVisible(bool) { NoSuchMember(); }
std::int32_t PadControl::numberOfTabletPoints() { NoSuchMember(); }
std::int32_t PadControl::LcdSize() { NoSuchMember(); }
std::int32_t PadControl::BitMapBufferSize() { NoSuchMember(); }
String PadControl::PadVersionText() { NoSuchMember(); }
String PadControl::SigGetShortKey() { NoSuchMember(); }
bool PadControl::IsPadConnected() { NoSuchMember(); }
void PadControl::ClearTablet() { NoSuchMember(); }
void PadControl::SetKey(const String&) { NoSuchMember(); }
bool PadControl::ImportSigFile(const String&) { NoSuchMember(); }
bool PadControl::ExportSigFile(const String&) { NoSuchMember(); }
void PadControl::SetSigningArea(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  NoSuchMember();
}
void PadControl::SetLcdInkArea(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { NoSuchMember(); }
void PadControl::SetPenEventMask(std::int32_t) { NoSuchMember(); }
void PadControl::SetLcdGeometry(const std::vector<std::int32_t>&) { NoSuchMember(); }
void PadControl::SetLcdCompression(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { NoSuchMember(); }
void PadControl::SetLcdRetryCount(std::int32_t) { NoSuchMember(); }
void PadControl::LCDSetFont(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                            std::int32_t, const String&) {
  NoSuchMember();
}
void PadControl::LCDWriteFile(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                              std::int32_t, std::int32_t, const String&) {
  NoSuchMember();
}
void PadControl::LcdWriteText(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                              std::int32_t, std::int32_t, const String&) {
  NoSuchMember();
}
void PadControl::LcdRefresh(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  NoSuchMember();
}
void PadControl::ClearLCD() { NoSuchMember(); }
std::int32_t PadControl::GetLCDStringSize(const String&) { NoSuchMember(); }
void PadControl::KeyPadAddHotSpot(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                  std::int32_t) {
  NoSuchMember();
}
std::int32_t PadControl::KeyPadQueryHotSpot(std::int32_t) { NoSuchMember(); }
void PadControl::KeyPadClearHotSpotList() { NoSuchMember(); }
void PadControl::InitScrivex() { NoSuchMember(); }
bool PadControl::WriteImageFile(const String&) { NoSuchMember(); }
void PadControl::SetAntiAliasParameters(std::int32_t, std::int32_t, std::int32_t) { NoSuchMember(); }
void PadControl::BitMapBufferWrite() { NoSuchMember(); }
void PadControl::BitMapBufferClose() { NoSuchMember(); }
ByteArray PadControl::GetBitmapBufferBytes() { NoSuchMember(); }
Variant PadControl::GetUnnamed(DispId) { NoSuchMember(); }
void PadControl::PutUnnamed(DispId, const Variant&) { NoSuchMember(); }
Variant PadControl::CallUnnamed(DispId, std::vector<Variant>&) { NoSuchMember(); }

namespace {

using Args = std::vector<Variant>;

// One member: its name, its dispatch id (-1 when it is reached by name only)
// and what a get, a put and a call do. A missing action means the member
// cannot be used that way (error 438).
struct Member {
  const char16_t* name;
  DispId id;
  Variant (*get)(PadControl&);
  void (*put)(PadControl&, const Variant&);
  Variant (*call)(PadControl&, Args&);
};

// Returns argument i, or raises 449-like error 5 when it is missing.
const Variant& Arg(Args& a, std::size_t i) {
  if (i >= a.size()) Raise(err::kInvalidProcedureCall);
  return a[i];
}
std::int32_t L(Args& a, std::size_t i) { return CLng(Arg(a, i)); }
String S(Args& a, std::size_t i) { return CStr(Arg(a, i)); }

const std::array kMembers = {
  Member{u"TabletLogicalXSize", pad::kTabletLogicalXSize, [](PadControl& c) -> Variant { return c.TabletLogicalXSize(); }, [](PadControl& c, const Variant& v) { c.SetTabletLogicalXSize(CLng(v)); }, nullptr},
  Member{u"TabletLogicalYSize", pad::kTabletLogicalYSize, [](PadControl& c) -> Variant { return c.TabletLogicalYSize(); }, [](PadControl& c, const Variant& v) { c.SetTabletLogicalYSize(CLng(v)); }, nullptr},
  Member{u"TabletXStart", pad::kTabletXStart, [](PadControl& c) -> Variant { return c.TabletXStart(); }, [](PadControl& c, const Variant& v) { c.SetTabletXStart(CLng(v)); }, nullptr},
  Member{u"TabletYStart", pad::kTabletYStart, [](PadControl& c) -> Variant { return c.TabletYStart(); }, [](PadControl& c, const Variant& v) { c.SetTabletYStart(CLng(v)); }, nullptr},
  Member{u"TabletXStop", pad::kTabletXStop, [](PadControl& c) -> Variant { return c.TabletXStop(); }, [](PadControl& c, const Variant& v) { c.SetTabletXStop(CLng(v)); }, nullptr},
  Member{u"TabletYStop", pad::kTabletYStop, [](PadControl& c) -> Variant { return c.TabletYStop(); }, [](PadControl& c, const Variant& v) { c.SetTabletYStop(CLng(v)); }, nullptr},
  Member{u"TabletFilterPoints", pad::kTabletFilterPoints, [](PadControl& c) -> Variant { return c.TabletFilterPoints(); }, [](PadControl& c, const Variant& v) { c.SetTabletFilterPoints(CLng(v)); }, nullptr},
  Member{u"TabletTimingAdvance", pad::kTabletTimingAdvance, [](PadControl& c) -> Variant { return c.TabletTimingAdvance(); }, [](PadControl& c, const Variant& v) { c.SetTabletTimingAdvance(CLng(v)); }, nullptr},
  Member{u"TabletBaudRate", pad::kTabletBaudRate, [](PadControl& c) -> Variant { return c.TabletBaudRate(); }, [](PadControl& c, const Variant& v) { c.SetTabletBaudRate(CLng(v)); }, nullptr},
  Member{u"TabletComPort", pad::kTabletComPort, [](PadControl& c) -> Variant { return c.TabletComPort(); }, [](PadControl& c, const Variant& v) { c.SetTabletComPort(CLng(v)); }, nullptr},
  Member{u"TabletType", pad::kTabletType, [](PadControl& c) -> Variant { return c.TabletType(); }, [](PadControl& c, const Variant& v) { c.SetTabletType(CLng(v)); }, nullptr},
  Member{u"TabletState", pad::kTabletState, [](PadControl& c) -> Variant { return c.TabletState(); }, [](PadControl& c, const Variant& v) { c.SetTabletState(CLng(v)); }, nullptr},
  Member{u"EncryptionMode", pad::kEncryptionMode, [](PadControl& c) -> Variant { return c.EncryptionMode(); }, [](PadControl& c, const Variant& v) { c.SetEncryptionMode(CLng(v)); }, nullptr},
  Member{u"SigCompressionMode", pad::kSigCompressionMode, [](PadControl& c) -> Variant { return c.SigCompressionMode(); }, [](PadControl& c, const Variant& v) { c.SetSigCompressionMode(CLng(v)); }, nullptr},
  Member{u"LcdInkMode", pad::kLcdInkMode, [](PadControl& c) -> Variant { return c.LcdInkMode(); }, [](PadControl& c, const Variant& v) { c.SetLcdInkMode(CLng(v)); }, nullptr},
  Member{u"JustifyMode", -1, [](PadControl& c) -> Variant { return c.JustifyMode(); }, [](PadControl& c, const Variant& v) { c.SetJustifyMode(CLng(v)); }, nullptr},
  Member{u"JustifyX", -1, [](PadControl& c) -> Variant { return c.JustifyX(); }, [](PadControl& c, const Variant& v) { c.SetJustifyX(CLng(v)); }, nullptr},
  Member{u"JustifyY", -1, [](PadControl& c) -> Variant { return c.JustifyY(); }, [](PadControl& c, const Variant& v) { c.SetJustifyY(CLng(v)); }, nullptr},
  Member{u"ImageFileFormat", -1, [](PadControl& c) -> Variant { return c.ImageFileFormat(); }, [](PadControl& c, const Variant& v) { c.SetImageFileFormat(CLng(v)); }, nullptr},
  Member{u"ImageXSize", -1, [](PadControl& c) -> Variant { return c.ImageXSize(); }, [](PadControl& c, const Variant& v) { c.SetImageXSize(CLng(v)); }, nullptr},
  Member{u"ImageYSize", -1, [](PadControl& c) -> Variant { return c.ImageYSize(); }, [](PadControl& c, const Variant& v) { c.SetImageYSize(CLng(v)); }, nullptr},
  Member{u"ImagePenWidth", -1, [](PadControl& c) -> Variant { return c.ImagePenWidth(); }, [](PadControl& c, const Variant& v) { c.SetImagePenWidth(CLng(v)); }, nullptr},
  Member{u"TabletParity", -1, [](PadControl& c) -> Variant { return c.TabletParity(); }, [](PadControl& c, const Variant& v) { c.SetTabletParity(CDbl(v)); }, nullptr},
  Member{u"SigString", pad::kSigString, [](PadControl& c) -> Variant { return c.SigString(); }, [](PadControl& c, const Variant& v) { c.SetSigString(CStr(v)); }, nullptr},
  Member{u"KeyString", pad::kKeyString, [](PadControl& c) -> Variant { return c.KeyString(); }, [](PadControl& c, const Variant& v) { c.SetKeyString(CStr(v)); }, nullptr},
  Member{u"timeStamp", pad::kTimeStamp, [](PadControl& c) -> Variant { return c.timeStamp(); }, [](PadControl& c, const Variant& v) { c.SettimeStamp(CStr(v)); }, nullptr},
  Member{u"AnnotationText", pad::kAnnotationText, [](PadControl& c) -> Variant { return c.AnnotationText(); }, [](PadControl& c, const Variant& v) { c.SetAnnotationText(CStr(v)); }, nullptr},
  Member{u"ImageTimeStamp", pad::kImageTimeStamp, [](PadControl& c) -> Variant { return c.ImageTimeStamp(); }, [](PadControl& c, const Variant& v) { c.SetImageTimeStamp(CBool(v)); }, nullptr},
  Member{u"Visible", -1, [](PadControl& c) -> Variant { return c.Visible(); }, [](PadControl& c, const Variant& v) { c.SetVisible(CBool(v)); }, nullptr},
  Member{u"numberOfTabletPoints", pad::kNumberOfTabletPoints, [](PadControl& c) -> Variant { return c.numberOfTabletPoints(); }, nullptr, nullptr},
  Member{u"LcdSize", pad::kLcdSize, [](PadControl& c) -> Variant { return c.LcdSize(); }, nullptr, nullptr},
  Member{u"BitMapBufferSize", -1, [](PadControl& c) -> Variant { return c.BitMapBufferSize(); }, nullptr, nullptr},
  Member{u"PadVersionText", pad::kPadVersionText, [](PadControl& c) -> Variant { return c.PadVersionText(); }, nullptr, nullptr},
  Member{u"SigGetShortKey", pad::kSigGetShortKey, [](PadControl& c) -> Variant { return c.SigGetShortKey(); }, nullptr, nullptr},
  Member{u"IsPadConnected", pad::kIsPadConnected, [](PadControl& c) -> Variant { return c.IsPadConnected(); }, nullptr, nullptr},
  Member{u"ClearTablet", pad::kClearTablet, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.ClearTablet(); return Empty{}; }},
  Member{u"SetKey", pad::kSetKey, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.SetKey(S(a, 0)); return Empty{}; }},
  Member{u"ImportSigFile", pad::kImportSigFile, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; return c.ImportSigFile(S(a, 0)); }},
  Member{u"ExportSigFile", -1, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; return c.ExportSigFile(S(a, 0)); }},
  Member{u"SetSigningArea", pad::kSetSigningArea, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.SetSigningArea(L(a, 0), L(a, 1), L(a, 2), L(a, 3), L(a, 4)); return Empty{}; }},
  Member{u"SetLcdInkArea", pad::kSetLcdInkArea, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.SetLcdInkArea(L(a, 0), L(a, 1), L(a, 2), L(a, 3)); return Empty{}; }},
  Member{u"SetPenEventMask", pad::kSetPenEventMask, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.SetPenEventMask(L(a, 0)); return Empty{}; }},
  Member{u"SetLcdGeometry", pad::kSetLcdGeometry, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; std::vector<std::int32_t> v; for (std::size_t i = 0; i < 7; ++i) v.push_back(L(a, i)); c.SetLcdGeometry(v); return Empty{}; }},
  Member{u"SetLcdCompression", pad::kSetLcdCompression, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.SetLcdCompression(L(a, 0), L(a, 1), L(a, 2), L(a, 3)); return Empty{}; }},
  Member{u"SetLcdRetryCount", pad::kSetLcdRetryCount, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.SetLcdRetryCount(L(a, 0)); return Empty{}; }},
  Member{u"LCDSetFont", pad::kLCDSetFont, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.LCDSetFont(L(a, 0), L(a, 1), L(a, 2), L(a, 3), L(a, 4), L(a, 5), S(a, 6)); return Empty{}; }},
  Member{u"LCDWriteFile", pad::kLCDWriteFile, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.LCDWriteFile(L(a, 0), L(a, 1), L(a, 2), L(a, 3), L(a, 4), L(a, 5), L(a, 6), S(a, 7)); return Empty{}; }},
  Member{u"LCDWriteString", pad::kLcdWriteText, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.LcdWriteText(L(a, 0), L(a, 1), L(a, 2), L(a, 3), L(a, 4), L(a, 5), L(a, 6), S(a, 7)); return Empty{}; }},
  Member{u"LCDRefresh", pad::kLcdRefresh, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.LcdRefresh(L(a, 0), L(a, 1), L(a, 2), L(a, 3), L(a, 4)); return Empty{}; }},
  Member{u"ClearLCD", -1, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.ClearLCD(); return Empty{}; }},
  Member{u"GetLCDStringSize", -1, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; return c.GetLCDStringSize(S(a, 0)); }},
  Member{u"KeyPadAddHotSpot", -1, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.KeyPadAddHotSpot(L(a, 0), L(a, 1), L(a, 2), L(a, 3), L(a, 4), L(a, 5)); return Empty{}; }},
  Member{u"KeyPadQueryHotSpot", -1, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; return c.KeyPadQueryHotSpot(L(a, 0)); }},
  Member{u"KeyPadClearHotSpotList", pad::kKeyPadClearHotSpotList, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.KeyPadClearHotSpotList(); return Empty{}; }},
  Member{u"InitScrivex", -1, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.InitScrivex(); return Empty{}; }},
  Member{u"WriteImageFile", -1, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; return c.WriteImageFile(S(a, 0)); }},
  Member{u"SetAntiAliasParameters", -1, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.SetAntiAliasParameters(L(a, 0), L(a, 1), L(a, 2)); return Empty{}; }},
  Member{u"BitMapBufferWrite", -1, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.BitMapBufferWrite(); return Empty{}; }},
  Member{u"BitMapBufferClose", -1, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; c.BitMapBufferClose(); return Empty{}; }},
  Member{u"GetBitmapBufferBytes", -1, nullptr, nullptr, [](PadControl& c, Args& a) -> Variant { (void)a; return c.GetBitmapBufferBytes(); }},
};

const Member* ByName(StringView name) {
  for (const auto& m : kMembers) {
    if (EqualsIgnoreCase(m.name, name)) return &m;
  }
  return nullptr;
}

const Member* ById(DispId id) {
  for (const auto& m : kMembers) {
    if (m.id == id) return &m;
  }
  return nullptr;
}

bool IsUnnamed(DispId id) {
  switch (id) {
    case pad::kUnnamed3:
    case pad::kUnnamed21:
    case pad::kUnnamed23:
    case pad::kUnnamed24:
    case pad::kUnnamed25:
    case pad::kUnnamed51:
    case pad::kUnnamed39:
    case pad::kUnnamed42:
    case pad::kUnnamed45:
    case pad::kUnnamed48:
    case pad::kUnnamed80:
    case pad::kUnnamed109:
    case pad::kUnnamed186:
      return true;
    default:
      return false;
  }
}

Variant Invoke(const Member* m, PadControl& c, InvokeKind kind, Args& args) {
  if (m == nullptr) Raise(err::kNoSuchMember);
  switch (kind) {
    case InvokeKind::PropertyGet:
      // A method without arguments may be read like a property, as automation allows.
      if (m->get) return m->get(c);
      if (m->call) return m->call(c, args);
      break;
    case InvokeKind::PropertyPut:
      if (m->put) {
        m->put(c, Arg(args, args.empty() ? 0 : args.size() - 1));
        return Empty{};
      }
      break;
    case InvokeKind::Method:
      if (m->call) return m->call(c, args);
      if (m->get && args.empty()) return m->get(c);
      break;
  }
  Raise(err::kNoSuchMember);
}

}  // namespace

Variant PadControl::InvokeByName(StringView name, InvokeKind kind, std::vector<Variant>& args) {
  return Invoke(ByName(name), *this, kind, args);
}

Variant PadControl::InvokeById(DispId id, InvokeKind kind, std::vector<Variant>& args) {
  if (IsUnnamed(id)) {
    switch (kind) {
      case InvokeKind::PropertyGet:
        return args.empty() ? GetUnnamed(id) : CallUnnamed(id, args);
      case InvokeKind::PropertyPut:
        PutUnnamed(id, Arg(args, args.size() - 1));
        return Empty{};
      case InvokeKind::Method:
        return CallUnnamed(id, args);
    }
  }
  return Invoke(ById(id), *this, kind, args);
}

}  // namespace plumeta
