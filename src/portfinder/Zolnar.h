#pragma once

#include <cstdint>

#include "portfinder/Console.h"
#include "portfinder/D2xx.h"

namespace plumeta::portfinder {

// One run of the port finder: reads the command line (lower-casing its options
// in place), scans the devices, writes the report and returns the exit status:
// the negated status of a library failure, else the COM port of the single
// matching device (-1 when it has none), else 0. "-h" writes the usage text
// and returns 0 at once.
std::int32_t RunZolnar(int argc, char** argv, D2xx& d2xx, Console& console);

}  // namespace plumeta::portfinder
