/*
 * FromText ignores its text and returns a value-initialised SigKey.
 */
#include "adapters/linux/ink/SigKey.h"

namespace plumeta::ink {

SigKey SigKey::FromText(std::u16string_view) { return SigKey(); }

}  // namespace plumeta::ink
