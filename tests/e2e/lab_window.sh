#!/usr/bin/env bash
# End to end: the second lab visit in a real window under Xvfb, brewed with
# the real mouse. The program beside the game starts as the game does and,
# after the splash screens, brings a player who has gathered Resolve
# Dissolve's ingredients into the lab; it says where each thing of the
# recipe takes a click as it becomes clickable, and what happens. The
# recipe book that opened by itself is closed; the teacup is carried from
# the shelf to the table, the crystal into the cup, the forget-me-not into
# the cauldron to cook and, weeping, over the cup, whose tears melt the
# crystal; the sugar makes the potion. Its card lies on the open book on
# the table (a screenshot is kept in test-pictures/), and the player's file
# holds the potion, with the story going on at the map.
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
  start_program "$program" lab_window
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
  wait_for_window "$pid" 1024x768 || fail "no window"
  window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  # The ingredients fly to the shelf, then the book opens by itself.
  wait_for_line '^book$' 90 || fail "the recipe book did not open"
  sleep 0.5
  xdotool mousemove --window "$window" 512 720
  sleep 0.2
  xdotool click 1
  wait_for_line '^event BOOK_CLOSED ' 10 || fail "the click beside the book did not close it"
  wait_for_line '^event CONVERSATION_PAUSED LAB2_CONVO1' 10 || fail "the gnome did not ask for the teacup"
  sleep 0.5
  # The teacup rides on the pointer (its shelf jar is the thing itself).
  click_on LAB_TEACUP
  wait_for_line '^state LAB_TEACUP 7$' 5 || fail "the click on the teacup did not take it"
  sleep 0.5
  click_on LAB_TABLE
  wait_for_line '^at P02_CUPTABLE ' 5 || fail "the teacup did not go onto the table"
  # The gnome tells the rest of the recipe: a click on the bare wall takes
  # each line.
  for _ in $(seq 1 12); do
    grep -q '^event CONVERSATION_COMPLETE LAB2_CONVO1' "$out" && break
    sleep 0.8
    xdotool mousemove --window "$window" 512 60
    sleep 0.1
    xdotool click 1
  done
  wait_for_line '^event CONVERSATION_COMPLETE LAB2_CONVO1' 5 || fail "the gnome's lesson did not end"
  sleep 0.3
  click_on LAB_BBDCRYSTAL
  sleep 0.3
  click_on P02_CUPTABLE
  wait_for_line '^state P02_CRYSTALINCUP 8$' 5 || fail "the crystal did not go into the cup"
  click_on LAB_SROFORGETMENOT
  sleep 0.3
  click_on LAB_POT
  wait_for_line '^event ANI_COMPLETE P02_ANI_COOK_FORGET_ME_NOT' 10 || fail "the forget-me-not was not cooked"
  sleep 0.5
  click_on P02_CUPTABLE
  wait_for_line '^state P02_CRYSTALANI03 8$' 15 || fail "the tears did not melt the crystal"
  sleep 0.3
  click_on LAB_SUGAR
  sleep 0.3
  click_on P02_CUPTABLE
  wait_for_line '^made$' 15 || fail "the sugar did not make the potion"
  # The potion flies to its shelf; its card lies on the open book.
  sleep 4
  import -window root "$pictures/e2e_lab_potion_card_on_the_book.png" 2>/dev/null || true
  wait_for_line '^saved ' 10 || fail "the visit was not completed"
  grep -q '^saved potion=1 visit=1$' "$out" || fail "the player's file does not hold the potion"
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  trap - EXIT
  [ "$status" -eq 0 ] || fail "exit status $status after the close request"
  echo "lab window: Resolve Dissolve brewed by the mouse and saved"
  rm -f "$out"
  exit 0
fi
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
use_fresh_home
in_display 1280x1024x24 "$0" "$game" --inside-display
