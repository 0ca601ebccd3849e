#pragma once

#include <cstdint>
#include <vector>

#include "automation/Text.h"

namespace plumeta {

// A text drawn as coverage: one byte a pixel, row by row from the top, 0 where
// the paper shows and 255 where the text covers the pixel wholly.
struct TextPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> coverage;

  std::uint8_t At(std::int32_t x, std::int32_t y) const {
    return coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
  }
};

// The fonts the pad control draws with: texts on the pad's LCD, in whole
// pixels, and the captions of its pictures (a time stamp, an annotation), in
// grey. The platform resolves a face to a font it has ("Arial" and "Courier
// New" to their metric-compatible stand-ins where those are what it has).
class Fonts {
 public:
  virtual ~Fonts() = default;

  // The height of an LCD line is taken within these bounds.
  static constexpr std::int32_t kMinLcdLine = 1;
  static constexpr std::int32_t kMaxLcdLine = 512;

  // Returns the width in pixels of a text on the LCD in the face, at a line
  // height (ascent and descent together, within kMinLcdLine and kMaxLcdLine);
  // an empty face is "Arial". Texts beyond a few thousand characters are cut.
  virtual std::int32_t LcdTextWidth(StringView face, std::int32_t line_height, StringView text) = 0;

  // Returns the text as the LCD shows it: LcdTextWidth (at most 8192) by the
  // line height, each pixel 0 or 255, without anti-aliasing.
  virtual TextPicture LcdText(StringView face, std::int32_t line_height, StringView text) = 0;

  // Returns a caption in the platform's sans-serif face at a pixel size, its
  // lines ("\n" breaks them) one under the other and left-aligned, as large as
  // the text's lines; smoothed (grey edges) when `smooth`, else whole pixels.
  virtual TextPicture Caption(StringView text, std::int32_t pixel_size, bool smooth) = 0;
};

}  // namespace plumeta
