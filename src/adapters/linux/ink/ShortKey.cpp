/*
 * ShortKey returns an empty UTF-16 string for any signature.
 */
#include "adapters/linux/ink/ShortKey.h"

namespace plumeta::ink {

std::u16string ShortKey(const Signature&) { return {}; }

}  // namespace plumeta::ink
