#!/usr/bin/env bash
# Compiles the platform-neutral core with the Windows cross compiler, so that
# nothing Linux-only creeps into it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=${PLUMETA_CROSS_DIR:-build-mingw}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DPLUMETA_CORE_ONLY=ON -DPLUMETA_TESTS=OFF -DPLUMETA_WERROR=ON
cmake --build "$BUILD"
