#!/usr/bin/env bash
# Makes the screenshots of README.md with scripted runs of the program, so
# that they always show the program as it is: the start screen, a painted
# picture at zoom, an open menu, the file dialog and the planned program's
# tools. Each is the 320 by 200
# screen scaled to 640 by 400 with square pixels.
#
#   tools/make-screenshots.sh [BUILD_DIR]     BUILD_DIR defaults to build/release
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
out="$root/docs/screenshots"
if [ ! -x "$build/pelmora" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j"$(nproc)" --target pelmora >/dev/null
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out"

# Drive C: is the scratch folder, so the dialog lists only what is made here.
cd "$scratch"
export PELMORA_DRIVE_C="$scratch"
# The undo history's cache in the scratch folder, not the user's.
export PELMORA_CACHE="$scratch/.cache"

# A picture to list in the dialog, saved by the program itself.
"$build/pelmora" --script - >/dev/null 2>&1 <<'SCRIPT' || true
wait 1100
key Enter
wait 10
key Enter
wait 10
key Enter
wait 100
key F3
wait 100
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
type SUNSET.DPC
key Enter
wait 1500
SCRIPT

"$build/pelmora" --script - >/dev/null 2>&1 <<'SCRIPT' || true
wait 1050
screenshot start.png
key Enter
wait 10
key Enter
wait 10
key Enter
wait 100
# Zoom in twice on the picture, then paint with the marker and the rollers.
key 2
move 30 60
wait 50
down left
wait 100
up left
wait 50
key 3
key +
wait 50
key +
wait 50
move 40 70
wait 50
down left
wait 50
move 60 80
wait 50
move 80 90
wait 50
move 100 100
wait 50
up left
wait 50
key F6
wait 50
key 4
move 50 120
wait 50
down right
wait 50
move 70 120
wait 50
move 90 120
wait 50
up right
wait 50
move 150 150
wait 100
screenshot painting.png
# The Edit menu with its highlight.
move 50 20
down left
wait 50
up left
move 60 86
wait 100
screenshot menu.png
move 200 150
down left
wait 50
up left
wait 50
# The load dialog.
key F2
wait 600
screenshot dialog.png
key Esc
wait 100
SCRIPT

# The planned program's tools: shapes, a fill, a selection and a pasted
# brush held at the pointer.
"$build/pelmora" --script - >/dev/null 2>&1 <<'SCRIPT' || true
wait 1100
key Enter
wait 10
key Enter
wait 10
key Enter
wait 100
key F1
wait 50
key y
wait 50
type 150
key Enter
wait 50
type 60
key Enter
wait 50
# A filled oval in the left colour, a box and a line in the right.
key F8
wait 50
key 8
wait 50
key 8
wait 50
key 8
wait 50
key 8
wait 50
key 8
wait 50
move 20 50
down left
wait 50
move 120 140
wait 50
up left
wait 50
key 8
wait 50
key 8
wait 50
key 8
wait 50
key +
wait 50
move 140 50
down right
wait 50
move 200 100
wait 50
up right
wait 50
key 8
wait 50
move 130 140
down right
wait 50
move 290 60
wait 50
up right
wait 50
# A fill of the desk under the oval, and the box's inside.
key F6
wait 50
key 0
wait 50
move 170 75
down left
wait 50
up left
wait 50
# A selection copied and pasted as a brush.
key 9
wait 50
move 40 70
down left
wait 50
move 100 120
wait 50
up left
wait 50
key c
wait 50
key v
wait 50
move 210 110
wait 50
down left
wait 50
up left
wait 50
move 230 120
wait 100
screenshot tools.png
SCRIPT

for shot in start painting menu dialog tools; do
  convert "$shot.png" -filter point -resize 200% "$out/$shot.png"
done
echo "screenshots written to $out"
