#!/usr/bin/env bash
# End to end: Alt+Enter switches the game between full screen and a window
# and back, in a real window under Xvfb; the mode in use when the game is
# closed is the one stored.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/process.sh"
game="$1"
alt_enter() {  # held the way a player presses it
  xdotool keydown alt; sleep 0.2; xdotool key Return; sleep 0.2; xdotool keyup alt
}
if [ "${2:-}" = "--inside-display" ]; then
  "$game" &
  watch_process "$!"
  wait_for_window "$pid" || { echo "the game did not come up"; exit 1; }
  wait_for_window "$pid" 1280x1024 ||
    { echo "the first start is not full screen: $(window_size "$pid")"; kill -TERM "$pid"; exit 1; }
  alt_enter
  wait_for_window "$pid" 1024x768 ||
    { echo "Alt+Enter gave no window: $(window_size "$pid")"; kill -TERM "$pid"; exit 1; }
  alt_enter
  wait_for_window "$pid" 1280x1024 || { echo "Alt+Enter did not go back to full screen"; kill -TERM "$pid"; exit 1; }
  alt_enter
  wait_for_window "$pid" 1024x768 || { echo "Alt+Enter gave no window again"; kill -TERM "$pid"; exit 1; }
  close_process
  [ "$status" -eq 0 ] || { echo "exit status $status after the close request"; exit 1; }
  exit 0
fi
for tool in xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done
use_fresh_home
in_display 1280x1024x24 "$0" "$game" --inside-display
settings="$XDG_CONFIG_HOME/Marrowick/Zandric/settings.reg"
grep -q '"FullScreen"=dword:00000000' "$settings" || { echo "the window mode was not stored"; exit 1; }
echo "display switch: 1 passed, 0 failed"
