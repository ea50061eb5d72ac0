// The sizes of the story that the player records are laid out by, beside the
// counts of the game's tables (scenes, lab visits, potions, ingredients).
#pragma once

#include <cstdint>

#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"

namespace story {

// Story beats 1..24, 0 is none; the seen flags keep an unused entry 0.
inline constexpr int32_t kStoryBeatSlots = 25;
// A place has at most as many visits as the lab (a scene has fewer).
inline constexpr int32_t kVisitLimit = kLabVisitCount;
// Visits 0..3 of each scene keep the record of the objects their searches
// asked for.
inline constexpr int32_t kRecordedVisits = 4;
// Where the main menu's Play continues.
inline constexpr int32_t kResumeScene = 0;
inline constexpr int32_t kResumeLab = 1;
inline constexpr int32_t kResumeMap = 2;

inline constexpr bool IsScene(int32_t scene) {
  return scene >= 0 && scene < kSceneCount;
}
// A potion index that names a potion (not none, nor out of range).
inline constexpr bool IsPotion(int32_t potion) {
  return potion >= 0 && potion < kPotionCount;
}

}  // namespace story
