/*
 * Writes an activity's rewards into a progress record. ApplyActivityRewards sets the potion in
 * progress before it credits the ingredient, so an activity that brings both has its ingredient
 * filed under the new potion.
 */
#include "play/layer/rewards.h"

#include <set>

#include "gamedata/players/progress_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"

namespace {

// An ingredient reward that a visit hands out without recording it.
constexpr int32_t kUnrecordedIngredient = 1;

}  // namespace

void SetInProgressPotion(int32_t potion, ProgressRecord& progress) {
  // The number is stored even when it names no potion; ingredients credited after that are
  // recorded nowhere, because CreditActivityIngredient checks it again.
  progress.InProgressPotion = potion;
  if (!story::IsPotion(potion)) return;
  std::set<int32_t> skipped;
  GetSkippedIngredients(potion, skipped);
  progress.CollectedIngredients[potion].insert(skipped.begin(), skipped.end());
}

void CreditActivityIngredient(int32_t ingredient, ProgressRecord& progress) {
  if (ingredient >= 0 && ingredient < kIngredientCount && ingredient != kUnrecordedIngredient &&
      story::IsPotion(progress.InProgressPotion)) {
    progress.CollectedIngredients[progress.InProgressPotion].insert(ingredient);
  }
}

void ApplyActivityRewards(const CActivityBase& activity, ProgressRecord& progress, bool with_ingredient) {
  if (activity.has_in_progress_potion_) SetInProgressPotion(activity.in_progress_potion_, progress);
  // A caller that passes false must credit the ingredient itself, as LeaveScene does once the
  // delayed potion is set.
  if (with_ingredient) CreditActivityIngredient(activity.ingredient_, progress);
  if (story::IsPotion(activity.potion_card_)) progress.PotionCardAcquired[activity.potion_card_] = true;
  if (story::IsPotion(activity.potion_)) {
    progress.PotionAcquired[activity.potion_] = true;
    progress.LastAcquiredPotion = activity.potion_;
  }
}
