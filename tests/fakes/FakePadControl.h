#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "platform/PadControl.h"

namespace plumeta::fakes {

// A pad control that records every call in order and answers from what the
// test sets. Calls are recorded as readable texts:
//   method calls   LCDSetFont(12,0,0,0,0,0,"Arial")
//   property puts  TabletState=1
//   property gets  TabletState?      (only in AllCalls())
// Unnamed dispatch ids appear as #109(1), #25=True and #3?.
//
// Beside recording, the fake keeps what the pad contract (PadControlContract
// in the pad tests) asks of every control: the tablet opens only while a pad
// is attached and connected, ClearTablet empties the pen data, and the LCD's
// display and background memories follow the rectangle writes and refreshes
// (a text write sets the block that GetLCDStringSize gives the text).
class FakePadControl : public PadControl {
 public:
  // --- What the pad answers (set by the test).
  std::int32_t lcd_width = 320;
  std::int32_t lcd_height = 240;
  bool attached = true;              // TabletState=1 opens only while attached and connected
  bool connected = true;             // IsPadConnected
  std::int32_t points = 0;           // numberOfTabletPoints
  std::int32_t char_width = 8;       // GetLCDStringSize: width per character
  std::int32_t height_per_font = 1;  // GetLCDStringSize: height = font height * this
  String version = u"4.4.0.7";
  std::set<std::int32_t> touched_hot_spots;  // KeyPadQueryHotSpot answers 1 for these
  std::map<DispId, Variant> unnamed;         // values of the unnamed properties
  bool write_image_result = true;
  String short_key = u"SHORTKEY";
  bool export_result = true;  // what ExportSigFile answers
  // When not negative: loading pen data (SigString= with a text, ImportSigFile)
  // leaves this many points; otherwise loading leaves the count alone.
  std::int32_t load_points = -1;

  // Makes the member fail with the error number (by name as recorded, e.g.
  // "LCDSetFont", "TabletState", or "#109"); number 0 makes it succeed again.
  void Fail(const std::string& member, std::int32_t number) {
    if (number == 0)
      failures_.erase(member);
    else
      failures_[member] = number;
  }

