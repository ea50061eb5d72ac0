#!/usr/bin/env bash
# End to end: the widget test screen in a real window under Xvfb answers
# real mouse input, with 3D and without: a click on its button reaches the
# screen's command handler once, and its slider's knob dragged across the
# track reports its values as it goes, held at the track's end.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/program.sh"
game="$1"
program="$(dirname "$game")/widget_window"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"
if [ "${2:-}" = "--inside-display" ]; then
  for mode in "" "-no3d"; do
    start_program "$program" "widget_window${mode}" $mode
    wait_for_window "$pid" 1024x768 || fail "no window"
    window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
    sleep 1
    at() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.2; }
    # A click on the button (100, 120, 160 x 48).
    at 180 144
    xdotool click 1
    sleep 0.5
    # The knob (24 x 36 at the track's start, 100, 312) dragged past the end.
    at 112 330
    xdotool mousedown 1
    sleep 0.2
    for x in 160 220 280 340 400 460; do at "$x" 330; done
    xdotool mouseup 1
    sleep 0.5
    close_program
    [ "$(grep -c '^command BTN_TEST_PLAY$' "$out")" -eq 1 ] || fail "the click did not reach the screen once"
    grep -q '^slider SLD_TEST_VOLUME 0 0$' "$out" || fail "no press of the knob at 0"
    [ "$(grep -c '^slider SLD_TEST_VOLUME [0-9]* 1$' "$out")" -ge 3 ] || fail "too few drag values"
    tail -1 "$out" | grep -q '^slider SLD_TEST_VOLUME 100 2$' || fail "the release at the track's end is not 100"
    echo "widgets ${mode:-3D}: $(wc -l <"$out") reports"
    rm -f "$out"
  done
  exit 0
fi
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
use_fresh_home
in_display 1280x1024x24 "$0" "$game" --inside-display
echo "widget window: 1 passed, 0 failed"
