#pragma once

#include <string>

#include "ink/Ink.h"

namespace plumeta::ink {

// A short, stable key text of the pen data: 16 upper-case hex digits; the same ink gives the
// same text, an empty signature gives an empty text.
std::u16string ShortKey(const Signature& sig);

}  // namespace plumeta::ink
