#!/usr/bin/env bash
# Builds everything as a user would (Release, the defaults, no sanitizers) with
# warnings as errors, through the compiler cache, and runs the tests once
# against that build. It builds in the main job's folder (PLUMETA_MAIN_DIR,
# build-release), so that scripts/main.sh run afterwards builds nothing more;
# PLUMETA_RELEASE_TEST_DIR names another. PLUMETA_JOBS: the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
. scripts/compiler-cache.sh
BUILD=${PLUMETA_RELEASE_TEST_DIR:-${PLUMETA_MAIN_DIR:-build-release}}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMETA_TESTS=ON -DPLUMETA_WERROR=ON
cmake --build "$BUILD" ${PLUMETA_JOBS:+-j "$PLUMETA_JOBS"}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
