/*
 * Packs a 32-bit status into an 8-bit exit code without port aliasing.
 */
#include "apps/Zolnar/LinuxExitStatus.h"

namespace plumeta::portfinder {

int LinuxExitStatus(std::int32_t status) {
  if (status > 127) return 0;
  if (status < -128) return 255;
  return status & 0xFF;
}

}  // namespace plumeta::portfinder
