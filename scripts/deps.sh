#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, fuzz and
# benchmark. The one list: .ci/run and the README's commands use this script.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64
  # qt6-base-dev holds Qt's D-Bus and test modules as well (Debian 12 has no separate packages)
  qt6-base-dev qt6-image-formats-plugins fonts-liberation2 fontconfig
  libsodium-dev
  # dbus-daemon: the servers' bus and the tests' private buses
  dbus
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
