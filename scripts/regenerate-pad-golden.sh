#!/usr/bin/env bash
# Writes the checked-in pictures of the pad's LCD (tests/unit/pad/golden/) anew
# from the current drawing code; review the PNGs before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${PLUMETA_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$BUILD" --target pad_tests
QT_QPA_PLATFORM=offscreen PLUMETA_REGENERATE_GOLDEN=1 \
  "$BUILD/tests/unit/pad/pad_tests" \
  --gtest_filter='LcdScreenshot.TwoButtonsAndALineOfText:CaptureWindowLcd.PagesOfAnAnnotationWithButtonsAndSignLine'
echo "written: tests/unit/pad/golden/lcd_two_buttons_and_text.png"
echo "written: tests/unit/pad/golden/capture_window_pages.png"
