#!/bin/bash
# The window host under a real X server: Xvfb at 1920 by 1200, driven by
# xdotool, checked by screenshots of the window and of the whole screen, the
# exit code and the program's output. Each key is sent only once what takes
# it is on the screen. The later cases run again under a window manager.
#
# Usage: window_test.sh PROGRAM KEY_ECHO
# PROGRAM is the built program (its data files in the data folder beside it);
# KEY_ECHO the test program that shows each key it reads. With
# WINDOW_TEST_SHOTS set to a folder, the screenshots the checks looked at are
# kept there.
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 PROGRAM KEY_ECHO" >&2
  exit 2
fi
BINARY=$(realpath "$1")
ECHO_BINARY=$(realpath "$2")
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/xvfb.sh
. "$HERE/../support/xvfb.sh"
TITLE="Pelmora Studio R2"
SCREEN_W=1920
SCREEN_H=1200

WORK=$(mktemp -d /tmp/pelmora-window-test.XXXXXX)
# The user's settings are never read: the window finds none at its place.
export XDG_CONFIG_HOME="$WORK/config"
# Nor the user's cache: the undo history's older steps go to the work folder.
export PELMORA_CACHE="$WORK/cache"
XVFB_PID=""
WM_PID=""
PROGRAM_PID=""
CASE_DIR=""

cleanup() {
  if [ -n "$PROGRAM_PID" ]; then kill "$PROGRAM_PID" 2>/dev/null; wait "$PROGRAM_PID" 2>/dev/null; fi
  if [ -n "$WM_PID" ]; then kill "$WM_PID" 2>/dev/null; wait "$WM_PID" 2>/dev/null; fi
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

for tool in Xvfb xdotool import convert compare cc openbox; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$BINARY" ] || fail "no program at $BINARY"
[ -x "$ECHO_BINARY" ] || fail "no key echo program at $ECHO_BINARY"

# ---------------------------------------------------------------- the X server

# Xvfb picks a free display itself.
start_xvfb "${SCREEN_W}x${SCREEN_H}"
# No sound card here: the program must say nothing about it. In a sanitizer
# build leaks are looked for, but for those of the system's libraries.
unset SDL_AUDIODRIVER
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$HERE/../lsan.supp:print_suppressions=0}"

# Asks a window to close as a window manager's close button does.
cc -O1 -o "$WORK/close_window" "$HERE/close_window.c" -lX11 ||
  fail "cannot build the close_window helper (needs a C compiler and Xlib headers)"

# ---------------------------------------------------------------- helpers

# Colours as the screen shows them, written out: entries of the interface
# palette widened from 6 to 8 bits.
FACE="186 186 186"     # 143, the face of the prompt boxes
DESKTOP="0 77 85"      # 107, the desktop

# Start PROGRAM (the paint program unless given) with OPTIONS in a fresh
# folder, the pointer parked at POINTER first; wait for its window (WINDOW).
start_program() {
  local name=$1 pointer=$2 program=$3
  shift 3
  CASE_DIR="$WORK/$name"
  mkdir -p "$CASE_DIR"
  xdotool mousemove ${pointer/,/ } || fail "cannot park the pointer"
  (cd "$CASE_DIR" && exec "$program" "$@" >out.txt 2>err.txt) &
  PROGRAM_PID=$!
  wait_for_window
  if [ -n "$WM_PID" ]; then
    xdotool windowactivate --sync "$WINDOW" 2>/dev/null || xdotool windowfocus --sync "$WINDOW"
  else
    xdotool windowfocus --sync "$WINDOW"
  fi || fail "cannot give the window the keyboard focus"
}

# The window (or with "root" the whole screen) as raw RGB in
# $CASE_DIR/shot.rgb and shot.png; its size in SHOT_W, SHOT_H.
screenshot() {
  local what=${1:-$WINDOW}
  if [ "$what" = root ]; then
    import -window root "$CASE_DIR/shot.png" 2>/dev/null || return 1
  else
    import -window "$what" "$CASE_DIR/shot.png" 2>/dev/null || return 1
  fi
  read -r SHOT_W SHOT_H <<<"$(identify -format '%w %h' "$CASE_DIR/shot.png")"
  convert "$CASE_DIR/shot.png" -depth 8 "rgb:$CASE_DIR/shot.rgb"
}

# Where the 320 by 200 screen stands in the last screenshot: PLACE_X,
# PLACE_Y, PLACE_SCALE, and 200 or 240 rows a scale (PLACE_ROWS).
PLACE_X=0 PLACE_Y=0 PLACE_SCALE=1 PLACE_ROWS=200
place() { PLACE_X=$1 PLACE_Y=$2 PLACE_SCALE=$3 PLACE_ROWS=${4:-200}; }

# The colour "R G B" of the shot's pixel at X, Y.
shot_pixel() {
  local rgb
  read -r -a rgb <<<"$(od -An -tu1 -j $((($2 * SHOT_W + $1) * 3)) -N3 "$CASE_DIR/shot.rgb")"
  echo "${rgb[*]}"
}

# The colour of screen pixel X, Y: the middle of its block in the shot.
pixel() {
  local s=$PLACE_SCALE
  shot_pixel $((PLACE_X + $1 * s + s / 2)) $((PLACE_Y + ($2 * 2 + 1) * PLACE_ROWS * s / 400))
}

# True when the last screenshot shows a prompt box; WRONG says what differs.
shows_box() {
  WRONG=""
  local point colour
  for point in 90,85 230,85 160,88 120,90 200,90 90,115 230,115 92,112 228,112; do
    colour=$(pixel "${point%,*}" "${point#*,}")
    [ "$colour" = "$FACE" ] || {
      WRONG="pixel ($point) is ($colour), the box face is ($FACE)"
      return 1
    }
  done
}

