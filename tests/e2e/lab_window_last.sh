#!/usr/bin/env bash
# End to end: the last lab visit in a real window under Xvfb, brewed with
# the real mouse. The program beside the game (lab_window, told the visit
# by ZANDRIC_LAB_VISIT) brings a player who has made every potion before the
# Twitterpated Dragon and gathered its ingredients into the lab, and says
# where each thing of the recipe takes a click. The recipe book that opened
# by itself is closed; the dragon breath, the passion fruit, the primrose,
# the dandelions and the angelica are carried from the shelf into the
# cauldron, which turns to the twitterpated water; the rabbit's foot bathes a
# bunny in it, and the click on the bunny makes the potion. A screenshot is
# kept in test-pictures/, and the player's file holds the potion, with the
# story going on at the map.
set -euo pipefail
source "$(dirname "$0")/support/lab.sh"
if [ "${2:-}" = "--inside-display" ]; then
  export ZANDRIC_LAB_VISIT=16
  start_program "$program" lab_window_last
  close_the_book
  sleep 0.5
  for jar in LAB_FKHDRAGONBREATH LAB_TKSPASSIONFRUIT LAB_PRSPRIMROSE LAB_BMBDANDELION LAB_DVIANGELICA; do
    carry "$jar" LAB_POT
  done
  wait_for_line '^state P15_TWITTERPATEDWATER 8$' 10 || fail "the five did not make the twitterpated water"
  sleep 0.5
  carry LAB_WWSBUNNIES LAB_POT
  wait_for_line '^at P15_TUBBUNNY4 ' 10 || fail "the bunny did not settle in the cauldron"
  sleep 0.3
  import -window root "$pictures/e2e_lab_bunny_bathes.png" 2>/dev/null || true
  click_on P15_TUBBUNNY4
  wait_for_line '^made$' 10 || fail "the click on the bunny did not make the potion"
  wait_for_line '^saved ' 10 || fail "the visit was not completed"
  sleep 2
  import -window root "$pictures/e2e_lab_last_potion.png" 2>/dev/null || true
  saved_and_closed "lab window: the Twitterpated Dragon brewed by the mouse and saved"
  exit 0
fi
in_lab_display "$0"
