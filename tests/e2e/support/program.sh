# An end-to-end program beside the game (a test's own build of it) that
# prints what the script needs on stdout. Sourced after display.sh.

# start_program PROGRAM NAME: starts it with its output in $out and its
# process id in $pid; a failing step leaves no game behind. fail MESSAGE
# keeps a screenshot (test-pictures/e2e_NAME_failed.png), tells the message
# and the program's output, and ends the script.
start_program() {
  program_name="$2"
  mkdir -p "$pictures"
  out="$(mktemp)"
  "$1" >"$out" &
  pid=$!
  trap 'kill -KILL "$pid" 2>/dev/null || true' EXIT
}
fail() {
  import -window root "$pictures/e2e_${program_name}_failed.png" 2>/dev/null || true
  echo "$1 (the screen is in test-pictures/e2e_${program_name}_failed.png):"
  cat "$out"
  exit 1
}
