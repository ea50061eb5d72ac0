// Where a finished visit leads: the map, the transition map that flies the
// ingredients won to it and the story beat the map tells are the front
// end's; the lab is the lab's.
#pragma once

#include "frontend/map/map_screen.h"
#include "frontend/map/story_beats.h"
#include "frontend/transition_map/transition_map.h"
#include "lab/screen/lab_screen.h"
#include "play/stand_ins/stand_in_screen.h"
#include "runtime/screen/screen_base.h"
#include "runtime/screen/screen_manager.h"
