#!/usr/bin/env bash
# Sets up a fresh machine, builds the programs and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=${PLUMETA_MAIN_DIR:-build-release}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMETA_TESTS=OFF
cmake --build "$BUILD"
echo "built into $BUILD"

# The port finder against the sample device table, with the server's criteria
# (its exit status is the pad's COM port, so a non-zero status is no failure).
echo "== Zolnar against resources/d2xx/sample-devices.txt"
status=0
D2XX_DEVICE_TABLE=resources/d2xx/sample-devices.txt \
  "$BUILD/bin/Zolnar" -vid 0403 -pid 6001 -pid 7110 -sn TAVEXBSB || status=$?
echo "Zolnar exit status: $status"
