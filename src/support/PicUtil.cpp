/*
 * Turns the bytes of an image file into a picture through the platform's picture loader.
 */
#include "support/PicUtil.h"

#include "automation/Procedure.h"
#include "support/ErrorSinks.h"
#include "support/GlobalVars.h"

namespace plumeta {

std::shared_ptr<Picture> ArrayToPicture(GlobalVars& globals, const ByteArray& i_Bytes) {
  Procedure p = Begin(globals, modules::kPicUtil, u"ArrayToPicture");
  std::int64_t count = 0;
  // An array that was never allocated raises in UBound. The step reports it and count stays 0, so
  // no picture is returned.
  p.Step(70, [&] { count = static_cast<std::int64_t>(i_Bytes.UBound()) + 1; });
  // No bytes: nothing to hand over, so no picture.
  if (count <= 0) return nullptr;
  std::shared_ptr<Picture> picture;
  p.Step(190, [&] { picture = globals.platform.pictures.Load(i_Bytes.Bytes()); });
  return picture;
}

}  // namespace plumeta
