#!/bin/bash
# A run in the real window recorded with --record, then replayed with
# --script in a fresh copy of the folder it started in: the replay ends with
# the same files, byte for byte. The first run, driven by xdotool under Xvfb: the
# start boxes, the marker ("3") dragged over the picture, the Edit menu
# opened from its title and Flip chosen, a save through the dialog (F3, the
# mask rubbed out, TEST.DPC typed, Enter), and the end by Ctrl-B. Each key
# and click is sent only once what takes it is on the screen.
#
# A second run ends by two closes of the window instead: its recording is
# complete all the same.
#
# Usage: record_test.sh PROGRAM
# With KEEP_RECORD_TEST set to a folder, the recordings are kept there.
set -u

if [ $# -ne 1 ]; then
  echo "usage: $0 PROGRAM" >&2
  exit 2
fi
BINARY=$(realpath "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/xvfb.sh
. "$HERE/../support/xvfb.sh"
TITLE="Pelmora Studio R2"

WORK=$(mktemp -d /tmp/pelmora-record-test.XXXXXX)
WORK=$(realpath "$WORK")
# The user's settings are never read: the window finds none at its place.
export XDG_CONFIG_HOME="$WORK/config"
# Nor the user's cache: the undo history's older steps go to the work folder.
export PELMORA_CACHE="$WORK/cache"
XVFB_PID=""
PROGRAM_PID=""

cleanup() {
  if [ -n "$PROGRAM_PID" ]; then kill "$PROGRAM_PID" 2>/dev/null; wait "$PROGRAM_PID" 2>/dev/null; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
  [ -n "${KEEP_RECORD_TEST:-}" ] && cp "$WORK"/*.txt "$KEEP_RECORD_TEST" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

STEP="setup"
fail() {
  echo "FAIL [$STEP]: $*" >&2
  if [ -f "$WORK/shot.png" ]; then
    kept="${TMPDIR:-/tmp}/pelmora-record-test-failure.png"
    cp "$WORK/shot.png" "$kept" && echo "--- the last screenshot: $kept" >&2
  fi
  for f in out.txt err.txt paint.txt close.txt replay-out.txt replay-err.txt; do
    [ -f "$WORK/$f" ] && { echo "--- $f:" >&2; head -c 4000 "$WORK/$f" >&2; }
  done
  exit 1
}

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$BINARY" ] || fail "no program at $BINARY"

start_xvfb "1024x768"
unset SDL_AUDIODRIVER
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$HERE/../lsan.supp:print_suppressions=0}"

# ---------------------------------------------------------------- helpers

# The colours of palette entries as the screen shows them, widened from 6
# to 8 bits.
read -r -a PAL <<<"$(od -An -v -tu1 "$(dirname "$BINARY")/data/PELM2.PAL" | tr "\n" " ")"
[ "${#PAL[@]}" -eq 768 ] || fail "PELM2.PAL does not hold 256 colours"
widen() { echo $(((($1 & 63) << 2) | (($1 & 63) >> 4))); }
colour_of() { echo "$(widen "${PAL[$(($1 * 3))]}") $(widen "${PAL[$(($1 * 3 + 1))]}") $(widen "${PAL[$(($1 * 3 + 2))]}")"; }
FACE=$(colour_of 143)       # the prompt boxes
DESKTOP=$(colour_of 107)
MENU=$(colour_of 138)       # the face of a menu: the panel colour 144 less 6
HIGHLIGHT=$(colour_of 85)   # the item under the pointer in a menu
BLACK="0 0 0"

# The window at scale 2, at the screen's corner (there is no window manager).
SCALE=2

screenshot() {
  import -window "$WINDOW" "$WORK/shot.png" 2>/dev/null || return 1
  read -r SHOT_W SHOT_H <<<"$(identify -format '%w %h' "$WORK/shot.png")"
  convert "$WORK/shot.png" -depth 8 "rgb:$WORK/shot.rgb"
}

# The colour "R G B" of screen pixel X, Y in the last screenshot.
pixel() {
  local rgb
  read -r -a rgb <<<"$(od -An -tu1 -j $((((($2 * SCALE + 1) * SHOT_W) + $1 * SCALE + 1) * 3)) -N3 "$WORK/shot.rgb")"
  echo "${rgb[*]}"
}

# A digest of the screen's rectangle X, Y, W by H in the last screenshot.
digest() {
  convert "$WORK/shot.png" -crop "$(($3 * SCALE))x$(($4 * SCALE))+$(($1 * SCALE))+$(($2 * SCALE))" +repage \
    -depth 8 rgb:- | md5sum | cut -c1-16
}

# Wait until the check (a command) holds for a fresh screenshot.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 100); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended while waiting for $what"
    screenshot && "$@" && return 0
    sleep 0.1
  done
  fail "$what: not seen within 10 s"
}

pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
digest_is_not() { [ "$(digest "$1" "$2" "$3" "$4")" != "$5" ]; }
shows_box() {
  local point
  for point in 90,85 230,85 160,88 120,90 200,90 90,115 230,115; do
    pixel_is "${point%,*}" "${point#*,}" "$FACE" || return 1
  done
}
shows_no_box() { ! shows_box; }
box_text() { digest 92 96 136 8; }
other_box() { shows_box && [ "$(box_text)" != "$1" ]; }

key() { xdotool key --clearmodifiers "$@" || fail "xdotool could not send $*"; }

# The pointer to screen pixel X, Y; then wait until the program has seen it
# move: the read-out at the panel's right end changes (the picture pixel
# under the pointer, empty off the picture).
COORDINATES="250 186 70 14"
point_at() {
  screenshot || fail "no screenshot"
  local before
  before=$(digest $COORDINATES)
  move_to "$1" "$2"
  wait_until "the coordinates after a move to ($1, $2)" digest_is_not $COORDINATES "$before"
}
# The pointer to screen pixel X, Y, where the read-out stays as it was (off
# the picture, under an open menu): the caller waits for what shows there.
move_to() {
  xdotool mousemove --window "$WINDOW" $(($1 * SCALE + 1)) $(($2 * SCALE + 1)) || fail "xdotool could not move"
}

# ---------------------------------------------------------------- runs

# Start a recorded run NAME in a fresh copy of the start folder, drive C:
# mapped to it: the folder $WORK/NAME, the recording $WORK/NAME.txt.
START_FOLDER="$WORK/start"
mkdir -p "$START_FOLDER/PICS"  # a folder in it, so that the dialog lists something
start_recorded_run() {
  local name=$1
  cp -r "$START_FOLDER" "$WORK/$name"
  xdotool mousemove 900 700 || fail "cannot park the pointer"
  (cd "$WORK/$name" && PELMORA_DRIVE_C="$WORK/$name" exec "$BINARY" --scale 2 --record "$WORK/$name.txt" \
    >"$WORK/out.txt" 2>"$WORK/err.txt") &
  PROGRAM_PID=$!
  wait_for_window
  xdotool windowfocus --sync "$WINDOW" || fail "cannot give the window the keyboard focus"
}

pass_start_boxes() {
  local text
  wait_until "the first start box" shows_box
  text=$(box_text)
  key Return
  wait_until "the second start box" other_box "$text"
  text=$(box_text)
  key Return
  wait_until "the third start box" other_box "$text"
  key Return
  wait_until "the main loop" shows_no_box
}

# The program has ended with exit code 0 and nothing on standard error.
expect_end() {
  for _ in $(seq 200); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$PROGRAM_PID" 2>/dev/null && fail "the program did not end within 10 s"
  wait "$PROGRAM_PID"
  local rc=$?
  PROGRAM_PID=""
  [ "$rc" -eq 0 ] || fail "exit code $rc; expected 0"
  [ ! -s "$WORK/err.txt" ] || fail "the program wrote on standard error"
}

# Replay the recording of run NAME in a fresh copy of the start folder
# ($WORK/NAME-replay): exit code 0, standard error ERR, the same standard
# output, and a folder the same as the run's, file for file, byte for byte.
replay() {
  local name=$1 err=$2
  cp -r "$START_FOLDER" "$WORK/$name-replay"
  (cd "$WORK/$name-replay" && PELMORA_DRIVE_C="$WORK/$name-replay" "$BINARY" --script "$WORK/$name.txt" \
    >"$WORK/replay-out.txt" 2>"$WORK/replay-err.txt")
  local rc=$?
  [ "$rc" -eq 0 ] || fail "the replay's exit code is $rc; expected 0"
  [ "$(cat "$WORK/replay-err.txt")" = "$err" ] || fail "the replay's standard error is not \"$err\""
  cmp -s "$WORK/out.txt" "$WORK/replay-out.txt" || fail "the replay's standard output differs from the run's"
  diff -r "$WORK/$name" "$WORK/$name-replay" || fail "the replay's folder differs from the run's"
}

# The recording's first lines and its last.
expect_frame() {
  local name=$1
  local head="# $TITLE 4.01: the input of a run in the window, in program time
# pelmora --scale 2 --record $WORK/$name.txt
# PELMORA_DRIVE_C=$WORK/$name
# replay it in a copy of the folder the run started in:
#   pelmora --script $WORK/$name.txt"
  [ -f "$WORK/$name.txt" ] || fail "no recording"
  [ "$(head -n5 "$WORK/$name.txt")" = "$head" ] || fail "the recording's header is not the expected one"
  [ "$(tail -n1 "$WORK/$name.txt")" = "# the run ended with exit code 0" ] ||
    fail "the recording's last line is not its end"
  # Nothing but the commands of input and waits.
  grep -v -E '^(#.*|wait [0-9]+|raw [0-9]+ [0-9]+|(down|up) (left|right)|key [^ ]+)$' "$WORK/$name.txt" &&
    fail "the recording has lines that are not input"
  return 0
}

# ---------------------------------------------------------------- strokes, a menu, a save, Ctrl-B

STEP="strokes, a menu and a save, ended by Ctrl-B"
start_recorded_run paint
pass_start_boxes

# The marker: the tool's name changes in the panel.
tool_name=$(digest 60 186 60 14)
key 3
wait_until "the marker's name" digest_is_not 60 186 60 14 "$tool_name"

# A stroke over the picture window (the start picture at zoom 2).
point_at 12 50
xdotool mousedown 1
point_at 30 62
point_at 48 80
point_at 20 90
xdotool mouseup 1

# The Edit menu: pressed on its title it opens; Flip, pressed, closes it.
point_at 50 20
xdotool mousedown 1
wait_until "the Edit menu" pixel_is 90 28 "$MENU"
xdotool mouseup 1
move_to 55 84
wait_until "Flip under the pointer" pixel_is 38 82 "$HIGHLIGHT"
xdotool mousedown 1
wait_until "the Edit menu closed" pixel_is 90 28 "$DESKTOP"
xdotool mouseup 1

# The save: the dialog's title band is black while it is up.
point_at 150 140
key F3
wait_until "the save dialog" pixel_is 200 36 "$BLACK"
key BackSpace BackSpace BackSpace BackSpace BackSpace
key shift+t shift+e shift+s shift+t period shift+d shift+p shift+c Return
wait_until "the save dialog closed" pixel_is 200 36 "$DESKTOP"

key ctrl+b
expect_end
[ -f "$WORK/paint/TEST.DPC" ] || fail "the run saved no TEST.DPC"
[ -f "$WORK/paint/UNDO.DAT" ] || fail "the run left no UNDO.DAT"

expect_frame paint
# Every key, in order: the start boxes, the marker, the dialog's, Ctrl-B.
keys=$(grep '^key ' "$WORK/paint.txt" | tr '\n' ' ')
[ "$keys" = "key Enter key Enter key Enter key 3 key F3 key Backspace key Backspace key Backspace key Backspace \
key Backspace key T key E key S key T key . key D key P key C key Enter key Ctrl-B " ] ||
  fail "the recorded keys are: $keys"
# The presses: the stroke, the title and Flip.
[ "$(grep -c '^down left$' "$WORK/paint.txt")" = 3 ] || fail "the recording has not three presses of the left button"
[ "$(grep -c '^up left$' "$WORK/paint.txt")" = 3 ] || fail "the recording has not three releases of the left button"

replay paint ""

# The run did change the picture: the replay's picture before Ctrl-B is not
# the start picture, and a replay that dumps it saves the same TEST.DPC.
mkdir -p "$WORK/dump" "$WORK/plain"
sed "/^key Ctrl-B\$/i dump picture $WORK/painted.bin" "$WORK/paint.txt" >"$WORK/dumping.txt"
(cd "$WORK/dump" && PELMORA_DRIVE_C="$WORK/dump" "$BINARY" --script "$WORK/dumping.txt" >/dev/null 2>&1)
printf 'wait 1500\nkey Enter\nwait 10\nkey Enter\nwait 10\nkey Enter\nwait 100\ndump picture %s\n' \
  "$WORK/start.bin" >"$WORK/plain.txt"
(cd "$WORK/plain" && PELMORA_DRIVE_C="$WORK/plain" "$BINARY" --script "$WORK/plain.txt" >/dev/null 2>&1)
[ -s "$WORK/painted.bin" ] && [ -s "$WORK/start.bin" ] || fail "the replays wrote no dumps"
cmp -s "$WORK/painted.bin" "$WORK/start.bin" && fail "the picture of the run is the start picture"
cmp "$WORK/dump/TEST.DPC" "$WORK/paint/TEST.DPC" || fail "a replay with a dump saved another TEST.DPC"
echo "ok: $STEP"

# ---------------------------------------------------------------- ended by closing the window

STEP="a stroke, ended by closing the window twice"
cc -O1 -o "$WORK/close_window" "$HERE/close_window.c" -lX11 ||
  fail "cannot build the close_window helper (needs a C compiler and Xlib headers)"
start_recorded_run close
pass_start_boxes
tool_name=$(digest 60 186 60 14)
key 3
wait_until "the marker's name" digest_is_not 60 186 60 14 "$tool_name"
point_at 20 60
xdotool mousedown 1
point_at 40 80
xdotool mouseup 1
point_at 200 60
# The first close is Esc, whose box the second close ends at once.
"$WORK/close_window" "$WINDOW" || fail "cannot send the close request"
wait_until "the \"Really Exit?\" box" shows_box
"$WORK/close_window" "$WINDOW" || fail "cannot send the second close request"
expect_end
[ -f "$WORK/close/UNDO.DAT" ] || fail "the run left no UNDO.DAT"
expect_frame close
[ "$(grep '^key ' "$WORK/close.txt" | tail -n1)" = "key Esc" ] || fail "the close is not the recording's last key"
# The replay's script runs out in the box: it ends there, with exit code 0.
replay close "script ended"
echo "ok: $STEP"

# ---------------------------------------------------------------- clicks shorter than a pass

STEP="a drag and clicks shorter than a pass, ended by Ctrl-B"
start_recorded_run quick
pass_start_boxes
tool_name=$(digest 60 186 60 14)
key 3
wait_until "the marker's name" digest_is_not 60 186 60 14 "$tool_name"
# Pressed at (12, 50), moved on and let go at once: the press ends the
# pass's wait, and the marker paints where it went down, picture pixel
# (4, 5), whose block starts at column 11 of row 50; the next pass paints
# on to where it went up, picture pixel (13, 11), the block at (29, 62).
point_at 12 50
xdotool mousedown 1 mousemove --window "$WINDOW" $((30 * SCALE + 1)) $((62 * SCALE + 1)) mouseup 1 ||
  fail "xdotool could not drag"
wait_until "the dab where the drag was pressed" pixel_is 11 51 "$(colour_of 150)"
# Clicks of no time: on the Edit menu's title it opens, on Flip it flips.
point_at 50 20
xdotool click 1
wait_until "the Edit menu after a click" pixel_is 90 28 "$MENU"
pixel_is 29 63 "$(colour_of 150)" || fail "the drag did not reach where it was let go: ($(pixel 29 63))"
# Nothing past it: picture pixel (14, 11), the block at (31, 62), keeps the
# start picture's colour 31 + 2 (14 + 11).
pixel_is 31 63 "$(colour_of 81)" || fail "the drag painted past where it was let go: ($(pixel 31 63))"
move_to 55 84
wait_until "Flip under the pointer" pixel_is 38 82 "$HIGHLIGHT"
xdotool click 1
wait_until "the Edit menu closed" pixel_is 90 28 "$DESKTOP"
# Z swaps the flipped picture into UNDO.DAT.
key z
key ctrl+b
expect_end
expect_frame quick
replay quick ""
cmp -s "$WORK/quick/UNDO.DAT" "$WORK/paint/UNDO.DAT" && fail "the quick run's UNDO.DAT is the first run's"
echo "ok: $STEP"

echo "recording: all cases passed"
