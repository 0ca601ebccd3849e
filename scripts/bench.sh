#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them all (not part of the tests), then prints
# each goal the README states beside this run's figure. Arguments go to every benchmark program;
# a program that fails (one that rejects a flag, say) is reported and the others still run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
BUILD=${PLUMETA_BENCH_DIR:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMETA_BENCH=ON -DPLUMETA_TESTS=OFF
cmake --build "$BUILD"
export QT_QPA_PLATFORM=offscreen
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
failed=0
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  status=0
  "$b" "$@" --benchmark_out="$results/$name.json" --benchmark_out_format=json || status=$?
  if [ "$status" -ne 0 ]; then
    echo "bench.sh: $name failed (exit status $status); the others go on" >&2
    echo "$name $status" >>"$results/failed"
    failed=1
  fi
done
python3 scripts/bench-goals.py "$results"
exit "$failed"
