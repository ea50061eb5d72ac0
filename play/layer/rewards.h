// What an activity gives the player when it ends, and the start of a
// potion's collection, applied to a progress record (the working one of the
// current player in the game).
#pragma once

#include <cstdint>

class CActivityBase;
struct ProgressRecord;

// The activity's potion in progress, its ingredient (unless left out: the
// end of the visit credits the last activity's itself, after a potion the
// visit put off), its potion card and its potion.
void ApplyActivityRewards(const CActivityBase& activity, ProgressRecord& progress, bool with_ingredient = true);
// An activity's ingredient reward goes to the potion in progress; the
// ingredient 1, none (64) and no potion in progress record nothing.
void CreditActivityIngredient(int32_t ingredient, ProgressRecord& progress);
// The potion becomes the one being collected for; the ingredients the lab
// already holds for it count as collected at once.
void SetInProgressPotion(int32_t potion, ProgressRecord& progress);
