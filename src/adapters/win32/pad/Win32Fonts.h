#pragma once

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <set>

#include "platform/Fonts.h"

namespace plumeta::pad::win32 {

// The fonts on GDI: LCD texts in whole pixels (no anti-aliasing) in the face
// the program names ("Arial" when it names none), captions in "Arial", grey at
// the edges when smoothed. A face that Windows does not have is drawn in the
// face it substitutes, and the first use of each such face leaves one line in
// the notes ("Scrivex: the font Arial is missing; Liberation Sans stands in").
// Used on one thread.
class Win32Fonts : public Fonts {
 public:
  // `notes` takes the fallback lines (none when null).
  explicit Win32Fonts(std::ostream* notes);
  ~Win32Fonts() override;
  Win32Fonts(const Win32Fonts&) = delete;
  Win32Fonts& operator=(const Win32Fonts&) = delete;

  std::int32_t LcdTextWidth(StringView face, std::int32_t line_height, StringView text) override;
  TextPicture LcdText(StringView face, std::int32_t line_height, StringView text) override;
  TextPicture Caption(StringView text, std::int32_t pixel_size, bool smooth) override;

  // The face GDI draws a face in (the face itself where Windows has it).
  String ResolvedFace(StringView face);

 private:
  // Selects the LCD font of that face and line height into the drawing context (the last one is kept).
  void SelectLcd(StringView face, std::int32_t line_height);
  // Selects a font of `face` at a cell height (> 0) or character height (< 0) and quality.
  HFONT Make(StringView face, int height, BYTE quality);
  // Notes a face that Windows substitutes, once per face.
  void NoteFallback(StringView face);

  std::ostream* notes_;
  HDC dc_ = nullptr;
  HFONT lcd_ = nullptr;
  String lcd_face_;
  std::int32_t lcd_height_ = 0;
  std::set<String> noted_;
};

}  // namespace plumeta::pad::win32
