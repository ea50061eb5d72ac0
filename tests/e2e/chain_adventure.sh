#!/usr/bin/env bash
# End to end: a chain of steps in a real window under Xvfb, played by real
# mouse clicks: Adalwyn Abbey's second visit. The program beside the game
# (adventure_window, told ADA) names each next thing to click: the key
# carried from the bar to the padlock of the parrots' hut, each egg back to
# the nest of its colour, the fish food onto the pond, the net through the
# fish and the haul to the flamingo, who falls asleep; then the mockingbird
# song of the gathering that follows. The visit ends with it done in the
# player's file. A screenshot of the dell at rest is kept in test-pictures/.
adventure=ADA
picture="after ADA_FLAMINGOFLUSTERED02"
picture_name=e2e_play_ada_dell_at_rest
must_see=(' ADA_LOCK$' ' ADA_NESTBLUE$' ' ADA_FISH02$' ' ADA_FLAMINGOFLUSTERED02$' ' piece [0-9]+$')
source "$(dirname "$0")/support/adventure_play.sh"
