/*
 * Turns text into 1-bit LCD bitmaps with Qt's font engine. SetFont picks the pixel size whose full
 * line fits the asked height and keeps its metrics; TextWidth measures with them, and Render draws
 * into a white greyscale image of that size and thresholds it to 0 and 1.
 */
#include "adapters/qt/pad/LcdFontRenderer.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "adapters/qt/QtText.h"

namespace plumeta::pad {
namespace {

// Texts longer than this are cut before measuring or drawing (far wider than any LCD).
constexpr std::size_t kMaxChars = 4096;

}  // namespace

LcdFontRenderer::LcdFontRenderer() { SetFont(12, u"Arial"); }

void LcdFontRenderer::SetFont(std::int32_t pixel_height, const String& face) {
  height_ = std::clamp(pixel_height, 1, 512);
  QFont font(adapters::ToQString(face.empty() ? String(u"Arial") : face));
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  // An LCD font's height is its whole line, ascent and descent: the largest
  // size whose line fits, so that lines one height apart never overlap.
  auto line_of = [&font](int size) {
    font.setPixelSize(size);
    return QFontMetrics(font).height();
  };
  // A first guess scaled by how far the asked size's line overshoots: if size 12 gives a 14-pixel
  // line, 12 × 12 / 14 = 10. The loops then step down while the line is too tall and up while the
  // next size still fits.
  int size = std::max(1, height_ * height_ / std::max(1, line_of(height_)));
  while (size > 1 && line_of(size) > height_) --size;
  while (size < height_ && line_of(size + 1) <= height_) ++size;
  font.setPixelSize(size);
  font_ = font;
  metrics_.emplace(font_);
}

std::string LcdFontRenderer::ResolvedFamily() const { return QFontInfo(font_).family().toStdString(); }

std::int32_t LcdFontRenderer::TextWidth(const String& text) const {
  const QString q = adapters::ToQString(text.size() > kMaxChars ? text.substr(0, kMaxChars) : text);
  return std::max(0, metrics_->horizontalAdvance(q));
}

std::int32_t LcdFontRenderer::TextHeight() const { return height_; }

LcdBitmap LcdFontRenderer::Render(const String& text) const {
  LcdBitmap out;
  // Capped at 8192 pixels, so a very wide text still gets a bounded bitmap.
  out.width = std::min(TextWidth(text), 8192);
  out.height = TextHeight();
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  if (out.width == 0) return out;
  QImage image(out.width, out.height, QImage::Format_Grayscale8);
  image.fill(255);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font_);
    painter.setPen(Qt::black);
    const QString q = adapters::ToQString(text.size() > kMaxChars ? text.substr(0, kMaxChars) : text);
    // Drawn at the ascent, so the line's top is row 0 and descenders end inside the height.
    painter.drawText(0, metrics_->ascent(), q);
  }
  for (std::int32_t y = 0; y < out.height; ++y) {
    const uchar* row = image.constScanLine(y);
    for (std::int32_t x = 0; x < out.width; ++x) {
      // Darker than mid-grey counts as set; untouched pixels stay white and so stay 0.
      if (row[x] < 128) out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + x] = 1;
    }
  }
  return out;
}

}  // namespace plumeta::pad
