#!/usr/bin/env bash
# Makes the README's pictures from the real programs, the same on every run
# (a fixed time stamp, a fixed virtual screen, the pictures' own time chunks
# left out), so that git sees no change when nothing changed:
#  1. the main job headless with the demo signer script, which saves a picture
#     of the pad's LCD or of the capture window at each
#     "# picture <name> pad|window" line, as docs/<name>.png;
#  2. the main job with --person on a virtual screen (Xvfb, 1920 x 1080, the
#     openbox window manager), where xdotool moves the mouse as a person
#     would: it taps "->" on the pad's window, signs the demo script's
#     strokes, taps OK and answers the host's window; screenshots of the
#     whole screen go to docs/person-*.png.
# Fonts differ between machines, so the pictures are made on the kind of
# machine CI runs on. Arguments go to scripts/main.sh (both runs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh pictures
mkdir -p docs
docs=$(cd docs && pwd)
case "$docs" in *[[:space:]]*) echo "make-readme-pictures.sh: $docs holds a blank" >&2; exit 2 ;; esac
export PLUMETA_DEMO_TIME_STAMP="2026-12-14 13:01"
work=$(mktemp -d)
xvfb_pid=
wm_pid=
main_pid=
cleanup() {
  for pid in $main_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
# A picture without the time chunks that would differ on every run.
keep() { convert "$1" -strip -define png:exclude-chunks=date,time "$2"; }
# A screenshot cut to its windows, with a margin.
keep_screen() { convert "$1" -trim +repage -bordercolor black -border 24 "$1" && keep "$1" "$2"; }
# The capture window opens where it was left (HKCU.reg): each run starts from its designed place.
forget_window_place() { rm -f "${PLUMETA_DEMO_DIR:-demo}/root/registry/HKCU.reg"; }

echo "== pictures 1: headless, the demo signer script"
# The folder as a sed replacement text (the expression's delimiter is a comma).
docs_text=$(printf '%s' "$work" | sed 's/[\\&,]/\\&/g')
sed -E "s,^# picture ([a-z-]+) (pad|window)\$,snapshot \\2 $docs_text/\\1.png," \
  resources/demo/signer-script.txt > "$work/script.txt"
grep -q '^snapshot ' "$work/script.txt" || { echo "make-readme-pictures.sh: the demo script asks for no picture" >&2; exit 1; }
rm -f docs/*.png
forget_window_place
PLUMETA_DEMO_SIGNER=$work/script.txt scripts/main.sh "$@"
for picture in "$work"/*.png; do keep "$picture" "docs/$(basename "$picture")"; done

echo "== pictures 2: a person signs with the mouse on a virtual screen"
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
for _ in $(seq 100); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.1; done
openbox > "$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 1
forget_window_place
scripts/main.sh --person "$@" > "$work/main.log" 2>&1 &
main_pid=$!
# Waits until a line shows in the main job's output; fails when the job ended first.
wait_for() {
  for _ in $(seq 1800); do
    grep -q "$1" "$work/main.log" && return 0
    kill -0 "$main_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/main.log" >&2
  echo "make-readme-pictures.sh: the main job never showed \"$1\"" >&2
  exit 1
}
wait_for "^waiting for the signer"
pad=$(xdotool search --sync --name "Scrivex virtual pad" | head -n 1)
sleep 1.5  # the pad's window moves beside the capture window, the LCD draws
eval "$(xdotool getwindowgeometry --shell "$pad")"
scale=$((WIDTH / 320))
# Moves the mouse to an LCD point of the pad's window.
at() { echo "mousemove --window $pad $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2))"; }
# Taps an LCD point as the demo script's taps do (the pen-up timer runs 600 ms after).
tap() { xdotool $(at "$1" "$2") sleep 0.2 click 1 sleep 1; }
# Signs one stroke of the demo script: the pen goes down, through its points, and up.
stroke() {
  local first=1 commands=()
  for point in "$@"; do
    commands+=($(at "${point%,*}" "${point#*,}") sleep 0.03)
    if ((first)); then commands+=(mousedown 1 sleep 0.05); first=0; fi
  done
  xdotool "${commands[@]}" mouseup 1 sleep 0.3
}
shot() { import -window root "$work/shot.png" && keep_screen "$work/shot.png" "docs/$1.png"; }

shot person-text-page
tap 10 96
grep '^stroke lcd ' resources/demo/signer-script.txt | while read -r _ _ points; do
  # shellcheck disable=SC2086
  stroke $points
done
sleep 0.5
shot person-signing-page
tap 10 228
box=$(xdotool search --sync --name "^plumeta-host$" | head -n 1)
sleep 1
shot person-signed
xdotool key --window "$box" Return
status=0
wait "$main_pid" || status=$?
main_pid=
cat "$work/main.log"
if [ "$status" -ne 0 ]; then
  echo "make-readme-pictures.sh: the person's signing did not go through" >&2
  exit 1
fi
echo "== pictures"
ls -l docs/*.png
