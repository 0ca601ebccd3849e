/*
 * Turns text into coverage pictures for the pad. LCD text goes through one LcdFontRenderer, which
 * is rebuilt only when the face or line height changes, and comes out as coverage of 0 or 255.
 * Captions are laid out and drawn by Qt, and the alpha of the drawn text becomes their coverage.
 * LcdTextWidth keeps a bounded map of the widths of short texts, keyed by face, height and text,
 * and empties the whole map when it is full.
 */
#include "adapters/qt/pad/QtFonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "adapters/qt/QtText.h"

namespace plumeta::pad {
namespace {

// The largest caption drawn, a side in pixels (far larger than any image).
constexpr int kMaxCaptionSide = 16384;

// The LCD widths remembered: texts up to this many characters (an LCD line and then some), and
// up to this many of them (about 2 MB at most); when they are all in use, they are forgotten.
constexpr std::size_t kWidthTextLimit = 256;
constexpr std::size_t kWidthsKept = 4096;

}  // namespace

// The one renderer is reused while the face and height match the last request; alternating between
// two fonts calls SetFont on every switch.
const LcdFontRenderer& QtFonts::Lcd(StringView face, std::int32_t line_height) {
  if (!lcd_ || lcd_face_ != face || lcd_height_ != line_height) {
    if (!lcd_) lcd_ = std::make_unique<LcdFontRenderer>();
    lcd_->SetFont(line_height, String(face));
    lcd_face_ = String(face);
    lcd_height_ = line_height;
  }
  return *lcd_;
}

// Mixes the text hash with the face hash times 31 plus the height; equal keys hash alike, and
// collisions are settled by WidthKey's ==.
std::size_t QtFonts::WidthKeyHash::operator()(const WidthKey& key) const {
  const std::hash<StringView> hash;
  return hash(key.text) ^ (hash(key.face) * 31 + static_cast<std::size_t>(key.line_height));
}

std::int32_t QtFonts::LcdTextWidth(StringView face, std::int32_t line_height, StringView text) {
  // Texts longer than 256 characters are measured on every call and never stored, which bounds the
  // size of each entry.
  if (text.size() > kWidthTextLimit) return Lcd(face, line_height).TextWidth(String(text));
  WidthKey key{String(face), line_height, String(text)};
  if (const auto known = widths_.find(key); known != widths_.end()) return known->second;
  const std::int32_t width = Lcd(face, line_height).TextWidth(key.text);
  // Once 4096 widths are held, the whole map is dropped before the new width goes in, so it never
  // holds more than 4096 entries.
  if (widths_.size() >= kWidthsKept) widths_.clear();
  widths_.emplace(std::move(key), width);
  return width;
}

// Any nonzero LCD pixel becomes full coverage 255 and every other pixel becomes 0, so the picture
// has no grey levels.
TextPicture QtFonts::LcdText(StringView face, std::int32_t line_height, StringView text) {
  const LcdBitmap bits = Lcd(face, line_height).Render(String(text));
  TextPicture out;
  out.width = bits.width;
  out.height = bits.height;
  out.coverage.resize(bits.pixels.size());
  std::transform(bits.pixels.begin(), bits.pixels.end(), out.coverage.begin(),
                 [](std::uint8_t on) { return static_cast<std::uint8_t>(on != 0 ? 255 : 0); });
  return out;
}

TextPicture QtFonts::Caption(StringView text, std::int32_t pixel_size, bool smooth) {
  QFont font(QStringLiteral("Liberation Sans"));
  // The size is kept in 1..1024: 0 becomes 1 and 5000 becomes 1024.
  font.setPixelSize(std::clamp(pixel_size, 1, 1024));
  if (!smooth) font.setStyleStrategy(QFont::NoAntialias);
  const QString q = adapters::ToQString(String(text));
  const QRect box = QFontMetrics(font).boundingRect(QRect(0, 0, kMaxCaptionSide, kMaxCaptionSide),
                                                    Qt::AlignLeft | Qt::AlignTop, q);
  TextPicture out;
  // QRect::right() is inclusive, so a box spanning 0..99 gives a width of 100; the result is
  // clamped to 0..16384.
  out.width = std::clamp(box.right() + 1, 0, kMaxCaptionSide);
  out.height = std::clamp(box.bottom() + 1, 0, kMaxCaptionSide);
  out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  // Empty text gives a 0×0 picture here, before any QImage is made.
  if (out.width == 0 || out.height == 0) return out;
  // Black text on a transparent picture: its alpha is the coverage.
  QImage image(out.width, out.height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, out.width, out.height), Qt::AlignLeft | Qt::AlignTop, q);
  }
  for (int y = 0; y < out.height; ++y) {
    // Each row of the premultiplied ARGB32 image is read as QRgb values, and the alpha of the
    // black text is stored row by row at y*width+x.
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < out.width; ++x) {
      out.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + x] =
          static_cast<std::uint8_t>(qAlpha(row[x]));
    }
  }
  return out;
}

}  // namespace plumeta::pad
