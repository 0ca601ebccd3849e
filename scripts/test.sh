#!/usr/bin/env bash
# Sets up a fresh machine (scripts/deps.sh test), builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors, through
# the compiler cache, and runs every test. PLUMETA_BUILD_DIR names the build
# folder (build; build-clang with clang), PLUMETA_JOBS the build's parallel
# jobs. PLUMETA_TEST_COMPILER=clang builds with clang instead of the system's
# g++ (CI does: clang compiles the sanitizer build in about half the time, and
# the Release build is g++'s, so both compilers' warnings are errors).
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=()
case "${PLUMETA_TEST_COMPILER:-gcc}" in
  gcc) scripts/deps.sh test ;;
  clang)
    scripts/deps.sh test clang
    compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "test.sh: PLUMETA_TEST_COMPILER is gcc or clang, not ${PLUMETA_TEST_COMPILER}" >&2; exit 2 ;;
esac
. scripts/compiler-cache.sh
BUILD=${PLUMETA_BUILD_DIR:-build${compiler:+-clang}}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLUMETA_SANITIZE=ON -DPLUMETA_WERROR=ON \
  "${compiler[@]}"
cmake --build "$BUILD" ${PLUMETA_JOBS:+-j "$PLUMETA_JOBS"}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
