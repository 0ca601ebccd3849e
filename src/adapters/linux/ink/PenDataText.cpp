/*
 * EncodePenData returns one fixed text for any input, and DecodePenData throws InkError for any
 * text.
 */
#include "adapters/linux/ink/PenDataText.h"

#include "adapters/linux/ink/InkError.h"

namespace plumeta::ink {

std::string EncodePenData(const Signature&, std::int32_t) { return "PZ1;0;0;0;"; }
Signature DecodePenData(std::string_view) { throw InkError("pen data reader not ready"); }

}  // namespace plumeta::ink
