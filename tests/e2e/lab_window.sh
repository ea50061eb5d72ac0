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
source "$(dirname "$0")/support/lab.sh"
if [ "${2:-}" = "--inside-display" ]; then
  start_program "$program" lab_window
  close_the_book
  # The gnome asks for the teacup; the scene takes clicks again once his
  # face panel has risen.
  wait_for_line '^paused LAB2_CONVO1 1$' 10 || fail "the gnome did not ask for the teacup"
  sleep 0.3
  # The teacup rides on the pointer (its shelf jar is the thing itself).
  take LAB_TEACUP
  wait_for_line '^state LAB_TEACUP 7$' 5 || fail "the click on the teacup did not take it"
  sleep 0.5
  click_on LAB_TABLE
  wait_for_line '^at P02_CUPTABLE ' 5 || fail "the teacup did not go onto the table"
  # The gnome tells the rest of the recipe: a click on the bare wall takes
  # each line.
  talk_through LAB2_CONVO1
  sleep 0.3
  carry LAB_BBDCRYSTAL P02_CUPTABLE
  wait_for_line '^state P02_CRYSTALINCUP 8$' 5 || fail "the crystal did not go into the cup"
  carry LAB_SROFORGETMENOT LAB_POT
  wait_for_line '^event ANI_COMPLETE P02_ANI_COOK_FORGET_ME_NOT' 10 || fail "the forget-me-not was not cooked"
  sleep 0.5
  click_on P02_CUPTABLE
  wait_for_line '^state P02_CRYSTALANI03 8$' 15 || fail "the tears did not melt the crystal"
  sleep 0.3
  carry LAB_SUGAR P02_CUPTABLE
  wait_for_line '^made$' 15 || fail "the sugar did not make the potion"
  # The potion flies to its shelf; its card lies on the open book.
  sleep 4
  import -window root "$pictures/e2e_lab_potion_card_on_the_book.png" 2>/dev/null || true
  saved_and_closed "lab window: Resolve Dissolve brewed by the mouse and saved"
  exit 0
fi
in_lab_display "$0"
