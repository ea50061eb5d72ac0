#!/usr/bin/env bash
# End to end: a card screen in a real window under Xvfb, played by real
# mouse clicks: Swan Creek Lake's fifth visit. The program beside the game
# (adventure_window, told SCL) names each next thing to click: the lines of
# the submersible's crew, its hatch, the book behind it; the card of sticky
# fingers comes up on its own screen and a click puts it away, which ends
# the visit with it done in the player's file. A screenshot of the card is
# kept in test-pictures/.
adventure=SCL
picture="before card 11"
picture_name=e2e_play_scl_card
must_see=(' SCL_HATCHCLOSED$' ' SCL_LITTLEGNOMEFACTS$' '^step [0-9]+ [0-9]+ [0-9]+ card 11$')
source "$(dirname "$0")/support/adventure_play.sh"
