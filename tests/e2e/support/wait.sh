# Waiting for what a test needs to see instead of sleeping for a fixed time.
# Sourced by the end-to-end scripts.

# window_size PID: the size of the process's visible window ("WxH"), or
# nothing while it has none.
window_size() {
  local id
  id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)
  [ -n "$id" ] || return 0
  xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# window_is PID SIZE: the process runs and its visible window has that size
# (any size when SIZE is empty).
window_is() {
  kill -0 "$1" 2>/dev/null || return 1
  local size
  size=$(window_size "$1")
  [ -n "$size" ] && { [ -z "$2" ] || [ "$size" = "$2" ]; }
}

# wait_for_window PID [SIZE]: waits up to 30 seconds for the process's window
# (of that size); fails at once when the process ends.
wait_for_window() {
  local tries=300
  until window_is "$1" "${2:-}"; do
    kill -0 "$1" 2>/dev/null || return 1
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}
