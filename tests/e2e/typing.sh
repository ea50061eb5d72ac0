#!/usr/bin/env bash
# End to end: typing into a text entry through the real window under Xvfb
# (SDL's text input, Ctrl+C, Ctrl+V, Ctrl+Z, Backspace, the arrows with Ctrl
# and Shift) leaves the text and the caret the headless edit scripts
# predict; once the entry has lost the focus, letters no longer arrive as
# text, while the space bar still does.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/process.sh"
game="$1"
program="$(dirname "$game")/typing_window"
data="$(cd "$(dirname "$0")/../data/typing" && pwd)"
press() {  # a key with a modifier held the way a player holds it
  xdotool keydown "$1"; sleep 0.3; xdotool key "$2"; sleep 0.3; xdotool keyup "$1"; sleep 0.3
}
key() { xdotool key "$1"; sleep 0.3; }
if [ "${2:-}" = "--inside-display" ]; then
  ZANDRIC_DIR="$data" "$program" -no3d >"$3" &
  watch_process "$!"
  wait_for_window "$pid" || { echo "the typing window did not come up"; exit 1; }
  sleep 1
  xdotool type --delay 80 "hello world"; sleep 0.5
  press ctrl Left
  key BackSpace
  press shift Right
  press shift Right
  press ctrl c
  key Home
  press ctrl v
  press ctrl z
  press ctrl z
  key Right
  key Return
  xdotool type --delay 80 "zz z"; sleep 0.5
  close_process
  [ "$status" -eq 0 ] || { echo "exit status $status after the close request"; exit 1; }
  exit 0
fi
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
use_fresh_home

in_display 1280x1024x24 "$0" "$game" --inside-display "$home/typed.txt"

expected=$'text=wohelloworld\ncaret=3\nanchor=-1\nafter_enter= '
actual="$(cat "$home/typed.txt")"
[ "$actual" = "$expected" ] || { printf 'typed, expected:\n%s\ngot:\n%s\n' "$expected" "$actual"; exit 1; }
echo "typing: 1 passed, 0 failed"
