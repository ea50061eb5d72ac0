# The game, or a program beside it, that a script starts in the background.
# Sourced by the end-to-end scripts.

# watch_process PID [SIGNAL]: $pid becomes the process. Should the script
# end before close_process, the process gets SIGNAL (KILL unless told), so
# that a failing step leaves no game behind (it would hold the test's output
# open until the time limit).
watch_process() {
  pid="$1"
  trap "kill -${2:-KILL} \"\$pid\" 2>/dev/null || true" EXIT
}

# close_process: asks the process to close, as closing its window does
# (SIGTERM), waits for it and leaves its exit status in $status.
close_process() {
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  trap - EXIT
}
