#pragma once

#include <QFont>
#include <QFontMetrics>
#include <cstdint>
#include <optional>
#include <string>

#include "automation/Text.h"
#include "pad/LcdMemory.h"

namespace plumeta::pad {

// The LCD font: a face and a pixel height, resolved through the system's font
// configuration ("Arial" and "Courier New" find their metric-compatible
// stand-ins). Texts are measured and drawn without anti-aliasing, one LCD
// pixel per pixel. Needs a QGuiApplication.
class LcdFontRenderer {
 public:
  LcdFontRenderer();

  // Sets the font; the height (below 1 counts as 1, above 512 as 512) is the
  // height of a line of text, ascent and descent together.
  void SetFont(std::int32_t pixel_height, const String& face);

  // The family the face resolved to and the pixel height in use.
  std::string ResolvedFamily() const;
  std::int32_t PixelHeight() const { return height_; }

  // Returns the width and height of a text in LCD pixels.
  std::int32_t TextWidth(const String& text) const;
  std::int32_t TextHeight() const;

  // Returns the text drawn as a 1-bit picture of TextWidth x TextHeight pixels.
  LcdBitmap Render(const String& text) const;

 private:
  QFont font_;
  std::optional<QFontMetrics> metrics_;  // of font_
  std::int32_t height_ = 12;
};

}  // namespace plumeta::pad
