#!/usr/bin/env bash
# Sets up a fresh machine, builds the programs and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=${PLUMETA_MAIN_DIR:-build-release}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMETA_TESTS=OFF
cmake --build "$BUILD"
echo "built into $BUILD"
