#!/usr/bin/env bash
# Builds everything as a user would (Release, the defaults, no sanitizers) with
# warnings as errors, and runs the tests once against that build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=${PLUMETA_RELEASE_TEST_DIR:-build-release-tests}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMETA_WERROR=ON
cmake --build "$BUILD"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
