/*
 * EncodeImageFile throws InkError for every call, whatever the signature, options or format code.
 */
#include "adapters/linux/ink/ImageFiles.h"

#include "adapters/linux/ink/InkError.h"

namespace plumeta::ink {

std::vector<std::uint8_t> EncodeImageFile(const Signature&, const RenderOptions&, std::int32_t) {
  throw InkError("image writer not ready");
}

}  // namespace plumeta::ink
