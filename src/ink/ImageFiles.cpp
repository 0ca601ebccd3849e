/*
 * Maps the numeric format codes to encoders. Codes 7 and 8 make vector files straight from the
 * signature; 0 to 6 first render a raster through RenderSignature, then pass it to a BMP, JPEG or
 * TIFF encoder with fixed settings.
 */
#include "ink/ImageFiles.h"

#include <string>

#include "ink/BmpFile.h"
#include "ink/InkError.h"
#include "ink/JpegFile.h"
#include "ink/TiffFile.h"
#include "ink/VectorImageFiles.h"

namespace plumeta::ink {

std::vector<std::uint8_t> EncodeRasterImage(const Raster& image, std::int32_t format) {
  switch (format) {
    case 0:
      return EncodeBmp(image, BmpKind::kColour24);
    case 1:
      return EncodeBmp(image, BmpKind::kMono1);
    case 2:
      return EncodeBmp(image, BmpKind::kGrey8);
    case 3:
      return EncodeJpeg(image, 90);
    case 4:
      return EncodeJpeg(image, 60);
    case 5:
      return EncodeTiff(image, TiffCompression::kNone);
    case 6:
      return EncodeTiff(image, TiffCompression::kLzw);
    default:
      throw InkError("image format code " + std::to_string(format) + " is not a raster format (0 to 6)");
  }
}

std::vector<std::uint8_t> EncodeImageFile(const Signature& sig, const RenderOptions& options,
                                          std::int32_t format, Fonts* fonts) {
  switch (format) {
    case 7:
      return MakeWmf(sig, options);
    case 8:
      return MakeEmf(sig, options);
    default:
      // The default branch takes both raster codes and unknown ones, so the range check must come
      // before rendering: code 9 throws here without drawing anything.
      if (format < 0 || format > 8)
        throw InkError("image format code " + std::to_string(format) + " is not known (0 to 8)");
      return EncodeRasterImage(RenderSignature(sig, options, fonts), format);
  }
}

}  // namespace plumeta::ink
