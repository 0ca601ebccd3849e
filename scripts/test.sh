#!/usr/bin/env bash
# Sets up a fresh machine (scripts/deps.sh test), builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors, through
# the compiler cache, and runs every test. PLUMETA_BUILD_DIR names the build
# folder (build), PLUMETA_JOBS the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
. scripts/compiler-cache.sh
BUILD=${PLUMETA_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLUMETA_SANITIZE=ON -DPLUMETA_WERROR=ON
cmake --build "$BUILD" ${PLUMETA_JOBS:+-j "$PLUMETA_JOBS"}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
