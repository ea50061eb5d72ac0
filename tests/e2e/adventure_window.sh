#!/usr/bin/env bash
# End to end: Troll Bridge's adventure in a real window under Xvfb, played by
# real mouse clicks. The program beside the game opens the scene's first
# visit for a player of its own after the splash screens and names each
# next thing to click (the conversations' lines, the hint dialog's OK, the
# key, the door, the carving, the troll, and the bar's places between);
# this script clicks each once, as a player would. The troll's last words
# end the visit: the play screen closes with the visit done in the player's
# file. A screenshot of the cheered-up troll is kept in test-pictures/.
adventure=TRB
picture="after TRB_ANGRYTROLL"
picture_name=e2e_play_trb_happy_troll
must_see=(' TRB_DOOR$' ' hint$')
source "$(dirname "$0")/support/adventure_play.sh"
