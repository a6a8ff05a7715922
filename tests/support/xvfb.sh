# Starts an X server for a test: `start_xvfb WIDTHxHEIGHT` runs Xvfb, sets
# XVFB_PID and exports DISPLAY. The caller defines WORK (a scratch folder)
# and fail (which reports and exits), and kills XVFB_PID when it ends.
#
# The display number is picked at random from 100 to 899, not the lowest
# free one: tests run side by side, and a server that another test is just
# shutting down still holds its number's socket for a moment after its lock
# is gone, so a new server taking the lowest free number could lose its
# socket, or fail to listen. A number in use makes the server exit at once;
# then another is tried.
start_xvfb() {
  local attempt
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    : >"$WORK/display"
    Xvfb ":$((100 + RANDOM % 800))" -displayfd 3 -screen 0 "$1x24" -nolisten tcp \
      3>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
      [ -s "$WORK/display" ] && break
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    if [ -s "$WORK/display" ]; then
      DISPLAY=":$(head -n1 "$WORK/display")"
      export DISPLAY
      return 0
    fi
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  done
  fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
}
