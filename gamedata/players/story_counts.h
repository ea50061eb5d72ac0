// The sizes of the story that the player records are laid out by. The tables
// behind them (scene codes, potions, ingredients, story beats) live with the
// game's tables; the records only need their counts.
#pragma once

#include <cstdint>

namespace story {

// Scene indexes 0..27; 29 is the lab, 28 is never used.
inline constexpr int32_t kSceneCount = 28;
inline constexpr int32_t kLabScene = 29;
// Potion (and potion card) indexes 0..13; 14 is none.
inline constexpr int32_t kPotionCount = 14;
inline constexpr int32_t kNoPotion = 14;
// Ingredient indexes 0..63; 64 is none.
inline constexpr int32_t kIngredientCount = 64;
// Story beats 1..24, 0 is none; the seen flags keep an unused entry 0.
inline constexpr int32_t kStoryBeatSlots = 25;
// A place has at most this many visits: the lab's visits 0..15 (a scene has
// fewer).
inline constexpr int32_t kVisitLimit = 16;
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
