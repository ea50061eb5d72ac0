#!/usr/bin/env bash
# End to end: the in-game menu in a real window under Xvfb, by real mouse
# clicks. The program beside the game opens Brambleby Mill's first visit for
# a player of its own after the splash screens and names where the buttons
# were drawn. The Menu button opens the in-game menu over the scene, Main
# Menu asks whether to leave, Yes takes the player to the main menu: the play
# screen closes with the unfinished visit saved. Screenshots of the menu over
# the scene and of the main menu are kept in test-pictures/.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/program.sh"
game="$1"
program="$(dirname "$game")/menu_window"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"
if [ "${2:-}" = "--inside-display" ]; then
  start_program "$program" menu_window
  wait_for_window "$pid" 1024x768 || fail "no window"
  window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  # wait_for PATTERN: up to a minute for a line of the program's.
  wait_for() {
    for _ in $(seq 1 240); do
      grep -q "$1" "$out" && return 0
      kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for '$1'"
      sleep 0.25
    done
    fail "no '$1'"
  }
  # click NAME: a click at the centre of the button where it was drawn.
  click() {
    wait_for "^button $1 "
    local x y
    read -r x y < <(grep "^button $1 " "$out" | tail -1 | cut -d' ' -f3-)
    sleep 0.6
    xdotool mousemove --window "$window" "$x" "$y"
    sleep 0.15
    xdotool click 1
  }
  click BTN_MENU_PAUSE
  click BTN_MAINMENU
  import -window root "$pictures/e2e_menu_window_menu.png" 2>/dev/null || true
  click BTN_YES
  wait_for '^closed '
  grep -q '^closed saved=1$' "$out" || fail "the unfinished visit was not saved"
  wait_for '^main menu$'
  # Once the fade from black has ended.
  sleep 1.5
  import -window root "$pictures/e2e_menu_window_main_menu.png" 2>/dev/null || true
  close_program
  echo "menu window: the in-game menu led back to the main menu"
  rm -f "$out"
  exit 0
fi
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
use_fresh_home
in_display 1280x1024x24 "$0" "$game" --inside-display
