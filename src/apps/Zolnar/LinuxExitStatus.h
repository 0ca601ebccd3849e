#pragma once

#include <cstdint>

namespace plumeta::portfinder {

// Returns the process exit code (0-255) that carries the port finder's status
// on a system that keeps only the low 8 bits of it, such that no status reads
// as a different port: 1-127 stay as they are, 0 gives 0, -1 to -128 give their
// low 8 bits (255 down to 128), a port above 127 gives 0 (no port) and a status
// below -128 gives 255.
int LinuxExitStatus(std::int32_t status);

}  // namespace plumeta::portfinder
