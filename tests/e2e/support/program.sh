# An end-to-end program beside the game (a test's own build of it) that
# prints what the script needs on stdout. Sourced after display.sh.
source "$(dirname "${BASH_SOURCE[0]}")/process.sh"

# start_program PROGRAM NAME [ARGUMENTS...]: starts it with the arguments,
# its output in $out and its process id in $pid; a failing step leaves no
# game behind. fail MESSAGE keeps a screenshot
# (test-pictures/e2e_NAME_failed.png), tells the message and the program's
# output, and ends the script.
start_program() {
  program_name="$2"
  mkdir -p "$pictures"
  out="$(mktemp)"
  "$1" "${@:3}" >"$out" &
  watch_process "$!"
}
fail() {
  import -window root "$pictures/e2e_${program_name}_failed.png" 2>/dev/null || true
  echo "$1 (the screen is in test-pictures/e2e_${program_name}_failed.png):"
  cat "$out"
  exit 1
}

# close_program: asks the program to close, as closing its window does
# (SIGTERM), and fails unless it ends with status 0.
close_program() {
  close_process
  [ "$status" -eq 0 ] || fail "exit status $status after the close request"
}

# wait_for_line PATTERN SECONDS: waits up to SECONDS for a line of the
# program's output matching PATTERN; false when the program ends first.
wait_for_line() {
  for _ in $(seq 1 $(($2 * 4))); do
    grep -q "$1" "$out" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.25
  done
  grep -q "$1" "$out"
}

# click_on NAME (uses $window): for programs that print "at NAME X Y", the pointer goes
# where the thing takes a click (as last told) and clicks there.
click_on() {
  local x y
  read -r _ _ x y < <(grep "^at $1 " "$out" | tail -1)
  [ -n "${x:-}" ] || fail "no point for $1"
  xdotool mousemove --window "$window" "$x" "$y"
  sleep 0.2
  xdotool mousemove --window "$window" $((x + 1)) "$y"
  sleep 0.2
  xdotool click 1
  sleep 0.5
}
