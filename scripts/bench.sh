#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them all (not part of the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
BUILD=${PLUMETA_BENCH_DIR:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMETA_BENCH=ON -DPLUMETA_TESTS=OFF
cmake --build "$BUILD"
export QT_QPA_PLATFORM=offscreen
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] && "$b" "$@"
done
