#!/usr/bin/env bash
# The idle cost of the planned program's windows, measured as bench/measure.sh
# measures the idle program: the window host under Xvfb on a 1920 by 1200
# screen, without a window manager or a GPU, the pointer still in the
# window, and the CPU of one core the program takes over 8 s (its user and
# system time from /proc). Measured: (a) after the start; (b) after each of
# the palette editor (P), the Options page (F10), Controls (L), Other Opts
# (K), the help's index (?), About (Q) and the file dialog (F2) has been
# opened and closed again with Esc; (c) while each of them is open. Prints a
# table in Markdown. With SHOTS=DIR set, the window is written to DIR as a
# PNG (ImageMagick's import) while each is open, to see that it was.
#
# The program runs in a scratch folder that is its drive C:, with a settings
# file of its own (--settings) and HOME and XDG_CONFIG_HOME there too, so
# that the user's settings are neither read nor written.
#
#   bench/measure-idle.sh [BUILD_DIR] [SECONDS]   BUILD_DIR defaults to build/test, SECONDS to 8
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/test}" && pwd)"
seconds="${2:-8}"
program="$build/pelmora"
work=$(mktemp -d /tmp/pelmora-idle.XXXXXX)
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

mkdir -p "$work/c" "$work/home"
printf '# the idle measurement'"'"'s\n' >"$work/settings"
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
# The share of one core over the measured seconds, in hundredths of a
# percent, after a second for what the last key started to settle.
idle_share() {
  sleep 1
  local before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  echo $(((after - before) * 10000 / (ticks * seconds)))
}
percent() { echo "$(($1 / 100)).$(printf '%02d' $(($1 % 100)))%"; }

cd "$work/c"
HOME="$work/home" XDG_CONFIG_HOME="$work/home" PELMORA_DRIVE_C="$work/c" PELMORA_CACHE="$work/cache" \
  "$program" --settings "$work/settings" >/dev/null 2>"$work/err.txt" &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --name "^Pelmora Studio R2$" | head -n1)
# The start notice fades in and out before the first box takes a key.
sleep 3
for _ in 1 2 3; do xdotool key Return; sleep 0.6; done
xdotool mousemove --window "$window" 800 500

rows=()
start=$(idle_share)
rows+=("| after the start | $(percent "$start") | | |")
worst=$start
for case in "palette editor:p" "Options page:F10" "Controls:l" "Other Opts:k" "help index:question" \
            "About:q" "file dialog:F2"; do
  name="${case%%:*}" key="${case#*:}"
  xdotool key "$key"
  open=$(idle_share)
  if [ -n "${SHOTS:-}" ]; then mkdir -p "$SHOTS" && import -window "$window" "$SHOTS/${name// /-}.png"; fi
  xdotool key Escape
  closed=$(idle_share)
  rows+=("| $name | | $(percent "$open") | $(percent "$closed") |")
  for share in "$open" "$closed"; do [ "$share" -gt "$worst" ] && worst=$share; done
done
# Five views (W four times) with the grid showing (#), the top one zoomed
# to 5 by three clicks of the zoom tool at screen pixel (100, 120) so that
# the grid's lines are drawn, the pointer back where it was.
scale=$(($(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p') / 320))
xdotool key W W W W numbersign 2
for _ in 1 2 3; do xdotool mousemove --window "$window" $((100 * scale)) $((120 * scale)) click 1; sleep 0.3; done
xdotool key 1 mousemove --window "$window" 800 500
views=$(idle_share)
if [ -n "${SHOTS:-}" ]; then mkdir -p "$SHOTS" && import -window "$window" "$SHOTS/views-and-grid.png"; fi
rows+=("| five views and the grid | | $(percent "$views") | |")
[ "$views" -gt "$worst" ] && worst=$views
echo "idle CPU of one core, ${seconds} s each, the pointer still:"
echo "| | idle | while open | after it closed |"
echo "|---|---|---|---|"
printf '%s\n' "${rows[@]}"
echo "the most: $(percent "$worst"); the start's $(percent "$start")"
echo "standard error: $(wc -c <"$work/err.txt") bytes"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
if [ -n "$(ls -A "$work/home")" ]; then echo "measure-idle: the program wrote into its HOME" >&2; exit 1; fi
