#!/usr/bin/env bash
# Measures how soon the window host shows what the pointer did, under Xvfb
# on a 1920 by 1200 screen without a window manager or GPU, the window at
# scale 5: the delay from an X pointer motion (XTest) to the cursor drawn at
# its new place in the window, and from a button press to the first painted
# pixel on the screen, each as the X server's copy of the window shows it
# (bench/pointer_time.c reads it back until it changes); then the CPU of one
# core that the idle program takes, the pointer still in the window. The
# planned program and the classic one (--classic), and beside them GrafX2
# from Debian, another paint program of the same kind, in the same X server.
#
#   bench/measure-pointer.sh [BUILD_DIR]     BUILD_DIR defaults to build/test
#
# GrafX2 is installed with apt-get when it is missing and the script may
# (as root); otherwise its lines say why they are missing. The trials rest
# 150 to 250 ms apart, chosen at random, so that they fall at every point
# of the program's 50 ms pass.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/test}" && pwd)"
program="$build/pelmora"
moves=${MOVES:-61}
presses=${PRESSES:-41}
work=$(mktemp -d /tmp/pelmora-pointer.XXXXXX)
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

cc -O2 -o "$work/pointer_time" "$root/bench/pointer_time.c" -lX11 -l:libXtst.so.6
Xvfb -displayfd 3 -noreset -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
unset SDL_AUDIODRIVER

# "median M, 90th percentile P, worst W ms (N)" of the numbers in FILE.
summary() {
  sort -n "$1" | awk '$1 != "none" {v[++n] = $1} END {
    if (n == 0) { print "no change seen"; exit }
    m = int((n + 1) / 2); p = int(n * 0.9 + 0.999)
    printf "median %.1f, 90th percentile %.1f, worst %.1f ms (%d trials)\n", v[m], v[p], v[n], n }'
  local missed
  missed=$(grep -c none "$1" || true)
  [ "$missed" = 0 ] || echo "  $missed trials showed no change within 2 s"
}

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# The CPU of one core that process PID takes over 8 s, as "N.NN%".
idle_share() {
  local before after share
  before=$(cpu_ticks "$1")
  sleep 8
  after=$(cpu_ticks "$1")
  share=$(((after - before) * 10000 / (ticks * 8)))
  echo "$((share / 100)).$(printf '%02d' $((share % 100)))%"
}

window_of() {
  local name=$1 window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window named $name" >&2; exit 1; }
  echo "$window"
}

# The paint program: the start boxes passed, the pointer tool's cursor moved
# between (200, 50) and (250, 100) on the desktop, the top-left 2 by 2
# pixels of the cursor watched; then the marker at size 5 pressed at
# (10, 50) over the start picture, its dab watched left of and above the
# cursor, at (5, 46) to (8, 49); then the idle cost.
measure_program() {
  local mode=$1
  shift
  mkdir -p "$work/$mode"
  xdotool mousemove 1900 1190
  (cd "$work/$mode" && exec "$program" --scale 5 "$@" >/dev/null 2>"$work/$mode/err.txt") &
  program_pid=$!
  local window
  window=$(window_of "^Pelmora Studio R2$")
  sleep 2
  for _ in 1 2 3; do xdotool key Return; sleep 0.6; done
  xdotool mousemove --window "$window" 1002 252
  sleep 0.5
  "$work/pointer_time" motion "$window" 1002 252 1252 502 -2 -2 10 10 "$moves" >"$work/$mode-motion.txt"
  echo "$mode: pointer motion to the cursor at its new place: $(summary "$work/$mode-motion.txt")"
  xdotool key 3
  for _ in 1 2 3 4; do sleep 0.1; xdotool key plus; done
  xdotool mousemove --window "$window" 52 252
  sleep 0.5
  "$work/pointer_time" press "$window" 52 252 25 230 20 20 "$presses" alternate >"$work/$mode-press.txt"
  echo "$mode: button press to the first painted pixel: $(summary "$work/$mode-press.txt")"
  xdotool key 1
  xdotool mousemove --window "$window" 1002 252
  sleep 1
  local pointer marker
  pointer=$(idle_share "$program_pid")
  xdotool key 3
  sleep 1
  marker=$(idle_share "$program_pid")
  echo "$mode: idle CPU of one core, the pointer still in the window, 8 s each: pointer tool $pointer, marker $marker"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

measure_program planned
measure_program classic --classic

# GrafX2 at its own start-up size (640 by 480, a picture pixel a window
# pixel): its crosshair moved between (200, 150) and (400, 250) of the
# picture, the 13 by 13 pixels around the pointer watched; then a press of
# the right button at (300, 200) over a pixel the left button has painted,
# that pixel watched (its brush, shown at the pointer, is hidden while a
# button is down, and the painted pixel shows).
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
  "$work/pointer_time" motion "$window" 200 150 400 250 -6 -6 13 13 "$moves" >"$work/grafx2-motion.txt"
  echo "GrafX2 $(dpkg-query -W -f '${Version}' grafx2 2>/dev/null): pointer motion to the cursor at its new place: $(summary "$work/grafx2-motion.txt")"
  xdotool mousemove --window "$window" 300 200
  sleep 0.5
  "$work/pointer_time" press "$window" 300 200 300 200 1 1 "$presses" right >"$work/grafx2-press.txt"
  echo "GrafX2: button press to the first painted pixel: $(summary "$work/grafx2-press.txt")"
  xdotool mousemove --window "$window" 200 150
  sleep 1
  echo "GrafX2: idle CPU of one core, the pointer still in the window, 8 s: $(idle_share "$program_pid")"
  kill -s KILL "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
else
  echo "GrafX2: not measured: it is not installed and could not be (apt-get install grafx2 needs root and the archive)"
fi
