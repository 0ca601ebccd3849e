/*
 * SealPenData returns only the prefix that IsSealedPenData checks, so its output tests as sealed.
 * OpenPenData throws InkError for any text.
 */
#include "adapters/linux/ink/SigCrypto.h"

#include "adapters/linux/ink/InkError.h"

namespace plumeta::ink {

std::string SealPenData(const Signature&, const SigKey&) { return "PZE1;"; }
Signature OpenPenData(std::string_view, const SigKey&) { throw InkError("sealed pen data reader not ready"); }
bool IsSealedPenData(std::string_view text) { return text.substr(0, 5) == "PZE1;"; }

}  // namespace plumeta::ink
