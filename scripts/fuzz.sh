#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (warnings as errors, through the
# compiler cache) and runs each for a bounded time (seconds per target,
# default 20), starting from the checked-in seed corpora. Installs clang with
# `scripts/deps.sh fuzz`. PLUMETA_FUZZ_DIR names the build folder
# (build-fuzz), PLUMETA_JOBS the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-20}
scripts/deps.sh fuzz
. scripts/compiler-cache.sh
BUILD=${PLUMETA_FUZZ_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLUMETA_FUZZ=ON -DPLUMETA_TESTS=OFF -DPLUMETA_WERROR=ON
cmake --build "$BUILD" ${PLUMETA_JOBS:+-j "$PLUMETA_JOBS"} --target plumeta_fuzzers
export QT_QPA_PLATFORM=offscreen
status=0
for target in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds="fuzz/corpus/${name#fuzz_}"
  echo "-- $name (${SECONDS_EACH}s)"
  if ! "$target" -max_total_time="$SECONDS_EACH" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
       -print_final_stats=0 "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) >"$corpus.log" 2>&1; then
    echo "FINDING in $name:"; tail -n 60 "$corpus.log"; status=1
  else
    tail -n 2 "$corpus.log"
  fi
  rm -rf "$corpus" "$corpus.log"
done
exit $status
