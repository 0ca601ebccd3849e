#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "adapters/qt/pad/LcdFontRenderer.h"
#include "platform/Fonts.h"

namespace plumeta::pad {

// The fonts on Qt (needs a QGuiApplication): LCD texts through LcdFontRenderer, captions in
// "Liberation Sans" drawn by QPainter. The widths of short LCD texts are remembered (a bounded
// number of them), as laying out a long text measures the same lines and words again and again.
class QtFonts : public Fonts {
 public:
  std::int32_t LcdTextWidth(StringView face, std::int32_t line_height, StringView text) override;
  TextPicture LcdText(StringView face, std::int32_t line_height, StringView text) override;
  TextPicture Caption(StringView text, std::int32_t pixel_size, bool smooth) override;

 private:
  // The LCD font of that face and height (the last one asked for is kept).
  const LcdFontRenderer& Lcd(StringView face, std::int32_t line_height);

  struct WidthKey {
    String face;
    std::int32_t line_height = 0;
    String text;
    bool operator==(const WidthKey&) const = default;
  };
  struct WidthKeyHash {
    std::size_t operator()(const WidthKey& key) const;
  };

  std::unique_ptr<LcdFontRenderer> lcd_;
  String lcd_face_;
  std::int32_t lcd_height_ = 0;
  std::unordered_map<WidthKey, std::int32_t, WidthKeyHash> widths_;
};

}  // namespace plumeta::pad
