#!/usr/bin/env bash
# End to end: Troll Bridge's adventure in a real window under Xvfb, played by
# real mouse clicks. The program beside the game opens the scene's first
# visit for a player of its own after the splash screens and names each
# next thing to click (the conversations' lines, the hint dialog's OK, the
# key, the door, the carving, the troll, and the bar's places between);
# this script clicks each once, as a player would. The troll's last words
# end the visit: the play screen closes with the visit done in the player's
# file. A screenshot of the cheered-up troll is kept in test-pictures/.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/program.sh"
game="$1"
program="$(dirname "$game")/adventure_window"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"
if [ "${2:-}" = "--inside-display" ]; then
  start_program "$program" adventure_window
  wait_for_window "$pid" 1024x768 || fail "no window"
  window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  done_steps=0
  clicks=0
  pictured=0
  for _ in $(seq 1 600); do
    grep -q '^closed ' "$out" && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended"
    line=$(grep '^step ' "$out" | tail -1 || true)
    if [ -n "$line" ]; then
      read -r _ number x y what <<<"$line"
      if [ "$number" -gt "$done_steps" ]; then
        done_steps=$number
        xdotool mousemove --window "$window" "$x" "$y"
        sleep 0.15
        xdotool click 1
        clicks=$((clicks + 1))
        if [ "$what" = "TRB_ANGRYTROLL" ] && [ "$pictured" -eq 0 ]; then
          sleep 1.5
          import -window root "$pictures/e2e_play_trb_happy_troll.png" 2>/dev/null || true
          pictured=1
        fi
      fi
    elif grep -q '^active 0$' "$out" && ! grep -q '^active 1$' "$out"; then
      # The window lost the focus on the way and the game paused: a click
      # closes the pause screen.
      xdotool mousemove --window "$window" 512 384 click 1
    fi
    sleep 0.25
  done
  grep -q '^closed ended=1 saved=1$' "$out" || fail "the visit did not end with the player's file saved"
  grep -q ' TRB_DOOR$' "$out" || fail "the key was never carried to the door"
  grep -q " hint$" "$out" || fail "the hint about adventures never came"
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  trap - EXIT
  [ "$status" -eq 0 ] || fail "exit status $status after the close request"
  echo "adventure window: Troll Bridge played to its end in $clicks clicks"
  rm -f "$out"
  exit 0
fi
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
use_fresh_home
in_display 1280x1024x24 "$0" "$game" --inside-display
