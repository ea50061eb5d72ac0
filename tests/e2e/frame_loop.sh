#!/usr/bin/env bash
# End to end: the game's frame loop in a real window under Xvfb. With nothing
# changing on screen the process stays under 5% of one core at the display's
# rate (measured from /proc over five seconds; not under the sanitizers,
# which slow everything down), and a close request ends it with status 0.
# The game runs on an empty data folder, so that its splash chain is only the
# built-in title picture and is over before the measurement starts.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/process.sh"
game="$1"
if [ "${2:-}" = "--inside-display" ]; then
  for mode in "" "-no3d"; do
    "$game" $mode &
    watch_process "$!"
    wait_for_window "$pid" || { echo "the game did not come up ($mode)"; exit 1; }
    # The title picture's 2.5 seconds and the fades around it.
    sleep 5
    kill -0 "$pid" || { echo "the game did not stay up ($mode)"; exit 1; }
    ticks=$(getconf CLK_TCK)
    cpu0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 5
    cpu1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    percent=$(awk -v t="$((cpu1 - cpu0))" -v hz="$ticks" 'BEGIN { printf "%.1f", t * 100 / (5 * hz) }')
    echo "idle frame loop ${mode:-3D}: ${percent}% of one core"
    if [ -z "${ZANDRIC_SANITIZED:-}" ] && awk -v p="$percent" 'BEGIN { exit !(p >= 5) }'; then
      echo "an idle frame loop should stay under 5% of one core"; kill -TERM "$pid"; exit 1
    fi
    close_process
    [ "$status" -eq 0 ] || { echo "exit status $status after the close request ($mode)"; exit 1; }
  done
  exit 0
fi
use_fresh_home
# An empty data folder: the splash chain is only the built-in title picture.
export ZANDRIC_DIR="$home/empty"
mkdir -p "$ZANDRIC_DIR"
in_display 1280x1024x24 "$0" "$game" --inside-display
echo "frame loop: 1 passed, 0 failed"
