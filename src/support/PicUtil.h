#pragma once

#include <memory>

#include "automation/ByteArray.h"
#include "platform/Picture.h"

namespace plumeta {

struct GlobalVars;

// Returns the picture held by the bytes of an image file (indexed from 0), for
// the window's image box; nothing when the bytes are no picture. An array that
// was never allocated is reported in a plain box (PicUtil:ArrayToPicture:70,
// error 9) and gives nothing.
std::shared_ptr<Picture> ArrayToPicture(GlobalVars& globals, const ByteArray& i_Bytes);

}  // namespace plumeta
