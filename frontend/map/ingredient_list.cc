/*
 * Answers from the potion tables, the progress and the caller's two pending slots, and keeps no
 * state of its own.
 */
#include "frontend/map/ingredient_list.h"

#include <vector>

#include "gamedata/players/progress_data.h"
#include "gamedata/tables/potion_tables.h"

bool IsIngredientCollectedOnMap(int32_t ingredient, const int32_t (&pending)[2], int32_t potion,
                                const CProgressData& progress) {
  // Tested first, so that an ingredient still arriving holds the lab back even if the potion skips
  // it or the progress has it.
  if (ingredient == pending[0] || ingredient == pending[1]) return false;
  if (IsSkippedIngredient(potion, ingredient)) return true;
  return progress.IsIngredientCollected(ingredient);
}

bool IsPotionReadyForLab(const int32_t (&pending)[2], int32_t potion, const CProgressData& progress) {
  if (!story::IsPotion(potion)) return false;
  std::vector<int32_t> recipe;
  GetRecipeIngredients(potion, recipe);
  for (int32_t ingredient : recipe) {
    if (!IsIngredientCollectedOnMap(ingredient, pending, potion, progress)) return false;
  }
  return true;
}
