#!/usr/bin/env bash
# Builds the COM benchmark (bench/com/) with mingw-w64 in release mode and runs
# it under Wine, in a private Wine prefix made as scripts/windows-check.sh
# makes its own (scripts/wine-prefix.sh; not part of the tests), then prints
# each goal the README states beside this run's figure. Arguments go to the
# benchmark program.
#
#   scripts/windows-bench.sh [benchmark flags...]
#
# Installs its packages and fetches libsodium's and Google Benchmark's sources
# with `scripts/deps.sh windows`. PLUMETA_WINDOWS_BENCH_DIR names the build
# folder (build-windows-bench), PLUMETA_JOBS the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${PLUMETA_WINDOWS_BENCH_DIR:-build-windows-bench}
scripts/deps.sh windows --sodium-into "$BUILD" --benchmark-into "$BUILD"
. scripts/compiler-cache.sh
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64-posix.cmake -DPLUMETA_BENCH=ON -DPLUMETA_TESTS=OFF
cmake --build "$BUILD" ${PLUMETA_JOBS:+-j "$PLUMETA_JOBS"} --target bench_com

results=$(mktemp -d)
. scripts/wine-prefix.sh
trap 'wine_prefix_remove; rm -rf "$results"' EXIT
wine_prefix_make

# Wine's own processes (services, the RPC service) are up before the first
# activation is timed.
status=0
timeout 900 wine "$BUILD/bin/bench_com.exe" "$@" --benchmark_out="$(winepath -w "$results/bench_com.json")" \
  --benchmark_out_format=json || status=$?
if [ "$status" -ne 0 ]; then
  echo "windows-bench.sh: bench_com failed (exit status $status)" >&2
  echo "bench_com $status" >"$results/failed"
fi
python3 scripts/bench-goals.py "$results" --only bench_com
exit "$status"