# A digest of the box's text line, to tell one box from the next.
box_text() {
  local y s=$PLACE_SCALE line=""
  for y in 96 98 100 102; do
    line+=$(od -An -v -tx1 -j $((((PLACE_Y + y * PLACE_ROWS * s / 200) * SHOT_W + PLACE_X + 92 * s) * 3)) \
      -N $((136 * s * 3)) "$CASE_DIR/shot.rgb" | tr -d ' \n')
  done
  echo "$line" | md5sum | cut -c1-12
}

keep_shot() {
  [ -n "${WINDOW_TEST_SHOTS:-}" ] && cp "$CASE_DIR/shot.png" "$WINDOW_TEST_SHOTS/$1.png"
  return 0
}

# Wait until a box is on the screen (with "gone", until none is; with a
# digest, until a box with other text is).
wait_for_box() {
  local want=$1 what=$2 other=${3:-}
  for _ in $(seq 100); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended while waiting for $what"
    if screenshot "${SHOT_OF:-$WINDOW}"; then
      if shows_box; then
        if [ "$want" = shown ] && { [ -z "$other" ] || [ "$(box_text)" != "$other" ]; }; then return 0; fi
      else
        [ "$want" = gone ] && return 0
      fi
    fi
    sleep 0.1
  done
  fail "$what: not seen within 10 s (${WRONG:-a box is still on the screen})"
}

# Wait for the program to end (within SECONDS) and leave its exit code in RC.
wait_for_exit() {
  local seconds=$1
  for _ in $(seq $((seconds * 20))); do
    if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
      wait "$PROGRAM_PID"
      RC=$?
      PROGRAM_PID=""
      return 0
    fi
    sleep 0.05
  done
  fail "the program did not end within $seconds s"
}

# Keys are sent with the modifiers held elsewhere let go; with KEEP_LOCKS
# set, as they are (--clearmodifiers would let Num Lock go too).
key() {
  local clear=--clearmodifiers
  [ -n "${KEEP_LOCKS:-}" ] && clear=""
  xdotool key $clear "$@" || fail "xdotool could not send $*"
}

# The three start boxes, each answered with Enter once it is up; the main
# loop's first frame then replaces the last box.
pass_start_boxes() {
  wait_for_box shown "the first start box"
  local text
  text=$(box_text)
  key Return
  wait_for_box shown "the second start box" "$text"
  text=$(box_text)
  key Return
  wait_for_box shown "the third start box" "$text"
  key Return
  wait_for_box gone "the main loop's screen after the three start boxes"
  keep_shot "main-loop-$(basename "$CASE_DIR")"
}

# Nothing on standard error: no sound library talking, no sanitizer report.
quiet_stderr() {
  [ ! -s "$CASE_DIR/err.txt" ] || fail "the program wrote on standard error: $(head -c 600 "$CASE_DIR/err.txt")"
}

# Esc answered with y: the program fades out, prints its banner, exits 0.
quit_with_esc_y() {
  key Escape
  wait_for_box shown "the \"Really Exit?\" box after Esc"
  key y
  wait_for_exit 15
  [ "$RC" -eq 0 ] || fail "exit code $RC after Esc, y; expected 0"
  grep -q "^$TITLE" "$CASE_DIR/out.txt" ||
    fail "standard output has no line beginning \"$TITLE\""
  quiet_stderr
}

# With changes not saved the planned program asks "Save changes to NAME?"
# in place of "Really Exit?": n gives them up and ends.
quit_giving_up_changes() {
  key Escape
  wait_for_box shown "the \"Save changes to\" box after Esc"
  key n
  wait_for_exit 15
  [ "$RC" -eq 0 ] || fail "exit code $RC after Esc, n; expected 0"
  grep -q "^$TITLE" "$CASE_DIR/out.txt" ||
    fail "standard output has no line beginning \"$TITLE\""
  quiet_stderr
}

# From a start box: a close answers it as Esc, the next box comes up, and a
# second close ends the program at once.
end_from_start_box() {
  local text
  text=$(box_text)
  "$WORK/close_window" "$WINDOW" || fail "cannot send the close request"
  wait_for_box shown "the next start box after a close" "$text"
  "$WORK/close_window" "$WINDOW" || fail "cannot send the second close request"
  wait_for_exit 10
  [ "$RC" -eq 0 ] || fail "exit code $RC after two closes; expected 0"
  quiet_stderr
}

# The first start box as the script host shows it: the 320 by 200 frame the
# window must show, scaled. The pointer stays at the driver's start, (160, 100).
REFERENCE="$WORK/reference.png"
mkdir -p "$WORK/reference"
(cd "$WORK/reference" && printf 'wait 1500\nscreenshot %s\n' "$REFERENCE" |
  "$BINARY" --script - >/dev/null 2>&1)
[ -f "$REFERENCE" ] || fail "the scripted run wrote no screenshot of the first start box"

# The screenshot, cut to the placement and sampled to 320 by 200, is the
# reference frame pixel for pixel.
shows_reference() {
  local w=$((320 * PLACE_SCALE)) h=$((PLACE_ROWS * PLACE_SCALE)) differ
  convert "$CASE_DIR/shot.png" -crop "${w}x${h}+${PLACE_X}+${PLACE_Y}" +repage -sample '320x200!' \
    "$CASE_DIR/sampled.png"
  differ=$(compare -metric AE "$REFERENCE" "$CASE_DIR/sampled.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "$1: $differ of the 64000 pixels differ from the scripted run's frame"
}

# The window's place and size: GEOMETRY "X Y W H".
window_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  GEOMETRY="$X $Y $WIDTH $HEIGHT"
}

# ---------------------------------------------------------------- cases

