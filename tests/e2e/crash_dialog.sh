#!/usr/bin/env bash
# End to end: a crash at the main menu, in both drawing modes, under Xvfb.
# The game faults (SIGSEGV) with a player of its own: the "Fatal Error!"
# dialog appears, the report is in Error.txt, and nothing of the crashed
# game is saved (the player's files and the settings stay as they were).
# When the display goes away under the dialog, the dialog and the crashed
# game end within seconds; so they do when the crashed game is terminated.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/screen.sh"
game="$1"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"
for tool in Xvfb xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done
use_fresh_home
# ImageMagick's own convert, whatever else is first on PATH.
export PATH="/usr/bin:$PATH"
work="$home"
failed_picture=e2e_crash_dialog_failed.png
players="$XDG_DATA_HOME/Marrowick/Zandric"
settings="$XDG_CONFIG_HOME/Marrowick/Zandric/settings.reg"
pid=""
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true; end_fresh_home' EXIT

# Every file the game keeps but the crash report: name, inode, time, bytes
# (a folder the game has not written yet holds none).
kept_files() {
  { find "$players" "$(dirname "$settings")" -type f ! -name Error.txt -printf '%p %i %T@ %s\n' 2>/dev/null || true; } | sort
  { find "$players" "$(dirname "$settings")" -type f ! -name Error.txt -exec sha256sum {} + 2>/dev/null || true; } | sort
}
dialog_shown() { xwininfo -root -tree | grep -q '"Fatal Error!"'; }

for pass in "display 3D" "display -no3d" "terminate 3D"; do
  ending="${pass%% *}" mode="${pass#* }"
  [ "$mode" != 3D ] || mode=""
  start_display 1024x768x24
  "$game" $mode >"$home/game.txt" 2>&1 &
  pid=$!
  wait_for_window "$pid" || { echo "the game did not come up ($pass)"; exit 1; }
  window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  wait_for "main menu" menu_lit
  [ -f "$players/list.usr" ] || new_player Ada
  before="$(kept_files)"
  reports=$(cat "$players/Error.txt" 2>/dev/null | grep -c "C0000005 ACCESS_VIOLATION" || true)

  kill -SEGV "$pid"
  for _ in $(seq 100); do dialog_shown && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  dialog_shown || { echo "no dialog after the crash ($pass): $(cat "$home/game.txt")"; exit 1; }
  watcher=$(pgrep -P "$pid" | head -1)
  [ -n "$watcher" ] || { echo "the dialog has no process ($pass)"; exit 1; }
  [ "$(grep -c "C0000005 ACCESS_VIOLATION" "$players/Error.txt")" -eq $((reports + 1)) ] ||
    { echo "no report added to Error.txt ($pass)"; exit 1; }
  sleep 1
  [ "$(kept_files)" = "$before" ] || { echo "the crashed game wrote files ($pass)"; exit 1; }

  # The display goes (the dialog ends, and the crashed game with it), or the
  # crashed game is terminated (and the dialog goes with it).
  expected=139
  if [ "$ending" = display ]; then
    stop_display
  else
    kill -TERM "$pid"
    expected=143
  fi
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then echo "the crashed game waits on ($pass)"; exit 1; fi
  status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq "$expected" ] || { echo "the crashed game ended with status $status ($pass)"; exit 1; }
  for _ in $(seq 50); do pgrep -g "$watcher" >/dev/null || break; sleep 0.1; done
  if pgrep -g "$watcher" >/dev/null; then echo "the dialog outlived the crash ($pass)"; exit 1; fi
  [ "$(kept_files)" = "$before" ] || { echo "files changed at the end ($pass)"; exit 1; }
  stop_display
  echo "crash, then $pass: the dialog came and went, no file was written"
done
echo "crash dialog: 1 passed, 0 failed"
