#!/usr/bin/env bash
# End to end: Brambleby Mill's search in a real window under Xvfb, played by
# real mouse clicks. The program beside the game starts as the game does
# and, after the splash screens, opens the scene's first visit for a player
# of its own; it names the pieces of its find list, which are clicked one by
# one, slowly enough that no click is a wild one (and tells of every press
# its play layer got, for a run that fails). The last find ends the
# visit: the play screen closes with the visit done in the player's file.
# A screenshot of the scene after three finds is kept in test-pictures/.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/program.sh"
game="$1"
program="$(dirname "$game")/scene_window"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"
if [ "${2:-}" = "--inside-display" ]; then
  start_program "$program" scene_window
  wait_for_window "$pid" 1024x768 || fail "no window"
  window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  # The splash screens, then the search.
  for _ in $(seq 1 240); do grep -q '^ready$' "$out" && break; kill -0 "$pid" 2>/dev/null || fail "the game ended"; sleep 0.25; done
  grep -q '^ready$' "$out" || fail "the search did not start"
  sleep 0.5
  clicks=0
  while read -r word x y; do
    [ "$word" = "piece" ] || continue
    xdotool mousemove --window "$window" "$x" "$y"
    sleep 0.15
    xdotool click 1
    sleep 0.45
    clicks=$((clicks + 1))
    if [ "$clicks" -eq 3 ]; then
      import -window root "$pictures/e2e_play_bmb_three_finds.png" 2>/dev/null || true
    fi
  done < <(grep '^piece ' "$out")
  [ "$clicks" -ge 12 ] || fail "only $clicks pieces were named"
  for _ in $(seq 1 40); do grep -q '^closed ' "$out" && break; sleep 0.25; done
  # A window that lost the focus on the way paused the game, and a click
  # went to the pause screen: the pieces left are clicked once more.
  if ! grep -q '^closed ' "$out" && grep -q '^active 0$' "$out"; then
    while read -r word x y; do
      grep -q '^closed ' "$out" && break
      xdotool mousemove --window "$window" "$x" "$y"
      sleep 0.15
      xdotool click 1
      sleep 0.45
    done < <(grep '^piece ' "$out")
    for _ in $(seq 1 40); do grep -q '^closed ' "$out" && break; sleep 0.25; done
  fi
  grep -q '^closed ended=1 saved=1$' "$out" || fail "the visit did not end with the player's file saved"
  close_program
  echo "scene window: $clicks pieces found by clicks"
  rm -f "$out"
  exit 0
fi
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
use_fresh_home
in_display 1280x1024x24 "$0" "$game" --inside-display
