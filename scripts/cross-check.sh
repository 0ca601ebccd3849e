#!/usr/bin/env bash
# Compiles the platform-neutral core (every folder of PLUMETA_CORE_DIRS) and
# libsodium with the Windows cross compiler, warnings as errors, so that
# nothing Linux-only creeps into it. It is `scripts/windows-check.sh --core`:
# the Windows build's compiler, options and folder, so that the Windows check
# afterwards compiles the core no more. PLUMETA_CROSS_DIR names the folder
# (default: PLUMETA_WINDOWS_DIR's, build-windows).
set -euo pipefail
cd "$(dirname "$0")/.."
PLUMETA_WINDOWS_DIR=${PLUMETA_CROSS_DIR:-${PLUMETA_WINDOWS_DIR:-build-windows}} exec scripts/windows-check.sh --core
