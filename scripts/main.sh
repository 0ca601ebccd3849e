#!/usr/bin/env bash
# The main job. On a fresh machine: installs what is missing, builds the
# programs (release), installs them into a local prefix, prepares a machine
# root, starts a private session bus whose services are the prefix's, and has
# the reference host drive one signing through a server. Without a person the
# signer is the demo signer script (offscreen); with --person and a display a
# person signs on the virtual pad. Ends with the paths of the image, the
# signature file and the log; the private bus is stopped on the way out.
#
#   scripts/main.sh [--person] [--build NAME] [--timeout SECONDS]
#
# PLUMETA_MAIN_DIR names the build folder (build-release), PLUMETA_DEMO_DIR
# the folder of the prefix, the machine root and the logs (demo),
# PLUMETA_DEMO_SIGNER another signer script, PLUMETA_DEMO_TIME_STAMP a fixed
# time stamp for the signature (default: the time of the signing),
# PLUMETA_JOBS the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

person=0
build=PlumetaZEVDevice2018_2
timeout=
while (($#)); do
  case "$1" in
    --person) person=1 ;;
    --build | --timeout)
      if (($# < 2)); then echo "main.sh: $1 needs a value (see --help)" >&2; exit 2; fi
      if [ "$1" = --build ]; then build=$2; else timeout=$2; fi
      shift ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "main.sh: unknown option: $1 (see --help)" >&2; exit 2 ;;
    *) echo "main.sh: unexpected argument: $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
# The arguments are checked before anything is built.
case "$build" in
  PlumetaZEVDevice2018_2 | PlumetaZEVDevice2015_2 | PlumetaZEVDevice2014_2 | PlumetaZEVDevice2017_2 | \
    PlumetaZEVDevice2014 | PlumetaZEVDevice2015 | PlumetaZEVDevice2017 | PlumetaZEVDevice2018) ;;
  *) echo "main.sh: no such build: $build (PlumetaZEVDevice2018_2, ..2015_2, ..2014_2, ..2017_2," \
       "..2014, ..2015, ..2017, ..2018)" >&2; exit 2 ;;