CURRENT_CASE="every key of the table reaches the program as the BIOS gives it"
start_program keys 0,0 "$ECHO_BINARY" --scale 1
place 0 0 1
COUNT=0
# Wait until the echo shows key number COUNT; leave its codes in CODES.
read_byte() {
  local bit value=0
  for bit in 0 1 2 3 4 5 6 7; do
    [ "$(pixel $((25 + 12 * bit)) $(($1 + 5)))" = "255 255 255" ] && value=$((value | (128 >> bit)))
  done
  echo "$value"
}
wait_for_echo() {
  for _ in $(seq 100); do
    # The blocks are up (white or grey), and show the count.
    if screenshot && [ "$(pixel 25 25)" != "0 0 0" ] && [ "$(read_byte 20)" = "$COUNT" ]; then
      CODES="$(read_byte 40) $(read_byte 60)"
      return 0
    fi
    sleep 0.05
  done
  fail "key number $COUNT ($1) did not show within 5 s"
}
wait_for_echo "the start"
# The colour bars: DAC entries (63, 0, 0), (0, 63, 0), (0, 0, 63), (10, 20, 30).
for bar in "40 red 255 0 0" "120 green 0 255 0" "200 blue 0 0 255" "280 mixed 40 81 121"; do
  read -r x name r g b <<<"$bar"
  [ "$(pixel "$x" 175)" = "$r $g $b" ] || fail "the $name bar is ($(pixel "$x" 175)), not ($r $g $b)"
