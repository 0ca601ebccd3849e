#!/usr/bin/env bash
# Writes the checked-in picture of the capture window (tests/unit/pad/golden/)
# anew from the current window and toolkit; review the PNG before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${PLUMETA_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$BUILD" --target form_tests
QT_QPA_PLATFORM=offscreen PLUMETA_REGENERATE_GOLDEN=1 \
  "$BUILD/tests/unit/form/form_tests" --gtest_filter='CaptureWindowScreenshot.AsItLoads'
echo "written: tests/unit/pad/golden/capture_window.png"
