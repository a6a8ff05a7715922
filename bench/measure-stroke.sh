#!/usr/bin/env bash
# Measures how far a fast stroke let go at once reaches, under Xvfb on a
# 1920 by 1200 screen without a window manager or GPU: xdotool presses the
# left button, drags 200 pixels to the right in STEPS moves of equal length,
# STEP_MS apart, and lets go right after the last move; then the window is
# read back (ImageMagick's import) and the row of the stroke searched for
# the last painted pixel. The shortfall of a stroke is how many pixels of
# the drag lie past it: 0 when the line reaches the point where the button
# went up. The planned program and the classic one (--classic), each at
# scale 1 (a screen pixel a window pixel) with the marker on a picture of
# 150 by 40 pixels at zoom 2, and beside them GrafX2 from Debian, another
# paint program of the same kind, at its own start-up size (a picture pixel
# a window pixel) with its start-up brush, in the same X server.
#
#   bench/measure-stroke.sh [BUILD_DIR]     BUILD_DIR defaults to build/test
#
# TRIALS (15 at most, default 15), STEPS (default 10) and STEP_MS (default
# 10: 200 pixels in about 100 ms) change the strokes. GrafX2 is installed
# with apt-get when it is missing and the script may (as root); otherwise
# its line says why it is missing. With SHOTS=DIR set, the window after the
# last stroke is kept in DIR as a PNG for each program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/test}" && pwd)"
program="$build/pelmora"
trials=${TRIALS:-15}
steps=${STEPS:-10}
step_ms=${STEP_MS:-10}
[ "$trials" -ge 1 ] && [ "$trials" -le 15 ] || { echo "TRIALS must be 1 to 15" >&2; exit 2; }
[ "$steps" -ge 1 ] && [ "$steps" -le 200 ] || { echo "STEPS must be 1 to 200" >&2; exit 2; }
work=$(mktemp -d /tmp/pelmora-stroke.XXXXXX)
xvfb_pid="" program_pid=""
# GrafX2 takes no notice of SIGTERM: it is ended with SIGKILL.
program_signal=TERM
cleanup() {
  if [ -n "$program_pid" ]; then
    kill -s "$program_signal" "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
unset SDL_AUDIODRIVER

window_of() {
  local name=$1 window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window named $name" >&2; exit 1; }
  echo "$window"
}

# Row Y of the window, one "R G B" line a pixel, into FILE.
read_row() {
  local window=$1 y=$2 file=$3
  import -window "$window" "$work/shot.png"
  convert "$work/shot.png" -crop "x1+0+$y" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 >"$file"
}

# One stroke in WINDOW along row Y from X to X + 200, then the pointer
# parked at PARK ("X,Y" in the window, away from the strokes); appends the
# stroke's shortfall to FILE. The row is compared with itself as it was
# before the stroke: a pixel that changed is painted.
stroke() {
  local window=$1 x=$2 y=$3 park=$4 file=$5
  local -a drag=(mousemove --window "$window" "$x" "$y" sleep 0.15 mousedown 1)
  local k
  for k in $(seq "$steps"); do
    drag+=(sleep "$(awk -v ms="$step_ms" 'BEGIN {printf "%.3f", ms / 1000}')")
    drag+=(mousemove --window "$window" $((x + 200 * k / steps)) "$y")
  done
  drag+=(mouseup 1)
  read_row "$window" "$y" "$work/before.txt"
  xdotool "${drag[@]}"
  sleep 0.3
  xdotool mousemove --window "$window" "${park%,*}" "${park#*,}"
  sleep 0.3
  read_row "$window" "$y" "$work/after.txt"
  # The last painted pixel from the press on (a pixel before it allowed for
  # the marker's block at zoom 2), as a shortfall from the release.
  paste -d' ' "$work/before.txt" "$work/after.txt" | awk -v from=$((x - 2)) -v to=$((x + 260)) -v end=$((x + 200)) '
    { i = NR - 1 }
    i >= from && i <= to && ($1 != $4 || $2 != $5 || $3 != $6) { last = i; painted = 1 }
    END { if (!painted) print 200; else print (end - last > 0 ? end - last : 0) }' >>"$file"
}

# "reached N of M; shortfall median A, worst B px; painted length median C px" of FILE.
summary() {
  sort -n "$1" | awk '{v[++n] = $1; if ($1 <= 1) reached++}
    END { m = int((n + 1) / 2)
      printf "%d of %d strokes reach the release point; shortfall median %d px, worst %d px; line median %d of 200 px\n",
        reached, n, v[m], v[n], 200 - v[m] }'
}

# The paint program at scale 1 on P.DPC, 150 by 40 pixels of colour 5: the
# view at zoom 2 from window pixel (3, 40); strokes from (10, 44 + 4k) to
# (210, 44 + 4k), the pointer parked on the desktop below the window.
measure_program() {
  local mode=$1
  shift
  mkdir -p "$work/$mode"
  { printf '\225\000\047\000'; printf '\005\000%.0s' $(seq 6000); } >"$work/$mode/P.DPC"
  xdotool mousemove 1900 1190
  (cd "$work/$mode" && HOME="$work/$mode" XDG_CONFIG_HOME="$work/$mode" exec "$program" --scale 1 "$@" P.DPC \
    >/dev/null 2>"$work/$mode/err.txt") &
  program_pid=$!
  local window
  window=$(window_of "^Pelmora Studio R2$")
  sleep 2
  for _ in 1 2 3; do xdotool key Return; sleep 0.6; done
  xdotool key 3
  sleep 0.3
  : >"$work/$mode-shortfall.txt"
  local k
  for k in $(seq 0 $((trials - 1))); do
    stroke "$window" 10 $((44 + 4 * k)) 160,140 "$work/$mode-shortfall.txt"
  done
  [ -n "${SHOTS:-}" ] && cp "$work/shot.png" "$SHOTS/stroke-$mode.png"
  echo "$mode: $(summary "$work/$mode-shortfall.txt")"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

echo "strokes of 200 px in $steps moves ${step_ms} ms apart, let go at once, $trials each"
measure_program planned
measure_program classic --classic

# GrafX2 at its own start-up size (640 by 480): strokes from (100, 60 + 20k)
# to (300, 60 + 20k) of its picture, the pointer parked at (500, 40).
if ! command -v grafx2 >/dev/null && [ "$(id -u)" = 0 ]; then
  apt-get install -y grafx2 >"$work/apt.txt" 2>&1 || true
fi
if command -v grafx2 >/dev/null; then
  mkdir -p "$work/grafx2/.config"
  xdotool mousemove 1900 1190
  (cd "$work/grafx2" && HOME="$work/grafx2" exec grafx2 >/dev/null 2>&1) &
  program_pid=$!
  program_signal=KILL
  window=$(window_of "^GrafX2$")
  sleep 3
  xdotool mousemove --window "$window" 300 200
  sleep 0.3
  xdotool key Escape
  sleep 1
  : >"$work/grafx2-shortfall.txt"
  for k in $(seq 0 $((trials - 1))); do
    stroke "$window" 100 $((60 + 20 * k)) 500,40 "$work/grafx2-shortfall.txt"
  done
  [ -n "${SHOTS:-}" ] && cp "$work/shot.png" "$SHOTS/stroke-grafx2.png"
  echo "GrafX2 $(dpkg-query -W -f '${Version}' grafx2 2>/dev/null): $(summary "$work/grafx2-shortfall.txt")"
  kill -s KILL "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
else
  echo "GrafX2: not measured: it is not installed and could not be (apt-get install grafx2 needs root and the archive)"
fi
