#!/usr/bin/env bash
# End to end: a potion that opens the way, in a real window under Xvfb,
# played by the real mouse: Bramblethorn Gate's second visit. The program
# beside the game (adventure_window, told BTG) gives the player the lucky
# bunny on the shelf and names each next thing to do: the shelf opened by a
# rest on its tab, the potion dragged onto the bare grass, which wakes the
# monk of lost things; his note, the parchment, its four pictures carried
# back to their statues, and the lost kidu carried to the bramble, whose
# words end the visit with it done in the player's file. A screenshot of the
# woken monk is kept in test-pictures/.
adventure=BTG
picture="before BTG_MONKNOTE"
picture_name=e2e_play_btg_monk_woken
must_see=('^hover .* shelf for potion 6 on the grass$' '^drag .* potion 6 on the grass$' ' BTG_WIZARDSTART$'
  ' BTG_BRAMBLEFACE$')
source "$(dirname "$0")/support/adventure_play.sh"
