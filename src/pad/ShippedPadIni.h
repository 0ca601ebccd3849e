#pragma once

#include <string_view>

namespace plumeta::pad {

// The pad control's INI file as the project ships it (resources/pad/Scrivex.ini),
// carried by the program as it was at build time: the one source of the
// built-in pad models and of the file a machine root is set up with.
std::string_view ShippedPadIni();

}  // namespace plumeta::pad
