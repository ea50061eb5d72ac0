#!/usr/bin/env bash
# End to end: the display goes away. When the X server dies under a running
# game (a logout, a crash of the server) the game writes its settings, says
# so on stderr and ends with a failure status within seconds: no spinning,
# no waiting for a signal, no call into the dead connection. With no display
# at all it says that it needs one and fails at once.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
game="$1"
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done
use_fresh_home
settings="$XDG_CONFIG_HOME/Marrowick/Zandric/settings.reg"

# No display: a message and a failure, not an unseen game.
status=0
env -u DISPLAY timeout 20 "$game" >"$home/none.txt" 2>&1 || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || { echo "without a display the status is $status"; exit 1; }
grep -q "needs a display" "$home/none.txt" || { echo "no word about the display: $(cat "$home/none.txt")"; exit 1; }

# A server of our own, so that the test can take it away.
start_display 1280x1024x24
"$game" >"$home/game.txt" 2>&1 &
pid=$!
wait_for_window "$pid" || { echo "the game did not come up"; exit 1; }
if grep -qs '"SoundsVolume"' "$settings"; then echo "the volumes are written before the end"; exit 1; fi
stop_display
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "the game runs on 10 s after its display went away"
  kill -KILL "$pid"
  exit 1
fi
status=0
wait "$pid" || status=$?
[ "$status" -ne 0 ] || { echo "the lost display ended the game with status 0"; exit 1; }
grep -q "connection to the display was lost" "$home/game.txt" || { echo "no word on stderr: $(cat "$home/game.txt")"; exit 1; }
grep -q '"SoundsVolume"' "$settings" || { echo "the settings were not written"; exit 1; }
echo "display lost: 2 passed, 0 failed"
