#!/usr/bin/env bash
# End to end: the potion shelf in a real window under Xvfb, played with the
# real mouse. The program beside the game starts as the game does and, after
# the splash screens, opens an adventure at Brambleby Mill for a player of
# its own who has made three potions, and says where the shelf's tab, the
# first flask and the mill wheel are. The pointer rests on the tab until the
# shelf opens, presses on the flask, drags it with the button held onto the
# wheel and lets go there: the scene's script is given the potion on the
# wheel. A screenshot of the flask over the wheel is kept in test-pictures/.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/program.sh"
game="$1"
program="$(dirname "$game")/shelf_window"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"
if [ "${2:-}" = "--inside-display" ]; then
  start_program "$program" shelf_window
  wait_for_window "$pid" 1024x768 || fail "no window"
  window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  wait_for_line '^ready$' 60 || fail "the shelf did not come up"
  read -r _ tab_x tab_y < <(grep '^tab ' "$out")
  read -r _ slot_x slot_y < <(grep '^slot ' "$out")
  read -r _ wheel_x wheel_y < <(grep '^wheel ' "$out")
  # Resting on the tab opens the shelf; it has slid up after half a second.
  xdotool mousemove --window "$window" "$tab_x" "$tab_y"
  sleep 0.1
  xdotool mousemove --window "$window" $((tab_x + 2)) $((tab_y + 1))
  wait_for_line '^opening$' 10 || fail "resting on the tab did not open the shelf"
  sleep 0.8
  xdotool mousemove --window "$window" "$slot_x" "$slot_y"
  sleep 0.3
  xdotool mousedown 1
  wait_for_line '^taken$' 5 || fail "the press on the flask did not take it"
  # Held well past the carry time, moved in steps with the button down.
  for step in $(seq 1 12); do
    xdotool mousemove --window "$window" $((slot_x + (wheel_x - slot_x) * step / 12)) \
      $((slot_y + (wheel_y - slot_y) * step / 12))
    sleep 0.05
  done
  sleep 0.3
  import -window root "$pictures/e2e_shelf_potion_over_wheel.png" 2>/dev/null || true
  xdotool mouseup 1
  wait_for_line '^used ' 5 || fail "letting go used no potion"
  grep -q '^used POTION_RESOLVE_DISSOLVE on BMB_MILLWHEEL$' "$out" || fail "the potion did not reach the wheel"
  close_program
  echo "shelf window: the flask was dragged from the shelf onto the wheel"
  rm -f "$out"
  exit 0
fi
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
use_fresh_home
in_display 1280x1024x24 "$0" "$game" --inside-display
