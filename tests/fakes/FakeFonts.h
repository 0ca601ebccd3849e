#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Fonts.h"

namespace plumeta::fakes {

// Fonts of blocks: every character but a blank is a solid block, the width of
// a character is `char_width` per 10 pixels of height (LCD texts: of the line
// height; captions: of the pixel size, with lines of that height). Records the
// texts asked for.
class FakeFonts : public Fonts {
 public:
  std::int32_t char_width = 6;
  std::vector<String> asked;

  std::int32_t LcdTextWidth(StringView, std::int32_t line_height, StringView text) override {
    asked.emplace_back(text);
    return Advance(line_height) * static_cast<std::int32_t>(text.size());
  }
  TextPicture LcdText(StringView face, std::int32_t line_height, StringView text) override {
    TextPicture out = Blocks({String(text)}, line_height);
    out.width = std::min(out.width, LcdTextWidth(face, line_height, text));
    return out;
  }
  TextPicture Caption(StringView text, std::int32_t pixel_size, bool) override {
    asked.emplace_back(text);
    std::vector<String> lines(1);
    for (char16_t c : text) {
      if (c == u'\n') {
        lines.emplace_back();
      } else {
        lines.back() += c;
      }
    }
    return Blocks(lines, pixel_size);
  }

 private:
  std::int32_t Advance(std::int32_t height) const { return std::max(1, height * char_width / 10); }
  TextPicture Blocks(const std::vector<String>& lines, std::int32_t height) {
    TextPicture out;
    const std::int32_t advance = Advance(height);
    for (const String& line : lines)
      out.width = std::max(out.width, advance * static_cast<std::int32_t>(line.size()));
    out.height = height * static_cast<std::int32_t>(lines.size());
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    for (std::size_t l = 0; l < lines.size(); ++l) {
      for (std::size_t c = 0; c < lines[l].size(); ++c) {
        if (lines[l][c] == u' ') continue;
        for (std::int32_t y = 1; y < height - 1; ++y) {
          for (std::int32_t x = 1; x < advance - 1; ++x) {
            const std::size_t row = l * static_cast<std::size_t>(height) + static_cast<std::size_t>(y);
            out.coverage[row * static_cast<std::size_t>(out.width) + c * static_cast<std::size_t>(advance) +
                         static_cast<std::size_t>(x)] = 255;
          }
        }
      }
    }
    return out;
  }
};

}  // namespace plumeta::fakes
