#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fakes/RecordingPadControl.h"

namespace plumeta::fakes {

// A pad control that records every call in order (RecordingPadControl: every
// member of the pad control's table, in the texts described there) and
// answers from what the test sets.
//
// Beside recording, the fake keeps what the pad contract (PadControlContract
// in the pad tests) asks of every control: the tablet opens only while a pad
// is attached and connected, ClearTablet empties the pen data, and the LCD's
// display and background memories follow the rectangle writes and refreshes
// (a text write sets the block that GetLCDStringSize gives the text).
class FakePadControl : public RecordingPadControl {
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
  bool write_image_result = true;
  String short_key = u"SHORTKEY";
  bool export_result = true;  // what ExportSigFile answers
  // When not negative: loading pen data (SigString= with a text, ImportSigFile)
  // leaves this many points; otherwise loading leaves the count alone.
  std::int32_t load_points = -1;

  // Raises the pen events as the pad would.
  void RaisePenDown() {
    if (PenDown) PenDown();
  }
  void RaisePenUp() {
    if (PenUp) PenUp();
  }

  std::int32_t font_height = 0;
  String font_face;

  // Whether a pixel of the display (or of background memory) is set.
  bool DisplayPixel(std::int32_t x, std::int32_t y) const { return LcdAt(display_, x, y); }
  bool BackgroundPixel(std::int32_t x, std::int32_t y) const { return LcdAt(background_, x, y); }

  // --- The members whose answers or effects are the pad's: each records its
  // call as RecordingPadControl does (and fails there when asked), then acts.
  void SetSigString(const String& v) override {
    RecordingPadControl::SetSigString(v);
    if (load_points >= 0) points = v.empty() ? 0 : load_points;
  }
  void SetTabletState(std::int32_t v) override {
    RecordingPadControl::SetTabletState(v);
    Keep("TabletState", (v == 1 && attached && connected) ? 1 : 0);
  }
  bool IsPadConnected() override {
    RecordingPadControl::IsPadConnected();
    return connected;
  }
  String PadVersionText() override {
    RecordingPadControl::PadVersionText();
    return version;
  }
  std::int32_t numberOfTabletPoints() override {
    RecordingPadControl::numberOfTabletPoints();
    return points;
  }
  std::int32_t LcdSize() override {
    RecordingPadControl::LcdSize();
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(lcd_height) << 16) |
                                     (static_cast<std::uint32_t>(lcd_width) & 0xFFFFu));
  }
  String SigGetShortKey() override {
    RecordingPadControl::SigGetShortKey();
    return short_key;
  }
  void ClearTablet() override {
    RecordingPadControl::ClearTablet();
    points = 0;
    Forget("SigString");
  }
  bool ImportSigFile(const String& p) override {
    RecordingPadControl::ImportSigFile(p);
    if (load_points >= 0) points = load_points;
    return true;
  }
  bool ExportSigFile(const String& p) override {
    RecordingPadControl::ExportSigFile(p);
    return export_result;
  }
  void LCDSetFont(std::int32_t h, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                  std::int32_t e, const String& face) override {
    RecordingPadControl::LCDSetFont(h, a, b, c, d, e, face);
    font_height = h;
    font_face = face;
  }
  void LCDWriteFile(std::int32_t dest, std::int32_t mode, std::int32_t x, std::int32_t y, std::int32_t w,
                    std::int32_t h, std::int32_t z, const String& file) override {
    RecordingPadControl::LCDWriteFile(dest, mode, x, y, w, h, z, file);
    if (file.empty()) Fill(dest == 0 ? display_ : background_, x, y, w, h, mode == 0 ? kClear : kFlip);
  }
  void LcdWriteText(std::int32_t dest, std::int32_t mode, std::int32_t x, std::int32_t y, std::int32_t w,
                    std::int32_t h, std::int32_t z, const String& text) override {
    RecordingPadControl::LcdWriteText(dest, mode, x, y, w, h, z, text);
    Fill(dest == 0 ? display_ : background_, x, y, char_width * static_cast<std::int32_t>(text.size()),
         font_height * height_per_font, kSet);
  }
  void LcdRefresh(std::int32_t mode, std::int32_t x, std::int32_t y, std::int32_t w,
                  std::int32_t h) override {
    RecordingPadControl::LcdRefresh(mode, x, y, w, h);
    Fill(display_, x, y, w, h, mode == 0 ? kClear : mode == 1 ? kFlip : kCopy);
  }
  void ClearLCD() override {
    RecordingPadControl::ClearLCD();
    display_.clear();
    background_.clear();
  }
  std::int32_t GetLCDStringSize(const String& text) override {
    RecordingPadControl::GetLCDStringSize(text);
    const auto width = static_cast<std::uint32_t>(char_width * static_cast<std::int32_t>(text.size()));
    const auto height = static_cast<std::uint32_t>(font_height * height_per_font);
    return static_cast<std::int32_t>(((height & 0xFFFFu) << 16) | (width & 0xFFFFu));
  }
  std::int32_t KeyPadQueryHotSpot(std::int32_t id) override {
    RecordingPadControl::KeyPadQueryHotSpot(id);
    return touched_hot_spots.count(id) ? 1 : 0;
  }
  bool WriteImageFile(const String& p) override {
    RecordingPadControl::WriteImageFile(p);
    return write_image_result;
  }
  ByteArray GetBitmapBufferBytes() override {
    RecordingPadControl::GetBitmapBufferBytes();
    return ByteArray(std::vector<std::uint8_t>{'B', 'M'});
  }

 private:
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
};

}  // namespace plumeta::fakes
