# Starts an X server for a test: `start_xvfb WIDTHxHEIGHT` runs Xvfb on a
# display it picks itself, sets XVFB_PID and exports DISPLAY. The caller
# defines WORK (a scratch folder) and fail (which reports and exits), and
# kills XVFB_PID when it ends.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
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
