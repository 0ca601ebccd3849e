#!/usr/bin/env bash
# Writes the checked-in pictures anew from the current code; review them
# before committing them.
#   scripts/regenerate-golden.sh [pad|window|ink|all]   (default: all)
#     pad     the pad's LCD pictures (tests/unit/pad/golden/), from the LCD drawing code
#     window  the capture window (tests/unit/pad/golden/), from the window and its toolkit
#     ink     one signature's image file in each format code (tests/unit/ink/golden/),
#             from our encoders: the same bytes on every platform
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}
case "$which" in
  pad | window | ink | all) ;;
  *) echo "regenerate-golden.sh: unknown picture set: $which (pad, window, ink or all)" >&2; exit 2 ;;
esac
BUILD=${PLUMETA_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
export QT_QPA_PLATFORM=offscreen PLUMETA_REGENERATE_GOLDEN=1
if [ "$which" = pad ] || [ "$which" = all ]; then
  cmake --build "$BUILD" --target pad_tests
  "$BUILD/tests/unit/pad/pad_tests" \
    --gtest_filter='LcdScreenshot.TwoButtonsAndALineOfText:CaptureWindowLcd.PagesOfAnAnnotationWithButtonsAndSignLine'
  echo "written: tests/unit/pad/golden/lcd_two_buttons_and_text.png"
  echo "written: tests/unit/pad/golden/capture_window_pages.png"
fi
if [ "$which" = window ] || [ "$which" = all ]; then
  cmake --build "$BUILD" --target form_tests
  "$BUILD/tests/unit/form/form_tests" --gtest_filter='CaptureWindowScreenshot.AsItLoads'
  echo "written: tests/unit/pad/golden/capture_window.png"
fi
if [ "$which" = ink ] || [ "$which" = all ]; then
  cmake --build "$BUILD" --target ink_tests
  "$BUILD/tests/unit/ink/ink_tests" --gtest_filter='EachFormatCode/ImageGolden.*'
  echo "written: tests/unit/ink/golden/sample.<code>.<ext> (codes 0 to 8)"
fi
