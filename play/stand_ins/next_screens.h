// The screens a finished visit can lead to, in one include for the tests that
// walk from a scene onwards: the map and the story beat it tells, the
// transition map that flies the ingredients won to it, and the lab.
#pragma once

#include "frontend/map/map_screen.h"
#include "frontend/map/story_beats.h"
#include "frontend/transition_map/transition_map.h"
#include "lab/screen/lab_screen.h"
#include "runtime/screen/screen_base.h"
#include "runtime/screen/screen_manager.h"
