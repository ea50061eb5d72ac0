#!/usr/bin/env bash
# End to end: the front door in a real window under Xvfb, by real mouse and
# keyboard input. The game starts on a fresh home and runs through its
# splash screens to the main menu; the options open, the music knob is
# dragged to silence and OK closes them; Play asks for a new player, whose
# name is typed, and her new game begins with the intro comic; the window's
# close request ends the game. Started again, Quit leaves at once.
# Screenshots of the main menu, the options dialog, the new-player dialog and
# the new game are kept in test-pictures/ of the build folder; afterwards the
# player's files and the new music volume are on disk. The display is 1024 x 768, so the game runs full screen with its
# picture on the display pixel for pixel.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/process.sh"
source "$(dirname "$0")/support/screen.sh"
game="$1"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"

if [ "${2:-}" = "--inside-display" ]; then
  work="$3"
  mkdir -p "$pictures"
  failed_picture=e2e_front_door_failed.png
  start_game() {
    "$game" &
    watch_process "$!" TERM
    wait_for_window "$pid" || { echo "the game did not come up"; exit 1; }
    window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
    wait_for "main menu" menu_lit
  }
  # ended_with STATUS WHAT: the game has ended (within 10 s) with the status.
  ended_with() {
    for _ in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
    if kill -0 "$pid" 2>/dev/null; then
      kill -TERM "$pid"
      echo "$2 did not end the game"
      exit 1
    fi
    status=0
    wait "$pid" || status=$?
    trap - EXIT
    [ "$status" -eq "$1" ] || { echo "exit status $status after $2"; exit 1; }
  }

  start_game
  cp "$work/shot.png" "$pictures/e2e_main_menu.png"

  # The options: the music knob (volume 60, at 589, 253) to the track's
  # start, then OK.
  click 770 425
  wait_for "options dialog" "dialog_at 300,160"
  cp "$work/shot.png" "$pictures/e2e_options.png"
  at 589 253
  xdotool mousedown 1
  for x in 560 520 480 440 400 360 320 300 300; do at "$x" 253; done
  xdotool mouseup 1
  sleep 0.3
  click 512 580
  wait_for "main menu after the options" menu_lit

  # Play without a player: the new-player dialog; the name typed, Enter; her
  # new game begins with the intro comic. The window's close request ends it.
  new_player Ada
  cp "$work/typed.png" "$pictures/e2e_new_player.png"
  cp "$work/shot.png" "$pictures/e2e_new_game.png"
  kill -TERM "$pid"
  ended_with 0 "the close request"

  # The next start: Quit asks nothing.
  start_game
  click 770 530
  ended_with 0 "Quit"
  exit 0
fi

use_fresh_home
# ImageMagick's own convert, whatever else is first on PATH.
export PATH="/usr/bin:$PATH"
in_display 1024x768x24 "$0" "$game" --inside-display "$home"

players="$XDG_DATA_HOME/Marrowick/Zandric"
[ -f "$players/list.usr" ] || { echo "no player list written"; ls -la "$players" || true; exit 1; }
grep -q "Ada" "$players/list.usr" || { echo "the new player is not in the list"; exit 1; }
settings="$XDG_CONFIG_HOME/Marrowick/Zandric/settings.reg"
grep -q '"MusicVolume"=dword:00000000' "$settings" || { echo "the music volume was not stored"; cat "$settings"; exit 1; }
echo "front door: 1 passed, 0 failed"
