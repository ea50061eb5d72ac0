#!/usr/bin/env bash
# End to end: the game starts in a real window under Xvfb, shows its black
# picture, takes SIGTERM as a close request, exits with status 0 and leaves
# its settings file written. A second copy started meanwhile quits at once;
# a copy with a home of its own (another run's game) does not.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
game="$1"
if [ "${2:-}" = "--inside-display" ]; then
  "$game" -no3d &
  first=$!
  other="" second=""
  # A failing step leaves no game behind.
  trap 'kill -KILL $first $second 2>/dev/null || true; [ -z "$other" ] || rm -rf "$other"' EXIT
  wait_for_window "$first" || { echo "the game did not come up"; exit 1; }
  timeout 20 "$game" || { echo "the second copy did not quit by itself"; exit 1; }
  # The game of another run (a home of its own, so a lock of its own) on the
  # same display is no second copy of this one: it comes up beside it.
  other="$(mktemp -d)"
  mkdir -m 700 "$other/run"
  HOME="$other" XDG_CONFIG_HOME="$other/config" XDG_DATA_HOME="$other/data" XDG_RUNTIME_DIR="$other/run" \
    "$game" -no3d &
  second=$!
  wait_for_window "$second" || { echo "the game of another home did not come up"; exit 1; }
  window_is "$first" "" || { echo "the game of another home ended this one"; exit 1; }
  kill -TERM "$second"
  wait "$second" || { echo "the game of another home failed"; exit 1; }
  second=""
  kill -TERM "$first"
  status=0
  wait "$first" || status=$?
  trap - EXIT
  rm -rf "$other"
  [ "$status" -eq 0 ] || { echo "exit status $status after SIGTERM"; exit 1; }
  exit 0
fi
use_fresh_home

in_display 1280x1024x24 "$0" "$game" --inside-display

settings="$XDG_CONFIG_HOME/Marrowick/Zandric/settings.reg"
grep -q '"SoundsVolume"=dword:00000064' "$settings" || { echo "settings not written"; cat "$settings" || true; exit 1; }
# "-no3d" counts for that run only.
grep -q '"HardwareAcceleration"=dword:00000001' "$settings" || { echo "-no3d was stored"; exit 1; }
[ "$(stat -c %a "$XDG_DATA_HOME/Marrowick/Zandric")" = 700 ] || { echo "shared folder not owner-only"; exit 1; }
echo "game window: 1 passed, 0 failed"
