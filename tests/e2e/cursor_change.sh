#!/usr/bin/env bash
# End to end: the game's cursors on a real X server (Xvfb), read back from
# the server: an image cursor and a desktop one shown over the window, the
# image one kept as the pointer leaves the window and comes back, hidden
# and shown again (tests/e2e/cursor_window.cc).
set -euo pipefail
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
game="$1"
program="$(dirname "$game")/cursor_window"
if [ "${2:-}" = "--inside-display" ]; then
  answer=$("$program" 2>&1) || { echo "cursor window: $answer"; exit 1; }
  [ "$answer" = "ok" ] || { echo "cursor window: $answer"; exit 1; }
  echo "cursors: shown, kept and hidden as asked"
  exit 0
fi
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
use_fresh_home
in_display 1280x1024x24 "$0" "$game" --inside-display
