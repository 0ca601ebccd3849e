#!/usr/bin/env bash
# Makes the README's pictures from the real programs: the main job runs
# headless with the demo signer script, which here saves a picture of the
# pad's LCD or of the capture window at each "# picture <name> pad|window"
# line, as docs/<name>.png. Fonts differ between machines, so the pictures
# are made on the kind of machine CI runs on. Arguments go to scripts/main.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p docs
docs=$(cd docs && pwd)
case "$docs" in *[[:space:]]*) echo "make-readme-pictures.sh: $docs holds a blank" >&2; exit 2 ;; esac
script=$(mktemp)
trap 'rm -f "$script"' EXIT
# The folder as a sed replacement text (the expression's delimiter is a comma).
docs_text=$(printf '%s' "$docs" | sed 's/[\\&,]/\\&/g')
sed -E "s,^# picture ([a-z-]+) (pad|window)\$,snapshot \\2 $docs_text/\\1.png," resources/demo/signer-script.txt > "$script"
grep -q '^snapshot ' "$script" || { echo "make-readme-pictures.sh: the demo script asks for no picture" >&2; exit 1; }
rm -f docs/*.png
PLUMETA_DEMO_SIGNER=$script scripts/main.sh "$@"
echo "== pictures"
ls -l docs/*.png
