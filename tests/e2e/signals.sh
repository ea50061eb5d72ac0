#!/usr/bin/env bash
# End to end: the signals a running game may get, under Xvfb. A hang-up (the
# terminal that started the game was closed), SIGUSR1, SIGUSR2 and SIGALRM
# close it as its window's close box does: status 0, the settings written.
# SIGPIPE changes nothing. Under a file-size limit that the settings do not
# fit, the game does not die in its save: it says the settings could not be
# written, ends with status 0, and the old settings file stays as it was.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
game="$1"
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done
use_fresh_home
pid=""
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true; end_fresh_home' EXIT
start_display 1280x1024x24
settings="$XDG_CONFIG_HOME/Marrowick/Zandric/settings.reg"

# start_game [LIMIT]: the game in a window, under a file-size limit of LIMIT
# blocks when given (its output reaches its file through a pipe, which the
# limit does not bind).
start_game() {
  (
    [ -z "${1:-}" ] || ulimit -f "$1"
    exec "$game" -no3d
  ) > >(cat >"$home/game.txt") 2>&1 &
  pid=$!
  wait_for_window "$pid" || { echo "the game did not come up: $(cat "$home/game.txt")"; exit 1; }
}
# end_game WHAT: the game's exit status must be 0.
end_game() {
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || { echo "$1 ended the game with status $status: $(cat "$home/game.txt")"; exit 1; }
}

for signal in HUP USR1 USR2 ALRM; do
  rm -f "$settings"
  start_game
  kill -"$signal" "$pid"
  end_game "SIG$signal"
  grep -q '"SoundsVolume"' "$settings" || { echo "SIG$signal closed the game without saving"; exit 1; }
done

start_game
kill -PIPE "$pid"
sleep 1
kill -0 "$pid" 2>/dev/null || { echo "SIGPIPE ended the game"; exit 1; }
kill -TERM "$pid"
end_game "SIGTERM after SIGPIPE"

# Settings of 3 KiB (a value the game keeps without knowing it) under a
# limit of 1 KiB (bash counts the limit in KiB).
printf '[Software\\Elsewhere]\n"Kept"="%s"\n' "$(head -c 3000 /dev/zero | tr '\0' x)" >>"$settings"
before="$(sha256sum "$settings")"
start_game 1
kill -TERM "$pid"
end_game "a close under a file-size limit"
grep -q "cannot write the settings file.*File too large" "$home/game.txt" ||
  { echo "no word of the failed save: $(cat "$home/game.txt")"; exit 1; }
[ "$(sha256sum "$settings")" = "$before" ] || { echo "the settings file changed under the limit"; exit 1; }
echo "signals: 1 passed, 0 failed"
