# Starts an X server for a test: `start_xvfb WIDTHxHEIGHT` runs Xvfb on a
# display it picks itself, sets XVFB_PID and exports DISPLAY. The caller
# defines WORK (a scratch folder) and fail (which reports and exits), and
# kills XVFB_PID when it ends.
#
# -noreset: an X server resets itself each time its last client leaves,
# and a program that connects in that moment finds no display. A test's
# clients come and go (xdotool, import, the program itself), so on a loaded
# machine the next program started could fail (seen: 2 of 105 starts under
# load without it, none with it).
start_xvfb() {
  Xvfb -displayfd 3 -noreset -screen 0 "$1x24" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    sleep 0.1
  done
  [ -s "$WORK/display" ] || fail "Xvfb gave no display number"
  DISPLAY=":$(head -n1 "$WORK/display")"
  export DISPLAY
}

# What the X server says of itself, for a failure's message.
xvfb_state() {
  if xdpyinfo >/dev/null 2>&1; then
    echo "display $DISPLAY answers"
  else
    echo "display $DISPLAY does not answer; Xvfb: $(tail -n 3 "$WORK/xvfb.log" | tr '\n' ' ')"
  fi
}

# Wait up to 10 s for the window titled TITLE of the program PROGRAM_PID,
# and set WINDOW to it; fail if the program ends first (with ERR_FILE's text
# when one is given) or no window comes.
wait_for_window() {
  local err_file=${1:-}
  WINDOW=""
  for _ in $(seq 200); do
    WINDOW=$(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -n1)
    [ -n "$WINDOW" ] && return 0
    if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
      fail "the program ended before its window appeared ($(xvfb_state))${err_file:+: $(cat "$err_file")}"
    fi
    sleep 0.05
  done
  fail "no window titled \"$TITLE\" appeared within 10 s"
}
