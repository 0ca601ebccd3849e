#!/usr/bin/env bash
# Writes the checked-in pictures (tests/unit/pad/golden/) anew from the current
# code; review the PNGs before committing them.
#   scripts/regenerate-golden.sh [pad|window|all]   (default: all)
#     pad     the pad's LCD pictures, from the LCD drawing code
#     window  the capture window, from the window and its toolkit
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}
case "$which" in
  pad | window | all) ;;
  *) echo "regenerate-golden.sh: unknown picture set: $which (pad, window or all)" >&2; exit 2 ;;
esac
BUILD=${PLUMETA_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
export QT_QPA_PLATFORM=offscreen PLUMETA_REGENERATE_GOLDEN=1
if [ "$which" != window ]; then
  cmake --build "$BUILD" --target pad_tests
  "$BUILD/tests/unit/pad/pad_tests" \
    --gtest_filter='LcdScreenshot.TwoButtonsAndALineOfText:CaptureWindowLcd.PagesOfAnAnnotationWithButtonsAndSignLine'
  echo "written: tests/unit/pad/golden/lcd_two_buttons_and_text.png"
  echo "written: tests/unit/pad/golden/capture_window_pages.png"
fi
if [ "$which" != pad ]; then
  cmake --build "$BUILD" --target form_tests
  "$BUILD/tests/unit/form/form_tests" --gtest_filter='CaptureWindowScreenshot.AsItLoads'
  echo "written: tests/unit/pad/golden/capture_window.png"
fi
