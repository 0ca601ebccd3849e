#!/usr/bin/env bash
# Builds the Windows programs with mingw-w64 and runs their tests under Wine,
# in a private Wine prefix made for this run: the platform contract suites
# against the Win32 adapters, the adapters' own cases, a regedit export read
# back through our .reg reader, Zolnar.exe against the device tables of the
# Linux tests, and libsodium's calls against the Linux library's bytes. Each
# test program ends with "N passed, N failed" (exit codes through Wine are not
# reliable); any failure, or a program without that line, fails the check.
#
#   scripts/windows-check.sh [--core]
#
# --core builds only the core and libsodium and runs nothing: the
# cross-compile check (scripts/cross-check.sh), in the same folder, so that the
# two checks compile the core once. Installs its packages and fetches
# libsodium's sources with `scripts/deps.sh windows`. Warnings are errors.
# PLUMETA_WINDOWS_DIR names the build folder (build-windows), PLUMETA_JOBS the
# build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
core_only=0
case "${1:-}" in
  --core) core_only=1 ;;
  "") ;;
  *) echo "windows-check.sh: unknown argument: $1" >&2; exit 2 ;;
esac
BUILD=${PLUMETA_WINDOWS_DIR:-build-windows}
scripts/deps.sh windows --sodium-into "$BUILD"
. scripts/compiler-cache.sh
PROGRAMS=(adapters_win32_tests zolnar_program_tests sodium_tests win32_ui_tests com_tests)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64-posix.cmake -DPLUMETA_WERROR=ON
if ((core_only)); then
  cmake --build "$BUILD" ${PLUMETA_JOBS:+-j "$PLUMETA_JOBS"} --target plumeta_core
  exit 0
fi
cmake --build "$BUILD" ${PLUMETA_JOBS:+-j "$PLUMETA_JOBS"} --target "${PROGRAMS[@]}"

. scripts/wine-prefix.sh
trap wine_prefix_remove EXIT
wine_prefix_make

passed=0
failed=0
for program in "${PROGRAMS[@]}"; do
  log="$BUILD/$program.log"
  echo "== $program.exe"
  status=0
  timeout 900 wine "$BUILD/bin/$program.exe" >"$log" 2>&1 || status=$?
  # Some tests kill processes: start the next program with a fresh server.
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  summary=$(tr -d '\r' <"$log" | grep -E '^[0-9]+ passed, [0-9]+ failed$' | tail -n 1 || true)
  if [ -z "$summary" ]; then
    echo "$program: no summary line (crashed or timed out, status $status); its output ends:"
    tail -n 40 "$log"
    failed=$((failed + 1))
    continue
  fi
  echo "$program: $summary"
  tr -d '\r' <"$log" | grep -E '^\[  FAILED  \]' | sort -u || true
  passed=$((passed + ${summary%% *}))
  rest=${summary#*, }
  failed=$((failed + ${rest%% *}))
done

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
