#!/usr/bin/env bash
# Installs the Debian packages that a script needs, by group; the one list of
# what the project installs. Each script names its group(s):
#
#   scripts/deps.sh GROUP... [--sodium-into BUILD_DIR] [--benchmark-into BUILD_DIR]
#
#   main     building the programs and running the main job (scripts/main.sh)
#   test     main's and the tests' (scripts/test.sh, scripts/release-test.sh)
#   windows  the mingw-w64 cross compilers, widl and Wine (scripts/cross-check.sh,
#            scripts/windows-check.sh, scripts/windows-bench.sh)
#   fuzz     main's, clang and its fuzzer run-time (scripts/fuzz.sh)
#   clang    clang and its sanitizers' run-time (scripts/test.sh with clang, as CI)
#   bench    main's and Google Benchmark (scripts/bench.sh)
#   pictures main's and a virtual screen with a window manager, a person's mouse
#            and screenshots (scripts/make-readme-pictures.sh)
#
# --sodium-into BUILD_DIR also puts libsodium's C sources, from Debian's source
# package, into BUILD_DIR/_deps/libsodium, where a mingw build compiles them
# (no Debian package carries libsodium for mingw). The package is fetched
# through a private apt configuration (the machine's own is not changed) and
# kept in ${PLUMETA_DEPS_CACHE:-~/.cache/plumeta}/deb-src, so a rerun needs no
# network.
# --benchmark-into BUILD_DIR does the same with Google Benchmark's source
# package (benchmark) into BUILD_DIR/_deps/benchmark, for the Windows build of
# the COM benchmark (scripts/windows-bench.sh): no Debian package carries it
# for mingw either.
#
# To add a package: append it to the list of every group that needs it below
# (MAIN is part of test, fuzz and bench; BUILD of every group), with a comment
# saying what needs it when that is not plain. Nothing is installed that is
# installed already, and never recommended packages.
set -euo pipefail

# Every build: CMake and Ninja.
BUILD=(cmake ninja-build)
# Building the programs and running them: the compiler, Qt, fonts, libsodium,
# the bus daemon of the servers.
MAIN=(g++ pkg-config qt6-base-dev qt6-image-formats-plugins fonts-liberation2 fontconfig
  libsodium-dev dbus)
# The tests: GoogleTest and GoogleMock (Qt's D-Bus and test modules come with
# qt6-base-dev); the end-to-end tests' host written in Python, with python3-dbus
# and its GLib main loop; the compiler cache.
TEST=(googletest libgtest-dev libgmock-dev python3 python3-dbus python3-gi ccache
  # readers of our image files, the tests open them with (ImageMagick, Pillow, libwmf
  # and the fonts it loads before it reads any metafile: only recommended by libwmf)
  imagemagick python3-pil libwmf-bin fonts-urw-base35)
# The Windows builds: the mingw-w64 compilers with POSIX threads, widl
# (mingw-w64-tools, wine64-tools), Wine to run the tests, GoogleTest's sources
# (/usr/src/googletest, built with the cross compiler), zlib for mingw (the
# PNG pictures of the windows), dpkg-source for libsodium's source package, the
# compiler cache.
WINDOWS=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 wine64-tools googletest
  libz-mingw-w64-dev dpkg-dev ccache)
# clang, with the run-time of its sanitizers and libFuzzer.
CLANG=(clang libclang-rt-14-dev)
# The fuzz targets: clang and the compiler cache.
FUZZ=("${CLANG[@]}" ccache)
# The benchmarks.
BENCH=(libbenchmark-dev ccache)
# The README's pictures: a person's signing on a virtual screen.
PICTURES=(xvfb openbox xdotool imagemagick)