  // The recorded calls without property gets.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& c : all_) {
      if (c.empty() || c.back() != '?') out.push_back(c);
    }
    return out;
  }
  // Every recorded call, property gets included.
  const std::vector<std::string>& AllCalls() const { return all_; }
  void ClearCalls() { all_.clear(); }
  // Told of every call as it is recorded (property gets included), when set.
  std::function<void(const std::string&)> on_call;

  // Raises the pen events as the pad would.
  void RaisePenDown() {
    if (PenDown) PenDown();
  }
  void RaisePenUp() {
    if (PenUp) PenUp();
  }

  // The current value of a property as the fake holds it.
  std::int32_t Int(const std::string& name) const {
    auto i = ints_.find(name);
    return i == ints_.end() ? 0 : i->second;
  }
  String Str(const std::string& name) const {
    auto i = strs_.find(name);
    return i == strs_.end() ? String() : i->second;
  }
  std::int32_t font_height = 0;
  String font_face;

  // Whether a pixel of the display (or of background memory) is set.
  bool DisplayPixel(std::int32_t x, std::int32_t y) const { return LcdAt(display_, x, y); }
  bool BackgroundPixel(std::int32_t x, std::int32_t y) const { return LcdAt(background_, x, y); }

  std::int32_t TabletLogicalXSize() override { return GetInt("TabletLogicalXSize"); }
  void SetTabletLogicalXSize(std::int32_t v) override { PutInt("TabletLogicalXSize", v); }
  std::int32_t TabletLogicalYSize() override { return GetInt("TabletLogicalYSize"); }
  void SetTabletLogicalYSize(std::int32_t v) override { PutInt("TabletLogicalYSize", v); }
  std::int32_t TabletXStart() override { return GetInt("TabletXStart"); }
  void SetTabletXStart(std::int32_t v) override { PutInt("TabletXStart", v); }
  std::int32_t TabletYStart() override { return GetInt("TabletYStart"); }
  void SetTabletYStart(std::int32_t v) override { PutInt("TabletYStart", v); }
  std::int32_t TabletXStop() override { return GetInt("TabletXStop"); }
  void SetTabletXStop(std::int32_t v) override { PutInt("TabletXStop", v); }
  std::int32_t TabletYStop() override { return GetInt("TabletYStop"); }
  void SetTabletYStop(std::int32_t v) override { PutInt("TabletYStop", v); }
  std::int32_t TabletFilterPoints() override { return GetInt("TabletFilterPoints"); }
  void SetTabletFilterPoints(std::int32_t v) override { PutInt("TabletFilterPoints", v); }
  std::int32_t TabletTimingAdvance() override { return GetInt("TabletTimingAdvance"); }
  void SetTabletTimingAdvance(std::int32_t v) override { PutInt("TabletTimingAdvance", v); }
  std::int32_t TabletBaudRate() override { return GetInt("TabletBaudRate"); }
  void SetTabletBaudRate(std::int32_t v) override { PutInt("TabletBaudRate", v); }
  std::int32_t TabletComPort() override { return GetInt("TabletComPort"); }
  void SetTabletComPort(std::int32_t v) override { PutInt("TabletComPort", v); }
  std::int32_t TabletType() override { return GetInt("TabletType"); }
  void SetTabletType(std::int32_t v) override { PutInt("TabletType", v); }
  std::int32_t EncryptionMode() override { return GetInt("EncryptionMode"); }
  void SetEncryptionMode(std::int32_t v) override { PutInt("EncryptionMode", v); }
  std::int32_t SigCompressionMode() override { return GetInt("SigCompressionMode"); }
  void SetSigCompressionMode(std::int32_t v) override { PutInt("SigCompressionMode", v); }
  std::int32_t LcdInkMode() override { return GetInt("LcdInkMode"); }
  void SetLcdInkMode(std::int32_t v) override { PutInt("LcdInkMode", v); }
  std::int32_t JustifyMode() override { return GetInt("JustifyMode"); }
  void SetJustifyMode(std::int32_t v) override { PutInt("JustifyMode", v); }
  std::int32_t JustifyX() override { return GetInt("JustifyX"); }
  void SetJustifyX(std::int32_t v) override { PutInt("JustifyX", v); }
  std::int32_t JustifyY() override { return GetInt("JustifyY"); }
  void SetJustifyY(std::int32_t v) override { PutInt("JustifyY", v); }
  std::int32_t ImageFileFormat() override { return GetInt("ImageFileFormat"); }
  void SetImageFileFormat(std::int32_t v) override { PutInt("ImageFileFormat", v); }
  std::int32_t ImageXSize() override { return GetInt("ImageXSize"); }
  void SetImageXSize(std::int32_t v) override { PutInt("ImageXSize", v); }
  std::int32_t ImageYSize() override { return GetInt("ImageYSize"); }
  void SetImageYSize(std::int32_t v) override { PutInt("ImageYSize", v); }
  std::int32_t ImagePenWidth() override { return GetInt("ImagePenWidth"); }
  void SetImagePenWidth(std::int32_t v) override { PutInt("ImagePenWidth", v); }
  String SigString() override { return GetStr("SigString"); }
  void SetSigString(const String& v) override {
    PutStr("SigString", v);
    if (load_points >= 0) points = v.empty() ? 0 : load_points;
  }
  String KeyString() override { return GetStr("KeyString"); }
  void SetKeyString(const String& v) override { PutStr("KeyString", v); }
  String timeStamp() override { return GetStr("timeStamp"); }
  void SettimeStamp(const String& v) override { PutStr("timeStamp", v); }
  String AnnotationText() override { return GetStr("AnnotationText"); }
  void SetAnnotationText(const String& v) override { PutStr("AnnotationText", v); }
  bool ImageTimeStamp() override { return GetInt("ImageTimeStamp") != 0; }
  void SetImageTimeStamp(bool v) override { PutBool("ImageTimeStamp", v); }
  bool Visible() override { return GetInt("Visible") != 0; }
  void SetVisible(bool v) override { PutBool("Visible", v); }
  double TabletParity() override { return GetInt("TabletParity"); }
  void SetTabletParity(double v) override {
    Record("TabletParity=" + Num(v));
    ints_["TabletParity"] = static_cast<std::int32_t>(v);
  }
  std::int32_t TabletState() override { return GetInt("TabletState"); }
  void SetTabletState(std::int32_t v) override {
    Record("TabletState=" + std::to_string(v));
    ints_["TabletState"] = (v == 1 && attached && connected) ? 1 : 0;
  }
  bool IsPadConnected() override {
    Record("IsPadConnected?");
    return connected;
  }
  String PadVersionText() override {
    Record("PadVersionText?");
    return version;
  }
  std::int32_t numberOfTabletPoints() override {
    Record("numberOfTabletPoints?");
    return points;
  }
  std::int32_t LcdSize() override {
    Record("LcdSize?");
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(lcd_height) << 16) |
                                     (static_cast<std::uint32_t>(lcd_width) & 0xFFFFu));
  }
  std::int32_t BitMapBufferSize() override {
    Record("BitMapBufferSize?");
    return 0;
  }
  String SigGetShortKey() override {
    Record("SigGetShortKey?");
    return short_key;
  }
  void ClearTablet() override {
    Record("ClearTablet()");
    points = 0;
    strs_.erase("SigString");
  }
  void SetKey(const String& t) override { Record("SetKey(" + Q(t) + ")"); }
  bool ImportSigFile(const String& p) override {
    Record("ImportSigFile(" + Q(p) + ")");
    if (load_points >= 0) points = load_points;
    return true;
  }
  bool ExportSigFile(const String& p) override {
    Record("ExportSigFile(" + Q(p) + ")");
    return export_result;
  }
  void SetSigningArea(std::int32_t k, std::int32_t x, std::int32_t y, std::int32_t w,
                      std::int32_t h) override {
    Record("SetSigningArea(" + List({k, x, y, w, h}) + ")");
  }
  void SetLcdInkArea(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    Record("SetLcdInkArea(" + List({x, y, w, h}) + ")");
  }
  void SetPenEventMask(std::int32_t m) override { Record("SetPenEventMask(" + std::to_string(m) + ")"); }
  void SetLcdGeometry(const std::vector<std::int32_t>& v) override {
    Record("SetLcdGeometry(" + List(v) + ")");
  }
  void SetLcdCompression(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) override {
    Record("SetLcdCompression(" + List({a, b, c, d}) + ")");
  }
  void SetLcdRetryCount(std::int32_t n) override { Record("SetLcdRetryCount(" + std::to_string(n) + ")"); }
  void LCDSetFont(std::int32_t h, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                  std::int32_t e, const String& face) override {
    Record("LCDSetFont(" + List({h, a, b, c, d, e}) + "," + Q(face) + ")");
    font_height = h;
    font_face = face;
  }
  void LCDWriteFile(std::int32_t dest, std::int32_t mode, std::int32_t x, std::int32_t y, std::int32_t w,
                    std::int32_t h, std::int32_t z, const String& file) override {
    Record("LCDWriteFile(" + List({dest, mode, x, y, w, h, z}) + "," + Q(file) + ")");
    if (file.empty()) Fill(dest == 0 ? display_ : background_, x, y, w, h, mode == 0 ? kClear : kFlip);
  }
  void LcdWriteText(std::int32_t dest, std::int32_t mode, std::int32_t x, std::int32_t y, std::int32_t w,
                    std::int32_t h, std::int32_t z, const String& text) override {
    Record("#103(" + List({dest, mode, x, y, w, h, z}) + "," + Q(text) + ")");
    Fill(dest == 0 ? display_ : background_, x, y, char_width * static_cast<std::int32_t>(text.size()),
         font_height * height_per_font, kSet);
  }
  void LcdRefresh(std::int32_t mode, std::int32_t x, std::int32_t y, std::int32_t w,
                  std::int32_t h) override {
    Record("#105(" + List({mode, x, y, w, h}) + ")");
    Fill(display_, x, y, w, h, mode == 0 ? kClear : mode == 1 ? kFlip : kCopy);
  }
  void ClearLCD() override {
    Record("ClearLCD()");
    display_.clear();
    background_.clear();
  }
  std::int32_t GetLCDStringSize(const String& text) override {
    Record("GetLCDStringSize(" + Q(text) + ")");
    const auto width = static_cast<std::uint32_t>(char_width * static_cast<std::int32_t>(text.size()));
    const auto height = static_cast<std::uint32_t>(font_height * height_per_font);
    return static_cast<std::int32_t>(((height & 0xFFFFu) << 16) | (width & 0xFFFFu));
  }
  void KeyPadAddHotSpot(std::int32_t id, std::int32_t k, std::int32_t x, std::int32_t y, std::int32_t w,
                        std::int32_t h) override {
    Record("KeyPadAddHotSpot(" + List({id, k, x, y, w, h}) + ")");
  }
  std::int32_t KeyPadQueryHotSpot(std::int32_t id) override {
    Record("KeyPadQueryHotSpot(" + std::to_string(id) + ")");
    return touched_hot_spots.count(id) ? 1 : 0;
  }
  void KeyPadClearHotSpotList() override { Record("KeyPadClearHotSpotList()"); }
  void InitScrivex() override { Record("InitScrivex()"); }
  bool WriteImageFile(const String& p) override {
    Record("WriteImageFile(" + Q(p) + ")");
    return write_image_result;
  }
  void SetAntiAliasParameters(std::int32_t a, std::int32_t b, std::int32_t c) override {
    Record("SetAntiAliasParameters(" + List({a, b, c}) + ")");
  }
  void BitMapBufferWrite() override { Record("BitMapBufferWrite()"); }
  void BitMapBufferClose() override { Record("BitMapBufferClose()"); }
  ByteArray GetBitmapBufferBytes() override {
    Record("GetBitmapBufferBytes()");
    return ByteArray(std::vector<std::uint8_t>{'B', 'M'});
  }
  Variant GetUnnamed(DispId id) override {
    Record("#" + std::to_string(id) + "?");
    auto v = unnamed.find(id);
    return v == unnamed.end() ? Variant(std::int32_t{0}) : v->second;
  }
  void PutUnnamed(DispId id, const Variant& value) override {
    Record("#" + std::to_string(id) + "=" + Text(value));
    unnamed[id] = value;
  }
  Variant CallUnnamed(DispId id, std::vector<Variant>& args) override {
    std::string s = "#" + std::to_string(id) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + Text(args[i]);
    Record(s + ")");
    return Empty{};
  }

 private:
  static std::string Num(double v) {
    std::string s = ToUtf8(CStr(Variant(v)));
    return s;
  }
  static std::string Q(const String& s) { return "\"" + ToUtf8(s) + "\""; }
  static std::string Text(const Variant& v) {
    if (const auto* s = std::get_if<String>(&v)) return Q(*s);
    if (std::holds_alternative<Empty>(v)) return "Empty";
    return ToUtf8(CStr(v));
  }
  static std::string List(const std::vector<std::int32_t>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
  }
  // Records a call, then raises the member's error when the test asked for one.
  void Record(const std::string& call) {
    all_.push_back(call);
    if (on_call) on_call(call);
    std::string member = call.substr(0, call.find_first_of("(=?"));
    auto f = failures_.find(member);
    if (f != failures_.end()) Raise(f->second);
  }
  std::int32_t GetInt(const std::string& n) {
    Record(n + "?");
    return Int(n);
  }
  void PutInt(const std::string& n, std::int32_t v) {
    Record(n + "=" + std::to_string(v));
    ints_[n] = v;
  }
  void PutBool(const std::string& n, bool v) {
    Record(n + "=" + (v ? "True" : "False"));
    ints_[n] = v ? 1 : 0;
  }
  String GetStr(const std::string& n) {
    Record(n + "?");
    return Str(n);
  }
  void PutStr(const std::string& n, const String& v) {
    Record(n + "=" + Q(v));
    strs_[n] = v;
  }

  enum LcdChange { kClear, kSet, kFlip, kCopy };
  bool LcdAt(const std::vector<bool>& plane, std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= lcd_width || y >= lcd_height) return false;
    const auto i =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(lcd_width) + static_cast<std::size_t>(x);
    return i < plane.size() && plane[i];
  }
  // Changes the pixels of a rectangle, clipped to the LCD.
  void Fill(std::vector<bool>& plane, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
            LcdChange change) {
    const std::size_t size = static_cast<std::size_t>(std::max(lcd_width, 0)) * std::max(lcd_height, 0);
    display_.resize(size);
    background_.resize(size);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + w, lcd_width);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + h, lcd_height);
    for (std::int64_t py = std::max(y, 0); py < y1; ++py) {
      for (std::int64_t px = std::max(x, 0); px < x1; ++px) {
        const auto i = static_cast<std::size_t>(py * lcd_width + px);
        plane[i] = change == kClear  ? false
                   : change == kSet  ? true
                   : change == kFlip ? !plane[i]
                                     : background_[i];
      }
    }
  }

  std::vector<bool> display_, background_;
  std::vector<std::string> all_;
  std::map<std::string, std::int32_t> failures_;
  std::map<std::string, std::int32_t> ints_;
  std::map<std::string, String> strs_;
};

}  // namespace plumeta::fakes
