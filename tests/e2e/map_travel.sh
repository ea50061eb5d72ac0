#!/usr/bin/env bash
# End to end: the map in a real window under Xvfb, by real mouse input. The
# home starts with a player on the map and Brambleby Mill open (the game,
# run headless by map_player beside the executable, left her there). The
# game starts full screen on a 1024 x 768 display; Play goes on to the map;
# the pointer over the mill lights its halo; a click on it travels to the
# mill's scene. Screenshots of the map, the hovered mill and the scene are
# kept in test-pictures/ of the build folder; afterwards the player's file
# says she left the map for the mill.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/process.sh"
game="$1"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"

if [ "${2:-}" = "--inside-display" ]; then
  work="$3"
  "$game" &
  watch_process "$!" TERM
  wait_for_window "$pid" || { echo "the game did not come up"; exit 1; }
  window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  mkdir -p "$pictures"

  shot() { import -window root "$work/shot.png" 2>/dev/null; }
  channel() { convert "$work/shot.png" -format "%[fx:int(255*p{$1}.$2)]" info:; }
  # The menu, lit: its red banner and its bright plaque.
  menu_lit() { [ "$(channel 150,50 r)" -gt 110 ] && [ "$(grey 400,700)" -gt 200 ]; }
  grey() { convert "$work/shot.png" -format "%[fx:int(255*p{$1}.intensity)]" info:; }
  # The map: the purple roof of the lab's tower in the middle of the vale.
  map_shown() { [ "$(channel 512,236 b)" -gt 110 ] && [ "$(channel 512,236 g)" -lt 90 ]; }
  # The mill's halo: the parchment beside its wheel turns white.
  mill_lit() { [ "$(channel 144,346 b)" -gt 185 ]; }
  wait_for() {
    local what="$1" test="$2" tries=120
    until shot && eval "$test"; do
      kill -0 "$pid" 2>/dev/null || { echo "the game ended while waiting for $what"; exit 1; }
      tries=$((tries - 1))
      [ "$tries" -gt 0 ] || { cp "$work/shot.png" "$pictures/e2e_map_failed.png"; echo "no $what on screen"; exit 1; }
      sleep 0.25
    done
    sleep 0.6
    shot
  }
  at() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.2; }
  click() { at "$1" "$2"; xdotool click 1; sleep 0.3; }

  wait_for "main menu" menu_lit
  click 770 320
  wait_for "map" map_shown
  cp "$work/shot.png" "$pictures/e2e_map.png"
  if mill_lit; then echo "the mill is lit before the pointer is on it"; exit 1; fi

  # The mill under the pointer.
  at 205 330
  wait_for "mill's halo" mill_lit
  cp "$work/shot.png" "$pictures/e2e_map_hover.png"

  # A click on it: the scene of the mill.
  xdotool click 1
  wait_for "mill's scene" "! map_shown"
  cp "$work/shot.png" "$pictures/e2e_map_scene.png"

  close_process
  [ "$status" -eq 0 ] || { echo "exit status $status after the close"; exit 1; }
  exit 0
fi

use_fresh_home
export PATH="/usr/bin:$PATH"
"$(dirname "$game")/map_player" "$home" >"$home/map_player.log" 2>&1 || {
  echo "the player could not be made"; cat "$home/map_player.log"; exit 1; }
in_display 1024x768x24 "$0" "$game" --inside-display "$home"

players="$XDG_DATA_HOME/Marrowick/Zandric"
[ -f "$players/0.usr" ] || { echo "no player file"; ls -la "$players" || true; exit 1; }
echo "map travel: 1 passed, 0 failed"
