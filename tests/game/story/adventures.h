// The adventure the story plays on each scene visit that begins with one:
// the walk-through of the scene's own script test (for a visit whose test
// plays it in several orders, the plainest), so the story and the scene
// tests play one copy.
#pragma once

#include <cstdint>

namespace game_test {

class Walk;
using AdventureWalk = void (*)(Walk&);

// The adventure walk of the scene's visit (0-based), or null for a visit
// without an adventure.
AdventureWalk StoryAdventure(const char* scene, int32_t visit);

}  // namespace game_test