usage() { sed -n '5,15p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

wanted=()
sodium_build=
benchmark_build=
while (($#)); do
  case "$1" in
    main) wanted+=("${BUILD[@]}" "${MAIN[@]}") ;;
    test) wanted+=("${BUILD[@]}" "${MAIN[@]}" "${TEST[@]}") ;;
    windows) wanted+=("${BUILD[@]}" "${WINDOWS[@]}") ;;
    fuzz) wanted+=("${BUILD[@]}" "${MAIN[@]}" "${FUZZ[@]}") ;;
    clang) wanted+=("${BUILD[@]}" "${CLANG[@]}") ;;
    bench) wanted+=("${BUILD[@]}" "${MAIN[@]}" "${BENCH[@]}") ;;
    pictures) wanted+=("${BUILD[@]}" "${MAIN[@]}" "${PICTURES[@]}") ;;
    --sodium-into) sodium_build=${2:?--sodium-into needs a build folder}; shift ;;
    --benchmark-into) benchmark_build=${2:?--benchmark-into needs a build folder}; shift ;;
    *) echo "deps.sh: unknown group: $1" >&2; usage ;;
  esac
  shift
done
((${#wanted[@]})) || usage

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

missing=()
for p in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A Debian source package's sources, unpacked (Debian's patches applied) into
# <build>/_deps/<folder>: fetch_sources PACKAGE BUILD_DIR FOLDER.
cache=${PLUMETA_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/plumeta}/deb-src
fetch_sources() {
  local package=$1 build=$2 folder=$3
  mkdir -p "$cache" "$build/_deps"
  newest_dsc() { find "$cache" -maxdepth 1 -name "${package}_*.dsc" | sort -V | tail -n 1; }
  local dsc
  dsc=$(newest_dsc)
  if [ -z "$dsc" ]; then
    echo "fetching Debian's $package source package into $cache"
    apt_dir=$(mktemp -d "${TMPDIR:-/tmp}/plumeta-apt.XXXXXX")
    trap 'rm -rf "$apt_dir"' EXIT
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache"
    # deb-src entries for the machine's Debian mirror, in a private source list.
    : >"$apt_dir/sources.list"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt_dir/parts/debian.sources"
    fi
    if [ -f /etc/apt/sources.list ]; then
      sed -nE 's/^[[:space:]]*deb([[:space:]].*)$/deb-src\1/p' /etc/apt/sources.list >"$apt_dir/sources.list"
    fi
    if [ ! -s "$apt_dir/sources.list" ] && [ ! -s "$apt_dir/parts/debian.sources" ]; then
      echo "deps.sh: no Debian mirror found in /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list" >&2
      exit 1
    fi
    apt_private=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts"
      -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
    [ "$(id -u)" -ne 0 ] || apt_private+=(-o APT::Sandbox::User=root)
    apt-get -qq "${apt_private[@]}" update
    # The download is checked against the signed source index.
    (cd "$cache" && apt-get -qq "${apt_private[@]}" source --download-only "$package" >/dev/null)
    dsc=$(newest_dsc)
    [ -n "$dsc" ] || { echo "deps.sh: apt-get source gave no ${package}_*.dsc in $cache" >&2; exit 1; }
    rm -rf "$apt_dir"
    trap - EXIT
  fi
  local dest=$build/_deps/$folder
  if [ "$(cat "$dest/.unpacked-from" 2>/dev/null)" != "$(basename "$dsc")" ]; then
    rm -rf "$dest" "$dest.tmp"
    # The files' checksums are checked against the .dsc, the .dsc was checked by
    # apt; the uploader's own signature cannot be (no Debian keyring), so the
    # output stays quiet unless unpacking fails.
    if ! out=$(dpkg-source --no-copy -x "$dsc" "$dest.tmp" 2>&1); then
      echo "$out" >&2
      exit 1
    fi
    basename "$dsc" >"$dest.tmp/.unpacked-from"
    mv "$dest.tmp" "$dest"
    echo "$package's sources: $dest ($(basename "$dsc" .dsc))"
  fi
}

# libsodium's C sources, for the mingw builds of the core.
[ -z "$sodium_build" ] || fetch_sources libsodium "$sodium_build" libsodium
# Google Benchmark's sources, for the Windows benchmark.
[ -z "$benchmark_build" ] || fetch_sources benchmark "$benchmark_build" benchmark
exit 0
