// What the map's ingredient list counts as collected, apart from its
// drawing: the list of the potion in progress strikes through what is in,
// and the way to the lab opens when every ingredient of the recipe is.
#pragma once

#include <cstdint>

class CProgressData;

// Not while the ingredient is still arriving (one of `pending`, whose line
// has not been struck yet); yes for one the lab has from the start for the
// potion; otherwise as the progress says (the potion's collected set, or
// one of a potion already made).
bool IsIngredientCollectedOnMap(int32_t ingredient, const int32_t (&pending)[2], int32_t potion,
                                const CProgressData& progress);
// Every ingredient of the potion's recipe counts as collected; false for no
// potion.
bool IsPotionReadyForLab(const int32_t (&pending)[2], int32_t potion, const CProgressData& progress);
