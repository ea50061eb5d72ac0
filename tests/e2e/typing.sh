#!/usr/bin/env bash
# End to end: typing into a text entry through the real window under Xvfb
# (SDL's text input, Ctrl+C, Ctrl+V, Ctrl+Z, Backspace, the arrows with Ctrl
# and Shift) leaves the text and the caret the headless edit scripts
# predict; once the entry has lost the focus, letters no longer arrive as
# text, while the space bar still does.
set -euo pipefail
game="$1"
program="$(dirname "$game")/typing_window"
data="$(cd "$(dirname "$0")/../data/typing" && pwd)"
press() {  # a key with a modifier held the way a player holds it
  xdotool keydown "$1"; sleep 0.3; xdotool key "$2"; sleep 0.3; xdotool keyup "$1"; sleep 0.3
}
key() { xdotool key "$1"; sleep 0.3; }
if [ "${2:-}" = "--inside-display" ]; then
  out="$3"
  ZANDRIC_DIR="$data" "$program" -no3d >"$out" &
  pid=$!
  for _ in $(seq 60); do  # until its window shows (slow under the sanitizers)
    xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
    kill -0 "$pid" || { echo "the typing window did not come up"; exit 1; }
    sleep 0.5
  done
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
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { echo "exit status $status after the close request"; exit 1; }
  exit 0
fi
for tool in xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$game" --inside-display "$home/typed.txt"
expected=$'text=wohelloworld\ncaret=3\nanchor=-1\nafter_enter= '
actual="$(cat "$home/typed.txt")"
if [ "$actual" != "$expected" ]; then
  echo "typed: expected"; echo "$expected"; echo "got"; echo "$actual"; exit 1
fi
echo "typing: 1 passed, 0 failed"
