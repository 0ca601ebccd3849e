/*
 * Measures and draws text with GDI into coverage pictures for the pad. LCD text uses one cached
 * font kept selected into the memory context dc_ and is thresholded to whole pixels. Captions use
 * a new font each call and keep 256 levels of coverage. Each picture is drawn black on a white DIB
 * section (Canvas), then read back pixel by pixel. LcdTextWidth calls SelectLcd first, and LcdText
 * relies on that call for lcd_ and lcd_height_. NoteFallback reports each face name once.
 */
#include "adapters/win32/pad/Win32Fonts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "adapters/win32/TopDownBitmap.h"
#include "adapters/win32/WideText.h"
#include "automation/Text.h"

namespace plumeta::pad::win32 {
namespace {

// Texts longer than this are cut before measuring or drawing (far wider than any LCD).
constexpr std::size_t kMaxChars = 4096;
// The widest LCD text drawn, and the largest caption side, in pixels.
constexpr std::int32_t kMaxLcdWidth = 8192;
constexpr int kMaxCaptionSide = 16384;
const char16_t kDefaultFace[] = u"Arial";

std::wstring Cut(StringView text) { return adapters::Wide(text.substr(0, std::min(text.size(), kMaxChars))); }

// A white 32-bit picture selected into its own drawing context, black text drawn on it.
class Canvas {
 public:
  // The pixels are set to 0xFFFFFF, white.
  Canvas(HDC like, int width, int height) : width_(width), height_(height) {
    BITMAPINFO info = adapters::TopDownBitmapInfo(width, height);
    dc_ = ::CreateCompatibleDC(like);
    bitmap_ = ::CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (bitmap_ != nullptr) old_ = ::SelectObject(dc_, bitmap_);
    // Filled only when the DIB section exists; Ok reports that, and callers check it before
    // reading pixels.
    if (bits_ != nullptr)
      std::fill_n(static_cast<std::uint32_t*>(bits_), std::size_t(width) * height, 0xFFFFFFu);
    ::SetBkMode(dc_, TRANSPARENT);
    ::SetTextColor(dc_, RGB(0, 0, 0));
  }
  // The bitmap is selected out before it is deleted, since GDI does not delete an object still
  // selected into a context.
  ~Canvas() {
    if (old_ != nullptr) ::SelectObject(dc_, old_);
    if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  bool Ok() const { return bits_ != nullptr; }
  // Finishes the drawing before the pixels are read.
  void Flush() const { ::GdiFlush(); }
  // How much black covers a pixel, 0 to 255 (the darkest channel).
  std::uint8_t Coverage(int x, int y) const {
    // For example, a pixel 0x404040 has darkest channel 0x40 and coverage 191.
    const std::uint32_t p = static_cast<const std::uint32_t*>(bits_)[std::size_t(y) * width_ + x];
    const std::uint32_t darkest = std::min({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF});
    return static_cast<std::uint8_t>(255 - darkest);
  }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

}  // namespace

// A context compatible with the screen, used to select fonts for measuring and for their metrics.
Win32Fonts::Win32Fonts(std::ostream* notes) : notes_(notes), dc_(::CreateCompatibleDC(nullptr)) {}

Win32Fonts::~Win32Fonts() {
  // The stock font goes back in so lcd_ is no longer selected when it is deleted.
  if (dc_ != nullptr) ::SelectObject(dc_, ::GetStockObject(SYSTEM_FONT));
  if (dc_ != nullptr) ::DeleteDC(dc_);
  if (lcd_ != nullptr) ::DeleteObject(lcd_);
}

// Positive heights ask for a cell height and negative ones for a character height; the face name
// is cut to fit lfFaceName, whose zeroed last element ends it.
HFONT Win32Fonts::Make(StringView face, int height, BYTE quality) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_TT_PRECIS;
  font.lfQuality = quality;
  const std::wstring name = adapters::Wide(face);
  name.copy(font.lfFaceName, std::size(font.lfFaceName) - 1);
  return ::CreateFontIndirectW(&font);
}

String Win32Fonts::ResolvedFace(StringView face) {
  // GetTextFaceW reports the face GDI actually mapped the request to.
  HFONT font = Make(face, -12, NONANTIALIASED_QUALITY);
  HGDIOBJ old = ::SelectObject(dc_, font);
  wchar_t got[LF_FACESIZE] = {};
  ::GetTextFaceW(dc_, LF_FACESIZE, got);
  ::SelectObject(dc_, old);
  ::DeleteObject(font);
  return adapters::FromWide(got);
}

void Win32Fonts::NoteFallback(StringView face) {
  // Faces are remembered by their exact spelling, so each spelling is resolved once.
  if (noted_.count(String(face)) != 0) return;
  noted_.insert(String(face));
  const String got = ResolvedFace(face);
  // A face is marked noted even when nothing is written.
  if (notes_ == nullptr || EqualsIgnoreCase(got, face)) return;
  *notes_ << "Scrivex: the font " << ToUtf8(face) << " is missing; " << ToUtf8(got) << " stands in\n";
  notes_->flush();
}

void Win32Fonts::SelectLcd(StringView face_asked, std::int32_t line_height) {
  const StringView face = face_asked.empty() ? StringView(kDefaultFace) : face_asked;
  line_height = std::clamp(line_height, kMinLcdLine, kMaxLcdLine);
  // The same face and height as last time keep the font already selected.
  if (lcd_ != nullptr && lcd_face_ == face && lcd_height_ == line_height) return;
  NoteFallback(face);
  // An LCD font's height is its whole line, ascent and descent: the largest
  // cell height whose line fits, so that lines one height apart never overlap.
  HGDIOBJ stock = ::GetStockObject(SYSTEM_FONT);
  HFONT font = nullptr;
  // Cell heights are tried from line_height downwards until the font's whole height fits. If a
  // cell of 16 gives tmHeight 18, cell 15 is tried next. If none fits, the font of cell 1 stays.
  // The stock font is selected before each previous candidate is deleted.
  for (int cell = line_height; cell >= 1; --cell) {
    ::SelectObject(dc_, stock);
    if (font != nullptr) ::DeleteObject(font);
    font = Make(face, cell, NONANTIALIASED_QUALITY);
    ::SelectObject(dc_, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc_, &metrics);
    if (metrics.tmHeight <= line_height) break;
  }
  // The old font is no longer selected here, so deleting it is allowed.
  if (lcd_ != nullptr) ::DeleteObject(lcd_);
  lcd_ = font;
  lcd_face_ = String(face);
  lcd_height_ = line_height;
}

std::int32_t Win32Fonts::LcdTextWidth(StringView face, std::int32_t line_height, StringView text) {
  SelectLcd(face, line_height);
  const std::wstring wide = Cut(text);
  SIZE size{};
  // Empty text, or a failed measurement, is 0 wide.
  if (wide.empty() || !::GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size))
    return 0;
  return std::max<std::int32_t>(size.cx, 0);
}

TextPicture Win32Fonts::LcdText(StringView face, std::int32_t line_height, StringView text) {
  TextPicture out;
  // The picture is the whole line high and at most kMaxLcdWidth wide.
  out.width = std::min(LcdTextWidth(face, line_height, text), kMaxLcdWidth);
  out.height = lcd_height_;
  out.coverage.assign(std::size_t(out.width) * std::size_t(out.height), 0);
  if (out.width == 0) return out;
  Canvas canvas(dc_, out.width, out.height);
  if (!canvas.Ok()) return out;
  HGDIOBJ old = ::SelectObject(canvas.Dc(), lcd_);
  const std::wstring wide = Cut(text);
  ::TextOutW(canvas.Dc(), 0, 0, wide.c_str(), static_cast<int>(wide.size()));
  ::SelectObject(canvas.Dc(), old);
  canvas.Flush();
  // A pixel is on when at least half covered: 200 becomes 255 and 100 becomes 0.
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.coverage[std::size_t(y) * std::size_t(out.width) + x] = canvas.Coverage(x, y) >= 128 ? 255 : 0;
  return out;
}

TextPicture Win32Fonts::Caption(StringView text, std::int32_t pixel_size, bool smooth) {
  TextPicture out;
  NoteFallback(kDefaultFace);
  // The minus sign asks for a character height of pixel_size, kept between 1 and 1024.
  HFONT font = Make(kDefaultFace, -std::clamp(pixel_size, 1, 1024),
                    smooth ? ANTIALIASED_QUALITY : NONANTIALIASED_QUALITY);
  HGDIOBJ old = ::SelectObject(dc_, font);
  const std::wstring wide = adapters::Wide(text);
  // Without DT_WORDBREAK, lines break only at the text's own line breaks, and DT_CALCRECT sets the
  // box to the text's extent.
  RECT box{0, 0, kMaxCaptionSide, kMaxCaptionSide};
  const UINT format = DT_LEFT | DT_TOP | DT_NOPREFIX | DT_EXPANDTABS;
  if (!wide.empty())
    ::DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &box, format | DT_CALCRECT);
  ::SelectObject(dc_, old);
  // Empty text gives a 0 by 0 picture with no coverage.
  out.width = wide.empty() ? 0 : std::clamp<int>(box.right, 0, kMaxCaptionSide);
  out.height = wide.empty() ? 0 : std::clamp<int>(box.bottom, 0, kMaxCaptionSide);
  out.coverage.assign(std::size_t(out.width) * std::size_t(out.height), 0);
  if (out.width > 0 && out.height > 0) {
    Canvas canvas(dc_, out.width, out.height);
    if (canvas.Ok()) {
      // The font was selected out of dc_ above before it goes into the canvas.
      HGDIOBJ previous = ::SelectObject(canvas.Dc(), font);
      RECT all{0, 0, out.width, out.height};
      ::DrawTextW(canvas.Dc(), wide.c_str(), static_cast<int>(wide.size()), &all, format);
      ::SelectObject(canvas.Dc(), previous);
      canvas.Flush();
      // Coverage is kept whole, so smoothed text has grey edges.
      for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
          out.coverage[std::size_t(y) * std::size_t(out.width) + x] = canvas.Coverage(x, y);
    }
  }
  ::DeleteObject(font);
  return out;
}

}  // namespace plumeta::pad::win32
