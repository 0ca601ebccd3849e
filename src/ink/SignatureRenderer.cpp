#include "ink/SignatureRenderer.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "adapters/qt/QtText.h"
#include "ink/InkCanvas.h"
#include "ink/InkError.h"
#include "ink/InkLayout.h"

namespace plumeta::ink {
namespace {

void DrawCaption(QPainter& painter, const RenderOptions& options, const std::u16string& text,
                 bool at_bottom) {
  QFont font(QStringLiteral("Liberation Sans"));
  const int pixel_size = std::max(10, options.height / 16);
  font.setPixelSize(pixel_size);
  painter.setFont(font);
  painter.setPen(QPen(Qt::black));
  const int margin = std::max(2, pixel_size / 4);
  const QRect area(margin, margin, std::max(1, options.width - 2 * margin),
                   std::max(1, options.height - 2 * margin));
  painter.drawText(area, Qt::AlignLeft | (at_bottom ? Qt::AlignBottom : Qt::AlignTop),
                   adapters::ToQString(text));
}

}  // namespace

void CheckImageSize(const RenderOptions& options) {
  if (options.width < 1 || options.height < 1 || options.width > kMaxImageSide ||
      options.height > kMaxImageSide || std::int64_t{options.width} * options.height > kMaxImagePixels) {
    throw InkError("image size " + std::to_string(options.width) + " x " + std::to_string(options.height) +
                   " is outside the limits (1 to " + std::to_string(kMaxImageSide) + " pixels a side, " +
                   std::to_string(kMaxImagePixels) + " pixels)");
  }
}

QImage RenderSignature(const Signature& sig, const RenderOptions& options) {
  CheckImageSize(options);
  QImage image(options.width, options.height, QImage::Format_RGB32);
  if (image.isNull()) throw InkError("out of memory for the image");
  // White paper, filled here rather than by QImage::fill: the ink loops below run markedly slower
  // right after Qt's vector-extension fill on some processors.
  for (int j = 0; j < options.height; ++j) {
    auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(j));
    std::fill(line, line + options.width, 0xFFFFFFFFu);
  }

  const InkLayout layout = LayOutInk(sig, options.justify_mode, options.justify_x, options.justify_y,
                                     options.width, options.height);
  const double pen_width = std::clamp(options.pen_width, 1, std::max(options.width, options.height));
  InkCanvas canvas(reinterpret_cast<std::uint32_t*>(image.bits()), options.width, options.height,
                   image.bytesPerLine() / 4, pen_width, options.antialias);
  std::vector<double> xy;
  for (const Stroke& stroke : sig.strokes) {
    xy.clear();
    for (const InkPoint& p : stroke.points) {
      xy.push_back(layout.X(p));
      xy.push_back(layout.Y(p));
    }
    canvas.Polyline(xy.data(), stroke.points.size());
  }

  const bool stamp = options.image_time_stamp && !options.time_stamp.empty();
  if ((stamp || !options.annotation.empty()) &&
      qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, options.antialias);
    if (!options.annotation.empty()) DrawCaption(painter, options, options.annotation, false);
    if (stamp) DrawCaption(painter, options, options.time_stamp, true);
  }
  return image;
}

}  // namespace plumeta::ink
