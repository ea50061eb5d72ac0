#!/usr/bin/env bash
# End to end: the eleventh lab visit in a real window under Xvfb, brewed
# with the real mouse. The program beside the game (lab_window, told the
# visit by ZANDRIC_LAB_VISIT) brings a player who has made every potion of
# the visits before and gathered O2U's ingredients into the lab, and says
# where each thing of the recipe takes a click. The recipe book that opened
# by itself is closed and the gnome's words are clicked through; the pan is
# set on the table and the ladle fills it with the cauldron's water; the
# copper bowl stands in it and takes the barnacle beards, the eye of newt,
# the grain of sand, the gryphon feathers and the snail trails; the dragon
# breath heats the pan and turns the bowl green, and the bellows clear the
# smoke: the potion is made. Its card lies on the open book (a screenshot
# is kept in test-pictures/), and the player's file holds the potion, with
# the story going on at the map.
set -euo pipefail
source "$(dirname "$0")/support/lab.sh"
if [ "${2:-}" = "--inside-display" ]; then
  export ZANDRIC_LAB_VISIT=11
  start_program "$program" lab_window_o2u
  close_the_book
  talk_through LAB11_CONVO_INTRO
  sleep 0.3
  carry LAB_SAUCEPAN LAB_TABLE
  wait_for_line '^at P11_PAN ' 10 || fail "the pan did not go onto the table"
  sleep 0.3
  # The ladle scoops the cauldron's water and stays on the pointer until it
  # is poured into the pan.
  carry LAB_LADLE LAB_POT
  wait_for_line '^state P11_LADLEWATER 7$' 10 || fail "the ladle did not scoop the water"
  click_on P11_PAN
  wait_for_line '^state P11_WATER 8$' 10 || fail "the water did not go into the pan"
  carry LAB_ADACOPPERBOWL P11_PAN
  wait_for_line '^at P11_BOWL ' 10 || fail "the bowl did not stand in the pan"
  sleep 0.3
  for jar in LAB_SCLBARNACLEBEARDS LAB_HTHEYEOFNEWT LAB_FRPGRAINSOFSAND; do
    carry "$jar" P11_BOWL
  done
  wait_for_line '^state P11_SAND 8$' 10 || fail "the grain of sand was not poured"
  for jar in LAB_NBFGRIFFONFEATHERS LAB_PRSSNAILTRAILS; do
    carry "$jar" P11_BOWL
  done
  # With all five in, the pan takes the dragon breath.
  wait_for_line '^state P11_BOWL 8$' 10 || fail "the five did not all go into the bowl"
  carry LAB_FKHDRAGONBREATH P11_PAN
  wait_for_line '^at P11_BOWLGREEN ' 15 || fail "the dragon breath did not turn the bowl green"
  sleep 0.5
  import -window root "$pictures/e2e_lab_o2u_green_bowl.png" 2>/dev/null || true
  carry LAB_CCWBELLOWS P11_BOWLGREEN
  wait_for_line '^made$' 15 || fail "the bellows did not make the potion"
  # The potion flies to its shelf; its card lies on the open book.
  sleep 4
  import -window root "$pictures/e2e_lab_o2u_card_on_the_book.png" 2>/dev/null || true
  saved_and_closed "lab window: O2U brewed by the mouse and saved"
  exit 0
fi
in_lab_display "$0"
