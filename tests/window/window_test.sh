#!/bin/bash
# The window host under a real X server: Xvfb, driven by xdotool, checked by
# screenshots of the window, the exit code and standard output.
#
# Usage: window_test.sh BINARY
# BINARY is the built program; its data files are in the data folder beside it.
# With WINDOW_TEST_SHOTS set to a folder, the screenshots that the checks
# looked at are kept there.
set -u

if [ $# -ne 1 ]; then
  echo "usage: $0 BINARY" >&2
  exit 2
fi
BINARY=$(realpath "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
PALETTE=$(dirname "$BINARY")/data/PELM2.PAL
SCALE=2
TITLE="Pelmora Studio R2"

WORK=$(mktemp -d /tmp/pelmora-window-test.XXXXXX)
XVFB_PID=""
PROGRAM_PID=""
CASE_DIR=""

cleanup() {
  if [ -n "$PROGRAM_PID" ]; then kill "$PROGRAM_PID" 2>/dev/null; wait "$PROGRAM_PID" 2>/dev/null; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

CURRENT_CASE="setup"
fail() {
  echo "FAIL [$CURRENT_CASE]: $*" >&2
  if [ -n "$CASE_DIR" ]; then
    if [ -f "$CASE_DIR/shot.png" ]; then
      local kept="${TMPDIR:-/tmp}/pelmora-window-test-failure.png"
      cp "$CASE_DIR/shot.png" "$kept" && echo "--- the last screenshot: $kept" >&2
    fi
    echo "--- program's standard output:" >&2
    cat "$CASE_DIR/out.txt" >&2 2>/dev/null
    echo "--- program's standard error:" >&2
    cat "$CASE_DIR/err.txt" >&2 2>/dev/null
  fi
  exit 1
}

for tool in Xvfb xdotool import convert cc; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$BINARY" ] || fail "no program at $BINARY"
[ -f "$PALETTE" ] || fail "no interface palette at $PALETTE"

# ---------------------------------------------------------------- the X server

# Xvfb picks a free display itself and writes its number to the descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  sleep 0.1
done
[ -s "$WORK/display" ] || fail "Xvfb gave no display number"
DISPLAY=":$(head -n1 "$WORK/display")"
export DISPLAY
# The program beeps; no sound card is needed for the test.
export SDL_AUDIODRIVER=dummy
# In a sanitizer build: the system's display libraries keep some memory to
# the end of the process, which is not the program's leak.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Asks a window to close as a window manager's close button does.
cc -O1 -o "$WORK/close_window" "$HERE/close_window.c" -lX11 ||
  fail "cannot build the close_window helper (needs a C compiler and Xlib headers)"

# ---------------------------------------------------------------- helpers

# The face colour of the prompt boxes (entry 143 of the interface palette),
# widened from 6 to 8 bits as the screen shows it.
read -r FACE_R FACE_G FACE_B <<<"$(od -An -tu1 -j $((143 * 3)) -N3 "$PALETTE")"
widen() { echo $(((($1 & 63) << 2) | (($1 & 63) >> 4))); }
FACE="$(widen "$FACE_R") $(widen "$FACE_G") $(widen "$FACE_B")"

# Screen pixels of a prompt box's face (rows 85 to 115, columns 90 to 230)
# clear of its text line, which starts at row 95 near the middle.
FACE_POINTS="90,85 230,85 160,88 120,90 200,90 90,115 230,115 92,112 228,112"

# Start the program in a fresh folder and wait for its window (WINDOW).
start_program() {
  CASE_DIR="$WORK/$1"
  mkdir -p "$CASE_DIR"
  (cd "$CASE_DIR" && exec "$BINARY" --scale "$SCALE" >out.txt 2>err.txt) &
  PROGRAM_PID=$!
  WINDOW=""
  for _ in $(seq 100); do
    WINDOW=$(xdotool search --name "^$TITLE\$" 2>/dev/null | head -n1)
    [ -n "$WINDOW" ] && break
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before its window appeared"
    sleep 0.1
  done
  [ -n "$WINDOW" ] || fail "no window titled \"$TITLE\" appeared within 10 s"
  xdotool windowfocus --sync "$WINDOW" || fail "cannot give the window the keyboard focus"
}

# The window's pixels as raw RGB in $CASE_DIR/shot.rgb (and shot.png).
screenshot() {
  import -window "$WINDOW" "$CASE_DIR/shot.png" 2>/dev/null || return 1
  SHOT_SIZE=$(identify -format '%w %h' "$CASE_DIR/shot.png")
  convert "$CASE_DIR/shot.png" -depth 8 "rgb:$CASE_DIR/shot.rgb"
}

# The colour "R G B" of screen pixel X, Y in the last screenshot: the middle
# of its SCALE by SCALE block in the window.
pixel() {
  local wx=$(($1 * SCALE + SCALE / 2)) wy=$(($2 * SCALE + SCALE / 2))
  local offset=$(((wy * 320 * SCALE + wx) * 3))
  local rgb
  read -r -a rgb <<<"$(od -An -tu1 -j "$offset" -N3 "$CASE_DIR/shot.rgb")"
  echo "${rgb[*]}"
}

# True when the last screenshot shows a prompt box; WRONG says what differs.
shows_box() {
  WRONG=""
  [ "$SHOT_SIZE" = "$((320 * SCALE)) $((200 * SCALE))" ] || {
    WRONG="the window is $SHOT_SIZE, not $((320 * SCALE)) by $((200 * SCALE))"
    return 1
  }
  local point
  for point in $FACE_POINTS; do
    local colour
    colour=$(pixel "${point%,*}" "${point#*,}")
    [ "$colour" = "$FACE" ] || {
      WRONG="pixel ($point) is ($colour), the box face is ($FACE)"
      return 1
    }
  done
}

keep_shot() {
  [ -n "${WINDOW_TEST_SHOTS:-}" ] && cp "$CASE_DIR/shot.png" "$WINDOW_TEST_SHOTS/$1.png"
  return 0
}

# Wait until a box is on the screen (or, with "gone", until none is).
wait_for_box() {
  local want=$1 what=$2
  for _ in $(seq 40); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended while waiting for $what"
    if screenshot; then
      if shows_box; then [ "$want" = shown ] && return 0; else [ "$want" = gone ] && return 0; fi
    fi
    sleep 0.25
  done
  fail "$what: not seen within 10 s (${WRONG:-a box is still on the screen})"
}

# Wait for the program to end (within SECONDS) and leave its exit code in RC.
wait_for_exit() {
  local seconds=$1
  for _ in $(seq $((seconds * 10))); do
    if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
      wait "$PROGRAM_PID"
      RC=$?
      PROGRAM_PID=""
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end within $seconds s"
}

key() { xdotool key --clearmodifiers "$@" || fail "xdotool could not send $*"; }

# The three start boxes, each answered with Enter once it is up; the main
# loop's first frame then replaces the last box.
pass_start_boxes() {
  wait_for_box shown "the first start box"
  key Return
  sleep 0.5
  key Return
  sleep 0.5
  key Return
  wait_for_box gone "the main loop's screen after the three start boxes"
  keep_shot "main-loop-$(basename "$CASE_DIR")"
}

# Esc answered with y: the program fades out, prints its banner, exits 0.
quit_with_esc_y() {
  key Escape
  wait_for_box shown "the \"Really Exit?\" box after Esc"
  keep_shot "really-exit-$(basename "$CASE_DIR")"
  key y
  wait_for_exit 15
  [ "$RC" -eq 0 ] || fail "exit code $RC after Esc, y; expected 0"
  grep -q "^$TITLE" "$CASE_DIR/out.txt" ||
    fail "standard output has no line beginning \"$TITLE\""
}

# ---------------------------------------------------------------- cases

CURRENT_CASE="start boxes, then Esc and y"
start_program keys
wait_for_box shown "the first start box"
keep_shot first-start-box
pass_start_boxes
quit_with_esc_y
echo "ok: $CURRENT_CASE"

CURRENT_CASE="pointer motion in the main loop"
start_program pointer
pass_start_boxes
for point in "10 10" "100 60" "320 200" "500 300" "639 399" "0 399" "320 30" "700 450" "-20 -20" "200 150"; do
  read -r x y <<<"$point"
  xdotool mousemove --window "$WINDOW" -- "$x" "$y" || fail "xdotool could not move the pointer"
  sleep 0.15
done
sleep 0.5
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended while the pointer moved"
xdotool mousemove --window "$WINDOW" 600 380
quit_with_esc_y
echo "ok: $CURRENT_CASE"

CURRENT_CASE="the cursor stands where the pointer is, and leaves no trail"
start_program cursor
pass_start_boxes
# The pointer's sprite: 400 words after the two header words; the low byte
# of each is the colour, 0 transparent.
read -r -a SPRITE <<<"$(od -An -v -tu2 -j 4 -N 800 "$(dirname "$BINARY")/data/MOUSE.DPX" | tr "\n" " ")"
[ "${#SPRITE[@]}" -eq 400 ] || fail "MOUSE.DPX does not hold a 20 by 20 sprite"
read -r -a PAL <<<"$(od -An -v -tu1 "$PALETTE" | tr "\n" " ")"
colour_of() { echo "$(widen "${PAL[$(($1 * 3))]}") $(widen "${PAL[$(($1 * 3 + 1))]}") $(widen "${PAL[$(($1 * 3 + 2))]}")"; }
DESKTOP=$(colour_of 107)
# True when the screenshot shows the sprite with its top-left pixel at X, Y
# over the desktop; WRONG says what differs.
shows_cursor_at() {
  WRONG=""
  local r k
  for r in $(seq 0 19); do
    for k in $(seq 0 19); do
      local p=$((SPRITE[r * 20 + k] & 255)) want got
      if [ "$p" -eq 0 ]; then want=$DESKTOP; else want=$(colour_of "$p"); fi
      got=$(pixel $(($1 + k)) $(($2 + r)))
      [ "$got" = "$want" ] || {
        WRONG="pixel ($(($1 + k)), $(($2 + r))) is ($got), expected ($want)"
        return 1
      }
    done
  done
}
# Real pointer motion to screen pixel X, Y (the middle of its block).
point_at() {
  xdotool mousemove --window "$WINDOW" $(($1 * SCALE + SCALE / 2)) $(($2 * SCALE + SCALE / 2)) ||
    fail "xdotool could not move the pointer"
}
wait_for_cursor() {
  for _ in $(seq 20); do
    screenshot && shows_cursor_at "$1" "$2" && return 0
    sleep 0.25
  done
  fail "no cursor at ($1, $2): $WRONG"
}
point_at 200 60
wait_for_cursor 200 60
keep_shot cursor-at-200-60
point_at 120 110
wait_for_cursor 120 110
for point in "200,60" "210,70" "219,79" "205,62"; do
  [ "$(pixel "${point%,*}" "${point#*,}")" = "$DESKTOP" ] ||
    fail "the cursor left a trail at ($point) after the pointer moved on"
done
quit_with_esc_y
echo "ok: $CURRENT_CASE"

CURRENT_CASE="closing the window asks first, a second close ends at once"
start_program close
pass_start_boxes
"$WORK/close_window" "$WINDOW" || fail "cannot send the close request"
wait_for_box shown "the \"Really Exit?\" box after closing the window"
"$WORK/close_window" "$WINDOW" || fail "cannot send the second close request"
wait_for_exit 5
[ "$RC" -eq 0 ] || fail "exit code $RC after the second close; expected 0"
grep -q "^$TITLE" "$CASE_DIR/out.txt" &&
  fail "the banner was printed: the second close should end the program at once"
echo "ok: $CURRENT_CASE"

CURRENT_CASE="a close during a start box answers it as Esc; a second close ends at once"
start_program close-in-box
wait_for_box shown "the first start box"
"$WORK/close_window" "$WINDOW" || fail "cannot send the close request"
sleep 1
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the first close in a box ended the program"
wait_for_box shown "the second start box after the first close"
"$WORK/close_window" "$WINDOW" || fail "cannot send the second close request"
wait_for_exit 5
[ "$RC" -eq 0 ] || fail "exit code $RC after a second close in a box; expected 0"
echo "ok: $CURRENT_CASE"

CURRENT_CASE="a close that a box took as Esc is forgotten back in the main loop"
start_program close-then-main
pass_start_boxes
"$WORK/close_window" "$WINDOW" || fail "cannot send the close request"
wait_for_box shown "the \"Really Exit?\" box after closing the window"
key n
wait_for_box gone "the main loop after answering no"
sleep 0.5
"$WORK/close_window" "$WINDOW" || fail "cannot send the close request"
wait_for_box shown "the \"Really Exit?\" box after closing the window again"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "a close after answering no ended the program"
key y
wait_for_exit 15
[ "$RC" -eq 0 ] || fail "exit code $RC after y; expected 0"
grep -q "^$TITLE" "$CASE_DIR/out.txt" || fail "no banner after y"
echo "ok: $CURRENT_CASE"

echo "window host: all cases passed"
