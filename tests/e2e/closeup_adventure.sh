#!/usr/bin/env bash
# End to end: a close-up and a held item in a real window under Xvfb,
# played by the real mouse: Frog Rock Pond's first visit. The program
# beside the game (adventure_window, told FRP) names each next thing to do:
# sweet dreams dragged from the shelf onto Folly, his screwdriver taken from
# the bar and clicked on the glockenspiel, whose close-up opens with the
# screwdriver still on the pointer for its four screws, the levers pulled
# in the order that stops the clock, and the spilt sand gathered. The visit
# ends with it done in the player's file. A screenshot of the opened
# clockwork is kept in test-pictures/.
adventure=FRP
picture="before FRPP_LEVER1UP"
picture_name=e2e_play_frp_clockwork
must_see=('^drag .* potion 5 on FRP_FOLLYWORKING$' ' FRP_GLOCKENSPIEL$' ' FRPP_SCREW4$' ' FRPP_LEVER4UP$'
  ' piece [0-9]+$')
source "$(dirname "$0")/support/adventure_play.sh"
