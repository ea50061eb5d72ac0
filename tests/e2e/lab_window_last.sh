#!/usr/bin/env bash
# End to end: the last lab visit in a real window under Xvfb, brewed with
# the real mouse. The program beside the game (lab_window, told the visit
# by ZANDRIC_LAB_VISIT) brings a player who has made every potion before the
# Twitterpated Dragon and gathered its ingredients into the lab, and says
# where each thing of the recipe takes a click. The recipe book that opened
# by itself is closed; the dragon breath, the passion fruit, the primrose,
# the dandelions and the angelica are carried from the shelf into the
# kettle, which turns to the twitterpated water; the rabbit's foot bathes a
# bunny in it, and the click on the bunny makes the potion. A screenshot is
# kept in test-pictures/, and the player's file holds the potion, with the
# story going on at the map.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/program.sh"
game="$1"
program="$(dirname "$game")/lab_window"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"
if [ "${2:-}" = "--inside-display" ]; then
  export ZANDRIC_LAB_VISIT=16
  start_program "$program" lab_window_last
  # waits up to SECONDS for a line of the program matching PATTERN.
  wait_for_line() {
    for _ in $(seq 1 $(($2 * 4))); do
      grep -q "$1" "$out" && return 0
      kill -0 "$pid" 2>/dev/null || return 1
      sleep 0.25
    done
    grep -q "$1" "$out"
  }
  # click_on NAME: the pointer goes where the thing takes a click (as last
  # told) and clicks there.
  click_on() {
    local x y
    read -r _ _ x y < <(grep "^at $1 " "$out" | tail -1)
    [ -n "${x:-}" ] || fail "no point for $1"
    xdotool mousemove --window "$window" "$x" "$y"
    sleep 0.2
    xdotool mousemove --window "$window" $((x + 1)) "$y"
    sleep 0.2
    xdotool click 1
    sleep 0.5
  }
  # into_the_kettle SHELF_OBJECT: the jar rides on the pointer to the kettle.
  into_the_kettle() {
    click_on "$1"
    sleep 0.3
    click_on LAB_POT
  }
  wait_for_window "$pid" 1024x768 || fail "no window"
  window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  # The ingredients fly to the shelf, then the book opens by itself.
  wait_for_line '^book$' 90 || fail "the recipe book did not open"
  sleep 0.5
  xdotool mousemove --window "$window" 512 720
  sleep 0.2
  xdotool click 1
  wait_for_line '^event BOOK_CLOSED ' 10 || fail "the click beside the book did not close it"
  sleep 0.5
  for jar in LAB_FKHDRAGONBREATH LAB_TKSPASSIONFRUIT LAB_PRSPRIMROSE LAB_BMBDANDELION LAB_DVIANGELICA; do
    into_the_kettle "$jar"
  done
  wait_for_line '^state P15_TWITTERPATEDWATER 8$' 10 || fail "the five did not make the twitterpated water"
  sleep 0.5
  into_the_kettle LAB_WWSBUNNIES
  wait_for_line '^at P15_TUBBUNNY4 ' 10 || fail "the bunny did not settle in the kettle"
  sleep 0.3
  import -window root "$pictures/e2e_lab_bunny_bathes.png" 2>/dev/null || true
  click_on P15_TUBBUNNY4
  wait_for_line '^made$' 10 || fail "the click on the bunny did not make the potion"
  wait_for_line '^saved ' 10 || fail "the visit was not completed"
  grep -q '^saved potion=1 visit=1$' "$out" || fail "the player's file does not hold the potion"
  sleep 2
  import -window root "$pictures/e2e_lab_last_potion.png" 2>/dev/null || true
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  trap - EXIT
  [ "$status" -eq 0 ] || fail "exit status $status after the close request"
  echo "lab window: the Twitterpated Dragon brewed by the mouse and saved"
  rm -f "$out"
  exit 0
fi
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
use_fresh_home
in_display 1280x1024x24 "$0" "$game" --inside-display
