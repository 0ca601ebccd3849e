// Our pad control: the LCD (its two memories, texts in the LCD font) and the hot spots.
#include <algorithm>

#include "pad/ScrivexControl.h"

namespace plumeta::pad {
namespace {

// Each half is clamped to 0..0xFFFF and the high half goes in the upper 16 bits. For example, low
// 200 and high 24 give 24 << 16 | 200 = 1573064, and a negative half becomes 0.
std::int32_t Packed(std::int32_t low, std::int32_t high) {
  const auto lo = static_cast<std::uint32_t>(std::clamp(low, 0, 0xFFFF));
  const auto hi = static_cast<std::uint32_t>(std::clamp(high, 0, 0xFFFF));
  return static_cast<std::int32_t>((hi << 16) | lo);
}

// The LCD's line height for a font height.
std::int32_t LineHeight(std::int32_t font_height) {
  return std::clamp(font_height, Fonts::kMinLcdLine, Fonts::kMaxLcdLine);
}

// A text picture as the LCD's 1-bit picture.
LcdBitmap ToLcdBitmap(const TextPicture& text) {
  LcdBitmap out;
  out.width = text.width;
  out.height = text.height;
  out.pixels.resize(text.coverage.size());
  // Coverage of 128 or more sets a pixel and anything fainter is dropped. The output keeps the
  // picture's size and pixel order.
  for (std::size_t i = 0; i < text.coverage.size(); ++i) out.pixels[i] = text.coverage[i] >= 128 ? 1 : 0;
  return out;
}

}  // namespace

// Returns null unless a device exists, is connected and its model has an LCD. The LCD writes and
// hot-spot calls return quietly through this check instead of raising.
VirtualPadDevice* ScrivexControl::ReachableLcd() const {
  if (!device_ || !device_->Connected() || !device_->Model().HasLcd()) return nullptr;
  return device_.get();
}

// Tests Attached, not the LCD reachability check, so an attached model reports its packed size
// even while the LCD cannot be drawn on.
std::int32_t ScrivexControl::LcdSize() {
  if (!device_ || !device_->Attached()) return 0;
  return device_->Model().PackedLcdSize();
}

void ScrivexControl::SetLcdGeometry(const std::vector<std::int32_t>& v) {
  // The geometry is stored even when it does not move the LCD, so reading it back gives what was
  // set.
  geometry_ = v;
  // type, width, height, x start, y start, x stop, y stop: a geometry of this
  // LCD's size moves it on the tablet; any other is kept and has no effect.
  if (device_ && v.size() == 7 && device_->Model().HasLcd() && v[1] == device_->Model().lcd_width &&
      v[2] == device_->Model().lcd_height) {
    device_->SetLcdPosition(v[3], v[4], v[5], v[6]);
  }
}

void ScrivexControl::SetLcdCompression(std::int32_t mode, std::int32_t z_mode, std::int32_t fast,
                                       std::int32_t slow) {
  // The four compression values are only recorded here.
  lcd_compression_ = {mode, z_mode, fast, slow};
}

void ScrivexControl::LCDSetFont(std::int32_t height, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t, const String& face) {
  // Only the height and face are kept; text writes and GetLCDStringSize later turn the height into
  // a line height through LineHeight.
  font_height_ = height;
  font_face_ = face;
}

void ScrivexControl::LCDWriteFile(std::int32_t dest, std::int32_t mode, std::int32_t x, std::int32_t y,
                                  std::int32_t w, std::int32_t h, std::int32_t, const String& file) {
  // Arguments are checked before the device, so bad values are reported even when no LCD is
  // reachable.
  if (dest != 0 && dest != 1) Invalid(u"LCDWriteFile takes destination 0 (display) or 1 (background)");
  if (mode != 0 && mode != 1) Invalid(u"LCDWriteFile takes mode 0 (clear) or 1 (complement)");
  if (!file.empty()) Invalid(u"LCDWriteFile draws no files; the file name must be empty");
  VirtualPadDevice* device = ReachableLcd();
  if (device == nullptr) return;
  // Destination 0 is the visible memory. Destination 1 is the background memory that refresh modes
  // 2 and 3 copy from.
  const auto plane = dest == 0 ? LcdMemory::Plane::kDisplay : LcdMemory::Plane::kBackground;
  if (mode == 0) {
    device->Lcd().Clear(plane, Rect{x, y, w, h});
  } else {
    device->Lcd().Complement(plane, Rect{x, y, w, h});
  }
  // The device is signalled after each change to its LCD memory.
  device->LcdChanged();
}

void ScrivexControl::LcdWriteText(std::int32_t dest, std::int32_t mode, std::int32_t x, std::int32_t y,
                                  std::int32_t w, std::int32_t h, std::int32_t, const String& text) {
  if (dest != 0 && dest != 1) Invalid(u"the text write takes destination 0 (display) or 1 (background)");
  if (mode < 0 || mode > 3) Invalid(u"the text write takes modes 0 to 3");
  VirtualPadDevice* device = ReachableLcd();
  if (device == nullptr) return;
  const auto plane = dest == 0 ? LcdMemory::Plane::kDisplay : LcdMemory::Plane::kBackground;
  auto& lcd = device->Lcd();
  // A width and height of 0 mean "as far as the text reaches"; otherwise the rectangle clips.
  const Rect clip = (w <= 0 && h <= 0) ? lcd.Bounds() : Rect{x, y, w, h};
  // Without a font service nothing is drawn, but LcdChanged is still signalled.
  if (seams_.fonts)
    lcd.Draw(plane, x, y, ToLcdBitmap(seams_.fonts->LcdText(font_face_, LineHeight(font_height_), text)),
             clip);
  device->LcdChanged();
}

void ScrivexControl::LcdRefresh(std::int32_t mode, std::int32_t x, std::int32_t y, std::int32_t w,
                                std::int32_t h) {
  if (mode < 0 || mode > 3) Invalid(u"the refresh takes modes 0 to 3");
  VirtualPadDevice* device = ReachableLcd();
  if (device == nullptr) return;
  auto& lcd = device->Lcd();
  const Rect r{x, y, w, h};
  switch (mode) {
    case 0:
      lcd.Clear(LcdMemory::Plane::kDisplay, r);
      break;
    case 1:
      lcd.Complement(LcdMemory::Plane::kDisplay, r);
      break;
    default:  // 2 restores and 3 copies: both show what background memory holds there
      lcd.CopyBackgroundToDisplay(r);
      break;
  }
  device->LcdChanged();
}

void ScrivexControl::ClearLCD() {
  VirtualPadDevice* device = ReachableLcd();
  if (device == nullptr) return;
  device->Lcd().ClearAll();
  device->LcdChanged();
}

// The width is measured at the clamped line height, and that same line height becomes the high
// half. Without a font service the width half is 0.
std::int32_t ScrivexControl::GetLCDStringSize(const String& text) {
  const std::int32_t line = LineHeight(font_height_);
  return Packed(seams_.fonts ? seams_.fonts->LcdTextWidth(font_face_, line, text) : 0, line);
}

void ScrivexControl::KeyPadAddHotSpot(std::int32_t id, std::int32_t, std::int32_t x, std::int32_t y,
                                      std::int32_t w, std::int32_t h) {
  if (VirtualPadDevice* device = ReachableLcd()) device->Spots().Add(id, Rect{x, y, w, h});
}

std::int32_t ScrivexControl::KeyPadQueryHotSpot(std::int32_t id) {
  VirtualPadDevice* device = ReachableLcd();
  // Returns 1 only when the LCD is reachable and the device reports that spot as touched.
  return device != nullptr && device->HotSpotTouched(id) ? 1 : 0;
}

void ScrivexControl::KeyPadClearHotSpotList() {
  if (VirtualPadDevice* device = ReachableLcd()) device->Spots().Clear();
}

}  // namespace plumeta::pad
