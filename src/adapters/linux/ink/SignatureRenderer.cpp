/*
 * RenderSignature returns an RGB32 image of the options' width and height, filled white.
 */
#include "adapters/linux/ink/SignatureRenderer.h"

namespace plumeta::ink {

QImage RenderSignature(const Signature&, const RenderOptions& options) {
  QImage image(options.width, options.height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

}  // namespace plumeta::ink
