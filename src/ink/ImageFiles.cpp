#include "ink/ImageFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QList>
#include <string>

#include "ink/InkError.h"
#include "ink/VectorImageFiles.h"

namespace plumeta::ink {
namespace {

QImage GreyIndexed(const QImage& image) {
  QList<QRgb> table;
  table.reserve(256);
  for (int i = 0; i < 256; ++i) table.append(qRgb(i, i, i));
  return image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

}  // namespace

std::vector<std::uint8_t> EncodeRasterImage(const QImage& image, std::int32_t format) {
  QImage out = image;
  QByteArray kind;
  int quality = -1;
  int compression = -1;
  switch (format) {
    case 0:
      kind = "bmp";
      break;
    case 1:
      kind = "bmp";
      out = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
      break;
    case 2:
      kind = "bmp";
      out = GreyIndexed(image);
      break;
    case 3:
    case 4:
      kind = "jpeg";
      quality = format == 3 ? 90 : 60;
      break;
    case 5:
    case 6:
      kind = "tiff";
      compression = format == 5 ? 0 : 1;
      break;
    default:
      throw InkError("image format code " + std::to_string(format) + " is not a raster format (0 to 6)");
  }
  QByteArray bytes;
  // Room for an uncompressed file up front, so that the writer does not grow the buffer step by step.
  bytes.reserve(static_cast<qsizetype>(out.sizeInBytes()) + 4096);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, kind);
  if (quality >= 0) writer.setQuality(quality);
  if (compression >= 0) writer.setCompression(compression);
  if (!writer.write(out)) {
    throw InkError("the " + kind.toStdString() +
                   " image could not be written: " + writer.errorString().toStdString());
  }
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> EncodeImageFile(const Signature& sig, const RenderOptions& options,
                                          std::int32_t format) {
  switch (format) {
    case 7:
      return MakeWmf(sig, options);
    case 8:
      return MakeEmf(sig, options);
    default:
      if (format < 0 || format > 8)
        throw InkError("image format code " + std::to_string(format) + " is not known (0 to 8)");
      return EncodeRasterImage(RenderSignature(sig, options), format);
  }
}

}  // namespace plumeta::ink
