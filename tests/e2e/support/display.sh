# A display of its own for one end-to-end run. Xvfb takes a display number
# that no other server holds and says which (-displayfd), and only this
# run's cookie opens it, so that runs at the same time on one machine (two
# build folders, two checkouts) never meet: no shared number, no window or
# screenshot of another run's game. Sourced after home.sh.

# start_display SCREEN: a server with one screen of SCREEN (WxHxDepth);
# DISPLAY and XAUTHORITY name it, $display_server is its process id. It ends
# with the script, or sooner with stop_display.
start_display() {
  local auth="$home/xauthority" number="$home/display" cookie
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  : >"$auth"
  # The server takes every cookie of its file, whatever display it names;
  # the clients look theirs up by the number, known once the server runs.
  xauth -q -f "$auth" add :0 . "$cookie"
  : >"$number"
  # -noreset: the server does not reset when its last client goes, so a game
  # started right after the previous one ended never meets a resetting server.
  Xvfb -displayfd 3 -auth "$auth" -nolisten tcp -noreset -screen 0 "$1" 3>"$number" >"$home/xvfb.log" 2>&1 &
  display_server=$!
  for _ in $(seq 100); do
    [ -s "$number" ] && break
    kill -0 "$display_server" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$number" ] || { echo "Xvfb did not start: $(cat "$home/xvfb.log")"; return 1; }
  unset WAYLAND_DISPLAY
  export DISPLAY=":$(head -1 "$number")" XAUTHORITY="$auth"
  xauth -q -f "$auth" add "$DISPLAY" . "$cookie"
}

stop_display() {
  [ -n "${display_server:-}" ] || return 0
  kill "$display_server" 2>/dev/null || true
  wait "$display_server" 2>/dev/null || true
  display_server=""
}

# in_display SCREEN COMMAND...: runs the command on a display of its own
# and ends the server afterwards; the command's status is the answer.
in_display() {
  local screen="$1" status=0
  shift
  start_display "$screen" || return 1
  "$@" || status=$?
  stop_display
  return "$status"
}