esac
if [ -n "$timeout" ] && ! { [[ "$timeout" =~ ^[0-9]{1,4}$ ]] && ((10#$timeout >= 1 && 10#$timeout <= 3600)); }; then
  echo "main.sh: --timeout takes 1 to 3600 seconds: $timeout" >&2
  exit 2
fi
if ((person)) && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "main.sh: --person needs a display (DISPLAY or WAYLAND_DISPLAY)" >&2
  exit 2
fi
timeout=${timeout:-$( ((person)) && echo 300 || echo 60)}

scripts/deps.sh main
BUILD=${PLUMETA_MAIN_DIR:-build-release}
DEMO=$(mkdir -p "${PLUMETA_DEMO_DIR:-demo}" && cd "${PLUMETA_DEMO_DIR:-demo}" && pwd)
PREFIX=$DEMO/prefix
ROOT=$DEMO/root

echo "== building into $BUILD"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMETA_TESTS=OFF > "$DEMO/configure.log"
cmake --build "$BUILD" ${PLUMETA_JOBS:+-j "$PLUMETA_JOBS"}

echo "== installing into $PREFIX"
cmake --install "$BUILD" --prefix "$PREFIX" > "$DEMO/install.log"
echo "plumeta-host, plumeta-setup and Zolnar in $PREFIX/bin; the eight servers in $PREFIX/libexec;" \
  "activation files in $PREFIX/share/dbus-1/services"

# The port finder against the sample device table, with the server's criteria
# (its exit status is the pad's COM port, so a non-zero status is no failure).
echo "== Zolnar against the sample device table"
status=0
D2XX_DEVICE_TABLE=$PREFIX/share/plumeta/d2xx/sample-devices.txt \
  "$PREFIX/bin/Zolnar" -vid 0403 -pid 6001 -pid 7110 -sn TAVEXBSB || status=$?
echo "Zolnar exit status: $status (the pad's COM port)"

echo "== preparing the machine root $ROOT"
"$PREFIX/bin/plumeta-setup" --root "$ROOT" | tail -n 1
# The demo's settings for every edition: log on, LCD buttons and sign line,
# the capture window shown, JPEG images.
cp "$PREFIX/share/plumeta/demo/HKLM.reg" "$ROOT/registry/HKLM.reg"

echo "== starting a private session bus"
BUS=$(mktemp -d "${TMPDIR:-/tmp}/plumeta-bus.XXXXXX")
bus_pid=
stop_bus() {
  if [ -n "$bus_pid" ]; then
    kill "$bus_pid" 2>/dev/null || true
    wait "$bus_pid" 2>/dev/null || true
    echo "the private bus is stopped"
  fi
  rm -rf "$BUS"
}
trap stop_bus EXIT
sed -e "s|@SOCKET@|$BUS/socket|" -e "s|@SERVICES@|$PREFIX/share/dbus-1/services|" \
  "$PREFIX/share/plumeta/dbus/private-session.conf.in" > "$BUS/bus.conf"
# What the bus gives the servers it starts: the machine root, the sample
# device table for the port finder, and either the demo signer (offscreen,
# nobody answering boxes) or the person's display.
bus_env=(PLUMETA_ROOT="$ROOT" D2XX_DEVICE_TABLE="$PREFIX/share/plumeta/d2xx/sample-devices.txt")
if ((person)); then
  unset=(-u DBUS_SESSION_BUS_ADDRESS -u PLUMETA_SIGNER_SCRIPT -u QT_QPA_PLATFORM)
else
  unset=(-u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY)
  bus_env+=(QT_QPA_PLATFORM=offscreen PLUMETA_UNATTENDED=1
    PLUMETA_SIGNER_SCRIPT="${PLUMETA_DEMO_SIGNER:-$PREFIX/share/plumeta/demo/signer-script.txt}")
fi
env "${unset[@]}" "${bus_env[@]}" dbus-daemon --config-file="$BUS/bus.conf" --nofork \
  --print-address=1 > "$BUS/address" 2> "$DEMO/bus.log" &
bus_pid=$!
for _ in $(seq 100); do
  [ -s "$BUS/address" ] && break
  sleep 0.1
done
if [ ! -s "$BUS/address" ]; then
  echo "main.sh: dbus-daemon gave no address (see $DEMO/bus.log)" >&2
  exit 1
fi
echo "bus $(head -n 1 "$BUS/address") (servers' stderr: $DEMO/bus.log)"

host_options=()
[ -n "${PLUMETA_DEMO_TIME_STAMP:-}" ] && host_options+=(--time-stamp "$PLUMETA_DEMO_TIME_STAMP")
if ((person)); then
  host_options+=(--person)
  echo "== signing: on the virtual pad's window (beside the capture window) tap \"->\" to turn the" \
    "text pages, sign on the signing page, then tap \"OK\" (or press Accept)"
else
  host_options+=(--unattended)
  echo "== signing, headless: the demo signer script signs and taps OK"
fi
content="Contract 2024-117 between Tavex Ltd. and the signer. I have read the terms of this contract, \
including the conditions of payment, delivery and warranty, and I agree to them. I confirm that the \
details I gave are true and complete."
set +e
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$BUS/address") "$PREFIX/bin/plumeta-host" --build "$build" \
  --root "$ROOT" --timeout "$timeout" --content "$content" "${host_options[@]}" | tee "$DEMO/host.log"
host_status=${PIPESTATUS[0]}
set -e
stop_bus
bus_pid=

echo "== done"
if [ "$host_status" -ne 0 ]; then
  # The reason is often in what the servers wrote, not in the host's lines.
  echo "== the end of the servers' output ($DEMO/bus.log)" >&2
  tail -n 25 "$DEMO/bus.log" >&2 || true
  echo "the signing did not go through (plumeta-host exit status $host_status; see $DEMO/host.log" \
    "and $DEMO/bus.log)" >&2
  exit 1
fi
summary() { sed -n "s/^  $1 \{1,\}\([^ ]*\).*/\1/p" "$DEMO/host.log"; }
echo "image:          $(summary image)"
echo "signature file: $(summary 'signature file')"
echo "log:            $(summary log)"