done
# xdotool key names and the character code and scan code they give (0 for
# none: a typed key's scan code is not read).
send_keys() {
  local entry name want
  for entry in "$@"; do
    name=${entry%=*}
    want=${entry#*=}
    COUNT=$((COUNT + 1))
    key "$name"
    wait_for_echo "$name"
    [ "$CODES" = "$want" ] || fail "$name gave ($CODES), expected ($want)"
  done
}
send_keys F1="0 59" F2="0 60" F3="0 61" F4="0 62" F5="0 63" F6="0 64" F7="0 65" F8="0 66" F9="0 67" F10="0 68"
send_keys shift+F1="0 84" shift+F2="0 85" shift+F3="0 86" shift+F4="0 87" shift+F5="0 88" \
  shift+F6="0 89" shift+F7="0 90" shift+F8="0 91" shift+F9="0 92" shift+F10="0 93"
send_keys ctrl+F1="0 94" ctrl+F2="0 95" ctrl+F3="0 96" ctrl+F4="0 97" ctrl+F5="0 98" \
  ctrl+F6="0 99" ctrl+F7="0 100" ctrl+F8="0 101" ctrl+F9="0 102" ctrl+F10="0 103"
send_keys alt+F1="0 104" alt+F2="0 105" alt+F3="0 106" alt+F4="0 107" alt+F5="0 108" \
  alt+F6="0 109" alt+F7="0 110" alt+F8="0 111" alt+F9="0 112" alt+F10="0 113"
send_keys Up="0 72" Down="0 80" Left="0 75" Right="0 77" Home="0 71" End="0 79" \
  Prior="0 73" Next="0 81" Insert="0 82" Delete="0 83"
# The keypad with Num Lock off moves, with it on types.
send_keys KP_Home="0 71" KP_Up="0 72" KP_Prior="0 73" KP_Left="0 75" KP_Right="0 77" \
  KP_End="0 79" KP_Down="0 80" KP_Next="0 81" KP_Insert="0 82" KP_Delete="0 83"
xdotool key Num_Lock
KEEP_LOCKS=1 send_keys KP_7="55 0" KP_8="56 0" KP_9="57 0" KP_4="52 0" KP_5="53 0" KP_6="54 0" \
  KP_1="49 0" KP_2="50 0" KP_3="51 0" KP_0="48 0" KP_Decimal="46 0"
xdotool key Num_Lock
send_keys KP_Add="43 0" KP_Subtract="45 0" KP_Multiply="42 0" KP_Divide="47 0" KP_Enter="13 0"
for letter in a b c d e f g h i j k l m n o p q r s t u v w x y z; do
  code=$(($(printf '%d' "'$letter") - 96))
  send_keys "ctrl+$letter=$code 0"
done
send_keys plus="43 0" minus="45 0" bracketleft="91 0" bracketright="93 0" \
  Return="13 0" Escape="27 0" BackSpace="8 0" Tab="9 0" shift+Tab="0 15" space="32 0" \
  a="97 0" shift+a="65 0" 0="48 0" backslash="92 0" bar="124 0" alt+x="0 45" ctrl+bracketleft="27 0"
# A key held down repeats as the keyboard repeats it, 500 ms after the
# press and every 100 ms after that: wait for the press and two repeats.
xdotool keydown z || fail "xdotool could not press z"
held=$((COUNT + 3))
for _ in $(seq 100); do
  if screenshot && [ "$(read_byte 20)" -ge "$held" ]; then break; fi
  sleep 0.05
done
xdotool keyup z || fail "xdotool could not release z"
[ "$(read_byte 20)" -ge "$held" ] || fail "z held for 5 s gave $(( $(read_byte 20) - COUNT )) keys; expected the press and repeats"
[ "$(read_byte 40) $(read_byte 60)" = "122 0" ] || fail "the repeats of z gave ($(read_byte 40) $(read_byte 60)), expected (122 0)"
# A repeat may still come before the release is read; the next key shows
# after the last of them.
key w
for _ in $(seq 100); do
  if screenshot && [ "$(read_byte 40) $(read_byte 60)" = "119 0" ]; then break; fi
  sleep 0.05
done
[ "$(read_byte 40) $(read_byte 60)" = "119 0" ] || fail "w after the held z did not show within 5 s"
COUNT=$(read_byte 20)
# Alt+Enter toggles full screen there and back and reaches the program never.
key alt+Return
key alt+Return
send_keys q="113 0"
# Two closes while it waits for a key: the first is Esc, the second ends it.
"$WORK/close_window" "$WINDOW" || fail "cannot send the close request"
COUNT=$((COUNT + 1))
wait_for_echo "the close"
[ "$CODES" = "27 0" ] || fail "the close gave ($CODES), expected Esc (27 0)"
"$WORK/close_window" "$WINDOW" || fail "cannot send the second close request"
wait_for_exit 10
[ "$RC" -eq 0 ] || fail "exit code $RC after the second close; expected 0"
# A tone was sounded, on a machine without sound: silence, and no leak.
quiet_stderr
echo "ok: $CURRENT_CASE"

CURRENT_CASE="the cursor stands where the pointer is, and leaves no trail"
start_program cursor 0,0 "$BINARY" --scale 2
place 0 0 2
pass_start_boxes
[ "$(pixel 200 60)" = "$DESKTOP" ] || fail "the desktop is ($(pixel 200 60)), not ($DESKTOP)"
# The pointer's sprite: 400 words after the two header words; the low byte
# of each is the colour, 0 transparent.
read -r -a SPRITE <<<"$(od -An -v -tu2 -j 4 -N 800 "$(dirname "$BINARY")/data/MOUSE.DPX" | tr "\n" " ")"
[ "${#SPRITE[@]}" -eq 400 ] || fail "MOUSE.DPX does not hold a 20 by 20 sprite"
read -r -a PAL <<<"$(od -An -v -tu1 "$(dirname "$BINARY")/data/PELM2.PAL" | tr "\n" " ")"
widen() { echo $(((($1 & 63) << 2) | (($1 & 63) >> 4))); }
colour_of() { echo "$(widen "${PAL[$(($1 * 3))]}") $(widen "${PAL[$(($1 * 3 + 1))]}") $(widen "${PAL[$(($1 * 3 + 2))]}")"; }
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
point_at() { xdotool mousemove --window "$WINDOW" $(($1 * 2 + 1)) $(($2 * 2 + 1)) || fail "xdotool could not move the pointer"; }
wait_for_cursor() {
  for _ in $(seq 50); do
    screenshot && shows_cursor_at "$1" "$2" && return 0
    sleep 0.1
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
# F6 steps the left colour on: its swatch in the panel goes from 150 to 151.
[ "$(pixel 20 170)" = "$(colour_of 150)" ] || fail "the left colour's swatch is ($(pixel 20 170))"
key F6
for _ in $(seq 50); do
  screenshot && [ "$(pixel 20 170)" = "$(colour_of 151)" ] && break
  sleep 0.1
done
[ "$(pixel 20 170)" = "$(colour_of 151)" ] || fail "after F6 the left colour's swatch is ($(pixel 20 170))"
quit_with_esc_y
echo "ok: $CURRENT_CASE"

# The planned program moves its cursor to the pointer at once, also while
# it waits in a box and runs no pass; the classic one only at its next
# pass. The resize prompt (A) is such a box: a digit typed there shows once
# the program has taken the motion sent before it.
FIELD="0 0 0"  # the prompt's edit field
# True when the first character cell of the prompt's field shows typed text.
field_typed() {
  local x y
  for y in 107 108 109 110 111 112 113; do
    for x in 102 103 104 105 106; do
      [ "$(pixel "$x" "$y")" = "$(colour_of 150)" ] && return 0
    done
  done
  return 1
}
wait_for_field() {
  local want=$1
  for _ in $(seq 50); do
    if screenshot && [ "$(pixel 210 110)" = "$FIELD" ] && [ "$(pixel 95 80)" = "$FACE" ]; then
      if field_typed; then [ "$want" = typed ] && return 0; else [ "$want" = empty ] && return 0; fi
    fi
    sleep 0.1
  done
  fail "the resize prompt's field is not $want"
}
for mode in planned classic; do
  CURRENT_CASE="$mode: the cursor reaches the pointer $([ $mode = planned ] && echo "between passes, in a box" || echo "at the next pass")"
  if [ $mode = planned ]; then start_program "between-$mode" 0,0 "$BINARY" --scale 2
  else start_program "between-$mode" 0,0 "$BINARY" --scale 2 --classic; fi
  place 0 0 2
  pass_start_boxes
  point_at 250 40
  wait_for_cursor 250 40
  key a
  wait_for_field empty
  point_at 250 130
  key 1
  wait_for_field typed
  if [ $mode = planned ]; then
    wait_for_cursor 250 130
    for point in 250,40 251,41 251,45 255,50; do
      [ "$(pixel "${point%,*}" "${point#*,}")" = "$DESKTOP" ] ||
        fail "the cursor's old place ($point) is ($(pixel "${point%,*}" "${point#*,}")), not the desktop"
    done
    keep_shot cursor-between-passes
  else
    shows_cursor_at 250 40 || fail "before the next pass the cursor is not at (250, 40): $WRONG"
    [ "$(pixel 251 131)" = "$DESKTOP" ] || fail "before the next pass the cursor shows at (250, 130)"
  fi
  # Width 1, then height 1; the main loop's next pass draws the cursor.
  key Return
  wait_for_field empty
  key 1
  wait_for_field typed
  key Return
  wait_for_cursor 250 130
  # The picture resized to 1 by 1 differs from its start.
  if [ $mode = planned ]; then quit_giving_up_changes; else quit_with_esc_y; fi
  echo "ok: $CURRENT_CASE"
done

CURRENT_CASE="a second view and the grid show in the window"
start_program views 0,0 "$BINARY" --scale 2
place 0 0 2
pass_start_boxes
read -r -a PAL <<<"$(od -An -v -tu1 "$(dirname "$BINARY")/data/PELM2.PAL" | tr "\n" " ")"
widen() { echo $(((($1 & 63) << 2) | (($1 & 63) >> 4))); }
colour_of() { echo "$(widen "${PAL[$(($1 * 3))]}") $(widen "${PAL[$(($1 * 3 + 1))]}") $(widen "${PAL[$(($1 * 3 + 2))]}")"; }
point_at() { xdotool mousemove --window "$WINDOW" $(($1 * 2 + 1)) $(($2 * 2 + 1)) || fail "xdotool could not move the pointer"; }
# Wait until screen pixel X, Y shows palette entry COLOUR; WHAT names it.
wait_for_pixel() {
  for _ in $(seq 50); do
    screenshot && [ "$(pixel "$1" "$2")" = "$(colour_of "$3")" ] && return 0
    sleep 0.1
  done
  fail "$4: pixel ($1, $2) is ($(pixel "$1" "$2")), not entry $3 ($(colour_of "$3"))"
}
point_at 300 150
# W: window 2 at (16, 39), its view from (19, 53) showing the start
# picture's pixel (0, 0), 31, where window 1 showed its (8, 6), 59.
key W
wait_for_pixel 19 53 31 "the second view's first pixel"
# Window 1's view goes on beside it: its pixel (1, 2), 37, at (5, 45).
[ "$(pixel 5 45)" = "$(colour_of 37)" ] || fail "window 1's view at (5, 45) is ($(pixel 5 45))"
# The grid, and the zoom tool's click on window 2: at zoom 3 its line along
# picture column 8 is at x 43, in the grid's grey 140; the column after it
# shows the pixel (8, 2), 51. Window 1 stays at zoom 2, without lines.
key numbersign
key 2
# The click waits for the zoom tool: its name's box leaves the panel's
# colour 107 at (120, 188), where the pointer tool's longer box stood in 143.
wait_for_pixel 120 188 107 "the zoom tool chosen"
point_at 60 100
xdotool click 1 || fail "xdotool could not click"
point_at 300 150
wait_for_pixel 43 60 140 "the grid's line in the zoomed view"
[ "$(pixel 44 60)" = "$(colour_of 51)" ] || fail "beside the grid's line (44, 60) is ($(pixel 44 60))"
[ "$(pixel 5 45)" = "$(colour_of 37)" ] || fail "window 1's view at (5, 45) is ($(pixel 5 45)) with the grid"
keep_shot views-and-grid
quit_with_esc_y
echo "ok: $CURRENT_CASE"

CURRENT_CASE="closing the window asks first, a second close ends at once"
start_program close 0,0 "$BINARY" --scale 2
place 0 0 2
pass_start_boxes
"$WORK/close_window" "$WINDOW" || fail "cannot send the close request"
wait_for_box shown "the \"Really Exit?\" box after closing the window"
"$WORK/close_window" "$WINDOW" || fail "cannot send the second close request"
wait_for_exit 5
[ "$RC" -eq 0 ] || fail "exit code $RC after the second close; expected 0"
grep -q "^$TITLE" "$CASE_DIR/out.txt" &&
  fail "the banner was printed: the second close should end the program at once"
echo "ok: $CURRENT_CASE"

CURRENT_CASE="closing the window with changes asks to save them; Esc stays; a second close ends at once"
start_program close-changed 0,0 "$BINARY" --scale 2
place 0 0 2
pass_start_boxes
screenshot
text=$(box_text)
# I inverts the picture: a change not saved.
key i
"$WORK/close_window" "$WINDOW" || fail "cannot send the close request"
wait_for_box shown "the \"Save changes to\" box after closing the window" "$text"
changes=$(box_text)
key Escape
wait_for_box gone "the main loop after Esc"
# Inverted again the picture is as it started: "Really Exit?", another box.
key i
"$WORK/close_window" "$WINDOW" || fail "cannot send the close request"
wait_for_box shown "the \"Really Exit?\" box after closing the window again" "$text"
[ "$(box_text)" != "$changes" ] || fail "an unchanged picture asks \"Save changes to\" too"
"$WORK/close_window" "$WINDOW" || fail "cannot send the second close request"
wait_for_exit 5
[ "$RC" -eq 0 ] || fail "exit code $RC after the second close; expected 0"
grep -q "^$TITLE" "$CASE_DIR/out.txt" &&
  fail "the banner was printed: the second close should end the program at once"
[ -e "$CASE_DIR/NONAME.DPC" ] && fail "the picture was saved"
echo "ok: $CURRENT_CASE"

CURRENT_CASE="a close during a start box answers it as Esc; a second close ends at once"
start_program close-in-box 0,0 "$BINARY" --scale 2
place 0 0 2
wait_for_box shown "the first start box"
text=$(box_text)
"$WORK/close_window" "$WINDOW" || fail "cannot send the close request"
wait_for_box shown "the second start box after the first close" "$text"
"$WORK/close_window" "$WINDOW" || fail "cannot send the second close request"
wait_for_exit 5
[ "$RC" -eq 0 ] || fail "exit code $RC after a second close in a box; expected 0"
echo "ok: $CURRENT_CASE"

CURRENT_CASE="a close that a box took as Esc is forgotten back in the main loop"
start_program close-then-main 0,0 "$BINARY" --scale 2
place 0 0 2
pass_start_boxes
"$WORK/close_window" "$WINDOW" || fail "cannot send the close request"
wait_for_box shown "the \"Really Exit?\" box after closing the window"
key n
wait_for_box gone "the main loop after answering no"
"$WORK/close_window" "$WINDOW" || fail "cannot send the close request"
wait_for_box shown "the \"Really Exit?\" box after closing the window again"
key y
wait_for_exit 15
[ "$RC" -eq 0 ] || fail "exit code $RC after y; expected 0"
grep -q "^$TITLE" "$CASE_DIR/out.txt" || fail "no banner after y"
echo "ok: $CURRENT_CASE"

# An all-black palette loaded with "[" through its dialog: the planned
# program's menu bar and desktop keep the interface palette's colours while
# the picture in window 1 goes black with the DAC; the classic program's
# window goes black whole, as its DAC is. Ctrl-B ends the run, which no box
# of the classic program could be seen to take.
BAR_FACE="109 109 109"  # 138, the menu bar's face
LIST="0 0 0"            # the file dialog's list field
for mode in planned classic; do
  CURRENT_CASE="$mode: an all-black palette $([ $mode = planned ] && echo "leaves the interface its colours" || echo "blacks out the whole window")"
  if [ $mode = planned ]; then start_program "black-$mode" 0,0 "$BINARY" --scale 2
  else start_program "black-$mode" 0,0 "$BINARY" --scale 2 --classic; fi
  head -c 768 /dev/zero >"$CASE_DIR/BLACK.PAL"
  place 0 0 2
  pass_start_boxes
  [ "$(pixel 315 20)" = "$BAR_FACE" ] || fail "before the palette the menu bar is ($(pixel 315 20)), not ($BAR_FACE)"
  key bracketleft
  for _ in $(seq 50); do
    screenshot && [ "$(pixel 150 100)" = "$LIST" ] && [ "$(pixel 300 100)" = "$DESKTOP" ] && break
    sleep 0.1
  done
  [ "$(pixel 150 100)" = "$LIST" ] || fail "the palette dialog did not open: (150, 100) is ($(pixel 150 100))"
  key BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 20 "BLACK.PAL" || fail "xdotool could not type the name"
  key Return
  # Loaded: the start picture's pixel at (10, 50) (colour 47) is black in
  # both programs, and the classic program's desktop beside the dialog too.
  for _ in $(seq 50); do
    if screenshot && [ "$(pixel 10 50)" = "0 0 0" ]; then
      if [ $mode = planned ]; then [ "$(pixel 150 100)" = "$DESKTOP" ] && break
      else [ "$(pixel 300 100)" = "0 0 0" ] && break; fi
    fi
    sleep 0.1
  done
  [ "$(pixel 10 50)" = "0 0 0" ] || fail "the picture is ($(pixel 10 50)) after the black palette, not black"
  if [ $mode = planned ]; then
    [ "$(pixel 315 20)" = "$BAR_FACE" ] || fail "the menu bar is ($(pixel 315 20)), not ($BAR_FACE)"
    [ "$(pixel 150 100)" = "$DESKTOP" ] || fail "the desktop is ($(pixel 150 100)), not ($DESKTOP)"
    [ "$(pixel 300 100)" = "$DESKTOP" ] || fail "the desktop is ($(pixel 300 100)), not ($DESKTOP)"
    [ "$(pixel 209 175)" = "0 0 0" ] || fail "the strip's colour 150 is ($(pixel 209 175)), not the DAC's black"
    keep_shot black-palette
  else
    for point in 315,20 300,100 150,100 209,175; do
      [ "$(pixel "${point%,*}" "${point#*,}")" = "0 0 0" ] ||
        fail "($point) is ($(pixel "${point%,*}" "${point#*,}")) under the black palette, not black"
    done
  fi
  key ctrl+b
  wait_for_exit 10
  [ "$RC" -eq 0 ] || fail "exit code $RC after Ctrl-B; expected 0"
  echo "ok: $CURRENT_CASE"
done

# Real clicks on the start boxes. A box goes only once the button is up: it
# is still on the screen while the button is held, which also gives the
# program time to see the press before the release comes.
click_on_box() {
  xdotool mousedown 1 || fail "xdotool could not press the button"
  wait_for_box shown "$1 while the button is held"
  xdotool mouseup 1 || fail "xdotool could not release the button"
}
CURRENT_CASE="a click answers each start box; the click on the last is no press in the main loop"
start_program click-boxes 0,0 "$BINARY" --scale 2
place 0 0 2
wait_for_box shown "the first start box"
text=$(box_text)
point_at 160 150
click_on_box "the first start box"
wait_for_box shown "the second start box after a click" "$text"
text=$(box_text)
click_on_box "the second start box"
wait_for_box shown "the third start box after a click" "$text"
# On the File title: a press that reached the main loop would open the menu,
# whose panel covers (75, 60), on the desktop beside window 1.
point_at 20 18
click_on_box "the third start box"
wait_for_box gone "the main loop after the third click"
# F6 shows that passes of the main loop have run since the click (PAL and
# colour_of as the cursor's case read them).
key F6
for _ in $(seq 50); do
  screenshot && [ "$(pixel 20 170)" = "$(colour_of 151)" ] && break
  sleep 0.1
done
[ "$(pixel 20 170)" = "$(colour_of 151)" ] || fail "after F6 the left colour's swatch is ($(pixel 20 170))"
[ "$(pixel 75 60)" = "$DESKTOP" ] || fail "the File menu opened: (75, 60) is ($(pixel 75 60)), not the desktop"
quit_with_esc_y
echo "ok: $CURRENT_CASE"

# Clicks of no time, as a touchpad's tap gives them: the button goes down
# and up again before the program has looked. Each start box takes one, and
# a file is opened from the load dialog's list by two of them, a double
# click. A 2 by 2 picture of colour 5 is the list's entry after "..", on its
# second line (rows 73 to 80); loaded, its pixel (0, 0) shows at (3, 40).
tap() { xdotool mousedown 1 mouseup 1 || fail "xdotool could not click"; }
CURRENT_CASE="planned: clicks of no time answer the start boxes and open a file from the dialog's list"
start_program taps 0,0 "$BINARY" --scale 2
{ printf '\001\000\001\000'; printf '\005\000%.0s' 1 2 3 4; } >"$CASE_DIR/A.DPC"
place 0 0 2
wait_for_box shown "the first start box"
point_at 160 150
for box in first second third; do
  text=$(box_text)
  tap
  if [ $box = third ]; then wait_for_box gone "the main loop after the third tap"
  else wait_for_box shown "the box after the $box tap" "$text"; fi
done
key F2
for _ in $(seq 50); do
  screenshot && [ "$(pixel 150 100)" = "$LIST" ] && [ "$(pixel 300 100)" = "$DESKTOP" ] && break
  sleep 0.1
done
[ "$(pixel 150 100)" = "$LIST" ] || fail "the load dialog did not open: (150, 100) is ($(pixel 150 100))"
point_at 60 76
xdotool click --repeat 2 --delay 100 1 || fail "xdotool could not double click"
for _ in $(seq 50); do
  screenshot && [ "$(pixel 3 40)" = "$(colour_of 5)" ] && [ "$(pixel 150 100)" = "$DESKTOP" ] && break
  sleep 0.1
done
[ "$(pixel 3 40)" = "$(colour_of 5)" ] || fail "A.DPC did not open: (3, 40) is ($(pixel 3 40)), not ($(colour_of 5))"
keep_shot taps
quit_with_esc_y
echo "ok: $CURRENT_CASE"

# Strokes let go at once: each tool pressed at its first point and held
# until its dab shows, then moved and let go in one go. The planned program
# paints on to where the button went up, the classic one only where a pass
# saw the button down. A picture of 150 by 40 pixels of colour 5, at zoom 2
# in window 1: picture pixel (p, q) is the block from screen pixel
# (3 + 2p, 40 + 2q). Each stroke: the tool, the press and the release on
# the screen, the first and last picture pixels of the line, a pixel of
# its middle, and the pixels just before and just past it.
STROKES=(
  "3 10,50 210,50 3,5 103,5 53,5 2,5 104,5"
  "4 10,70 210,70 3,19 103,19 53,19 2,19 104,19"
  "5 250,50 250,110 127,4 127,34 127,19 127,3 127,35"
)
GROUND=$(colour_of 5)
PAINT=$(colour_of 150)
# The colour of picture pixel "P,Q" as the screen shows it.
picture_pixel() { pixel $((3 + 2 * ${1%,*})) $((40 + 2 * ${1#*,})); }
expect_picture() {
  local point=$1 want=$2 what=$3
  [ "$(picture_pixel "$point")" = "$want" ] || fail "picture pixel ($point), $what, is ($(picture_pixel "$point")), not ($want)"
}
# The 20 by 20 screen pixels from (X, Y) as one line of their components,
# read from the last screenshot in one go; and the pointer tool's cursor on
# the desktop as that line must give it (SPRITE as the cursor's case read it).
block_rgb() {
  local s=$PLACE_SCALE
  convert "$CASE_DIR/shot.png" -crop "$((20 * s))x$((20 * s))+$((PLACE_X + $1 * s))+$((PLACE_Y + $2 * s))" +repage \
    -sample '20x20!' -depth 8 rgb:- | od -An -v -tu1 | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}
ARROW=""
for p in "${SPRITE[@]}"; do
  if [ $((p & 255)) -eq 0 ]; then ARROW+="$DESKTOP "; else ARROW+="$(colour_of $((p & 255))) "; fi
done
ARROW=${ARROW% }
for mode in planned classic; do
  CURRENT_CASE="$mode: a stroke let go at once $([ $mode = planned ] && echo "ends where the button went up" || echo "ends at the last pass that saw it down")"
  mkdir -p "$WORK/strokes-$mode"
  { printf '\225\000\047\000'; printf '\005\000%.0s' $(seq 6000); } >"$WORK/strokes-$mode/P.DPC"
  if [ $mode = planned ]; then start_program "strokes-$mode" 0,0 "$BINARY" --scale 2 P.DPC
  else start_program "strokes-$mode" 0,0 "$BINARY" --scale 2 --classic P.DPC; fi
  place 0 0 2
  pass_start_boxes
  for stroke in "${STROKES[@]}"; do
    read -r tool from to first last middle before past <<<"$stroke"
    key "$tool"
    point_at "${from%,*}" "${from#*,}"
    xdotool mousedown 1 || fail "xdotool could not press the button"
    for _ in $(seq 50); do
      screenshot && [ "$(picture_pixel "$first")" = "$PAINT" ] && break
      sleep 0.1
    done
    expect_picture "$first" "$PAINT" "the dab where tool $tool was pressed"
    xdotool mousemove --window "$WINDOW" $((${to%,*} * 2 + 1)) $((${to#*,} * 2 + 1)) mouseup 1 ||
      fail "xdotool could not move and let go"
    # The pointer tool's cursor on the desktop: a pass has run since the
    # release, and the cursor covers no pixel of the line.
    point_at 250 140
    key 1
    for _ in $(seq 50); do
      screenshot && [ "$(block_rgb 250 140)" = "$ARROW" ] && break
      sleep 0.1
    done
    [ "$(block_rgb 250 140)" = "$ARROW" ] || fail "no pointer cursor at (250, 140) after tool $tool's stroke"
    expect_picture "$before" "$GROUND" "before tool $tool's stroke"
    if [ $mode = planned ]; then
      expect_picture "$middle" "$PAINT" "in the middle of tool $tool's stroke"
      expect_picture "$last" "$PAINT" "where tool $tool was let go"
      expect_picture "$past" "$GROUND" "past where tool $tool was let go"
    else
      expect_picture "$middle" "$GROUND" "in the middle of tool $tool's stroke"
    fi
  done
  keep_shot "strokes-$mode"
  quit_with_esc_y
  echo "ok: $CURRENT_CASE"
done
# The load dialog under real keys: a picture's whole name typed (xdotool
# type) and Enter open it at once; window 1 then shows its one white pixel
# where the start picture's corner was. The dialog is waited for on the
# screen, the name in its field, the picture in the window.
CURRENT_CASE="a picture's name typed in the load dialog and Enter open it"
mkdir -p "$WORK/typed-name"
# DOT.DPC: 1 by 1 (header words 0, 0), its pixel colour 15, white.
printf '\x00\x00\x00\x00\x0f\x00' >"$WORK/typed-name/DOT.DPC"
start_program typed-name 0,0 "$BINARY" --scale 2
place 0 0 2
pass_start_boxes
WHITE=$(colour_of 15)
[ "$(pixel 3 40)" = "$(colour_of 31)" ] || fail "the start picture's corner is ($(pixel 3 40)), not colour 31"
# The dialog: the face below its title band (138), its list box black.
dialog_shown() { [ "$(pixel 100 42)" = "$(colour_of 138)" ] && [ "$(pixel 150 100)" = "0 0 0" ]; }
# The 7th cell of the name field, x 80 to 85 from row 46: ink once 7
# characters stand there (column 80 is the caret's after 6, so it is left out).
seventh_typed() {
  local x y
  for y in 46 47 48 49 50 51 52 53; do
    for x in 81 82 83 84; do
      [ "$(pixel "$x" "$y")" = "$WHITE" ] && return 0
    done
  done
  return 1
}
key F2
for _ in $(seq 100); do
  screenshot && dialog_shown && break
  sleep 0.1
done
dialog_shown || fail "the load dialog did not show within 10 s"
seventh_typed && fail "the name field shows a 7th character before any was typed"
xdotool type --clearmodifiers DOT.DPC || fail "xdotool could not type the name"
for _ in $(seq 100); do
  screenshot && seventh_typed && break
  sleep 0.1
done
seventh_typed || fail "the name field does not show DOT.DPC within 10 s"
keep_shot typed-name
key Return
for _ in $(seq 100); do
  screenshot && ! dialog_shown && [ "$(pixel 3 40)" = "$WHITE" ] && break
  sleep 0.1
done
dialog_shown && fail "the dialog is still up after Enter on the typed name"
[ "$(pixel 3 40)" = "$WHITE" ] || fail "window 1 does not show DOT.DPC's white pixel: ($(pixel 3 40))"
quit_with_esc_y
echo "ok: $CURRENT_CASE"

# The sizes, once without and once under a window manager. The pointer is
# parked outside the window, or for full screen where the driver's start
# (160, 100) is shown, so that the cursor stands where the scripted run has it.
size_cases() {
  local wm=$1 geometry

  CURRENT_CASE="$wm: --scale 3 and --aspect show the frame at their sizes"
  start_program scale3 0,0 "$BINARY" --scale 3
  place 0 0 3
  wait_for_box shown "the first start box at scale 3"
  [ "$SHOT_W $SHOT_H" = "960 600" ] || fail "the window is $SHOT_W by $SHOT_H, not 960 by 600"
  shows_reference "scale 3"
  [ "$(pixel 160 88)" = "$FACE" ] || fail "the box face is ($(pixel 160 88))"
  [ "$(pixel 200 60)" = "$DESKTOP" ] || fail "the desktop is ($(pixel 200 60))"
  end_from_start_box
  start_program aspect 0,0 "$BINARY" --scale 2 --aspect
  place 0 0 2 240
  wait_for_box shown "the first start box with 4:3 pixels"
  [ "$SHOT_W $SHOT_H" = "640 480" ] || fail "the window is $SHOT_W by $SHOT_H, not 640 by 480"
  shows_reference "4:3 at scale 2"
  end_from_start_box
  echo "ok: $CURRENT_CASE"

  CURRENT_CASE="$wm: by default the largest scale whose framed window fits the screen"
  start_program fit 0,0 "$BINARY"
  place 0 0 5
  wait_for_box shown "the first start box at the fitting scale"
  [ "$SHOT_W $SHOT_H" = "1600 1000" ] || fail "the window is $SHOT_W by $SHOT_H, not 1600 by 1000"
  shows_reference "the fitting scale"
  end_from_start_box
  echo "ok: $CURRENT_CASE"

  CURRENT_CASE="$wm: --fullscreen --aspect centres the 4:3 picture, black around it"
  start_program full-aspect 960,600 "$BINARY" --fullscreen --aspect
  place 160 0 5 240
  SHOT_OF=root wait_for_box shown "the first start box in full screen"
  shows_reference "full screen with 4:3 pixels"
  for point in 0,0 159,600 1760,600 1919,1199; do
    [ "$(shot_pixel "${point%,*}" "${point#*,}")" = "0 0 0" ] || fail "($point) beside the picture is not black"
  done
  keep_shot "full-aspect-$wm"
  SHOT_OF=root end_from_start_box
  echo "ok: $CURRENT_CASE"

  CURRENT_CASE="$wm: Alt+Enter to full screen and back, the pointer mapped through the picture"
  start_program toggle 0,0 "$BINARY" --scale 2
  place 0 0 2
  wait_for_box shown "the first start box"
  window_geometry
  geometry=$GEOMETRY
  key alt+Return
  place 0 0 6
  SHOT_OF=root wait_for_box shown "the first start box in full screen after Alt+Enter"
  shows_reference "full screen after Alt+Enter"
  key Return
  text=$(box_text)
  SHOT_OF=root wait_for_box shown "the second start box in full screen" "$text"
  text=$(box_text)
  key Return
  SHOT_OF=root wait_for_box shown "the third start box in full screen" "$text"
  key Return
  SHOT_OF=root wait_for_box gone "the main loop in full screen"
  # The pointer at screen pixel (200, 60) of the picture: the cursor's top
  # left corner there, at scale 6 from the screen's corner.
  xdotool mousemove $((200 * 6 + 3)) $((60 * 6 + 3))
  for _ in $(seq 50); do
    screenshot root && shows_cursor_at 200 60 && break
    sleep 0.1
  done
  shows_cursor_at 200 60 || fail "no cursor at (200, 60) in full screen: $WRONG"
  key alt+Return
  place 0 0 2
  for _ in $(seq 100); do
    window_geometry
    [ "$GEOMETRY" = "$geometry" ] && break
    sleep 0.05
  done
  [ "$GEOMETRY" = "$geometry" ] || fail "back from full screen the window is at $GEOMETRY, not $geometry"
  for _ in $(seq 50); do
    screenshot && [ "$SHOT_W $SHOT_H" = "640 400" ] && [ "$(pixel 100 100)" = "$DESKTOP" ] && break
    sleep 0.1
  done
  [ "$SHOT_W $SHOT_H" = "640 400" ] || fail "back from full screen the window is $SHOT_W by $SHOT_H"
  [ "$(pixel 100 100)" = "$DESKTOP" ] || fail "back from full screen the desktop is ($(pixel 100 100))"
  quit_with_esc_y
  echo "ok: $CURRENT_CASE"
}

size_cases "no window manager"

openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  kill -0 "$WM_PID" 2>/dev/null || fail "openbox did not start: $(cat "$WORK/openbox.log")"
  sleep 0.1
done
size_cases "openbox"

echo "window host: all cases passed"
