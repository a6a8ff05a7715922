#!/usr/bin/env bash
# Measures the window host against its targets under Xvfb on a 1920 by 1200
# screen, without a window manager or a GPU: the CPU of one core that the
# idle program takes with each tool chosen and the pointer in the window,
# its peak memory and threads, the time until its window is mapped, and the
# presentation benchmarks beside memcpy.
#
#   bench/measure.sh [BUILD_DIR]     BUILD_DIR defaults to build/test
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/test}" && pwd)"
program="$build/pelmora"
work=$(mktemp -d /tmp/pelmora-measure.XXXXXX)
xvfb_pid="" program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
cc -O2 -o "$work/map_time" "$root/bench/map_time.c" -lX11

# The time to the window, the median of 11 starts.
cd "$work"
for _ in $(seq 11); do "$work/map_time" "$program"; done | sort -n | sed -n 6p >"$work/map"
echo "window mapped after: $(cat "$work/map") ms (median of 11)"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }

"$program" >/dev/null 2>"$work/err.txt" &
program_pid=$!
sleep 3
for _ in 1 2 3; do xdotool key Return; sleep 0.6; done
window=$(xdotool search --onlyvisible --name "^Pelmora Studio R2$" | head -n1)
xdotool mousemove --window "$window" 800 500
worst=0
line=""
for tool in 1 2 3 4 5 6 7 8 9 0; do
  xdotool key "$tool"
  sleep 1
  before=$(cpu_ticks)
  sleep 8
  after=$(cpu_ticks)
  # hundredths of a percent of one core
  share=$(((after - before) * 10000 / (ticks * 8)))
  line+=" $tool:$((share / 100)).$(printf '%02d' $((share % 100)))%"
  [ "$share" -gt "$worst" ] && worst=$share
done
echo "idle CPU of one core by tool, 8 s each:$line"
echo "idle CPU, the worst tool: $((worst / 100)).$(printf '%02d' $((worst % 100)))%"
xdotool key alt+Return
sleep 1
xdotool mousemove 600 600
sleep 1
xdotool key alt+Return
sleep 1
echo "peak memory (VmHWM), window and full screen: $(awk '/VmHWM/ {print $2, $3}' "/proc/$program_pid/status")," \
  "threads: $(awk '/Threads/ {print $2}' "/proc/$program_pid/status")"
echo "standard error: $(wc -c <"$work/err.txt") bytes"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""

if [ -x "$build/bench/pelmora_bench" ]; then
  "$build/bench/pelmora_bench" --benchmark_filter='Present|Memcpy' --benchmark_min_time=0.2 2>/dev/null |
    grep -E '^BM_'
fi
