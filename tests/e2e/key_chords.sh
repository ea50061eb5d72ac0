#!/usr/bin/env bash
# End to end: quick modifier chords typed into a text entry through the real
# window under Xvfb, as auto-typing tools, remote desktops and fast typists
# send them (the modifier is down and up again around the key within
# microseconds, before the game reads its queue). Every chord acts with its
# modifier: Ctrl+Left and Ctrl+Right move by words, Ctrl+Shift+Right selects
# a word, Shift+Right and Shift+End select, and what is typed replaces the
# selection. Four rounds of eight chords each leave one known text. The
# window draws with 3D, where the game takes every waiting message before it
# hands its queue on.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/process.sh"
game="$1"
program="$(dirname "$game")/typing_window"
data="$(cd "$(dirname "$0")/../data/typing" && pwd)"
chord() { xdotool key "$1"; sleep 0.15; }
typed() { xdotool type --delay 40 "$1"; sleep 0.3; }
if [ "${2:-}" = "--inside-display" ]; then
  ZANDRIC_DIR="$data" "$program" >"$3" &
  watch_process "$!"
  wait_for_window "$pid" || { echo "the typing window did not come up"; exit 1; }
  sleep 1
  for round in 1 2 3 4; do
    if [ "$round" -eq 1 ]; then typed "aa bb cc dd"; else typed " aa bb cc dd"; fi
    for _ in 1 2 3 4; do chord ctrl+Left; done  # to the start of "aa"
    chord ctrl+Right                            # to the start of "bb"
    chord ctrl+shift+Right                      # "bb " selected
    typed X
    chord shift+Right                           # "c" selected
    typed Y
    chord shift+End                             # "c dd" selected
    typed Z
  done
  close_process
  [ "$status" -eq 0 ] || { echo "exit status $status after the close request"; exit 1; }
  exit 0
fi
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
use_fresh_home

in_display 1280x1024x24 "$0" "$game" --inside-display "$home/typed.txt"

expected=$'text=aa XYZ aa XYZ aa XYZ aa XYZ\ncaret=27\nanchor=-1\nafter_enter='
actual="$(cat "$home/typed.txt")"
[ "$actual" = "$expected" ] || { printf 'typed, expected:\n%s\ngot:\n%s\n' "$expected" "$actual"; exit 1; }
echo "key chords: 1 passed, 0 failed"
