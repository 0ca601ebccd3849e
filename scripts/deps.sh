#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, fuzz and
# benchmark. The one list: .ci/run and the README's commands use this script.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64
  wine wine64
  # widl: the tests compile the type libraries' IDL into type libraries and headers
  wine64-tools
  qt6-base-dev qt6-image-formats-plugins fonts-liberation2 fontconfig
  libsodium-dev
  # dbus: the daemon of the servers' bus and of the tests' private buses
  # (Qt's D-Bus and test modules come with qt6-base-dev on Debian 12)
  dbus
  # the end-to-end tests' host written in Python: python3-dbus and its GLib main loop
  python3 python3-dbus python3-gi
  # the README's pictures (scripts/make-readme-pictures.sh): a person's signing on a virtual screen
  xvfb openbox xdotool imagemagick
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
