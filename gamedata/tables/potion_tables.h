// The game's potions, ingredients and recipes: fixed tables of the program.
// A potion is a PotionIndex 0..13 (14 = none; a potion card has the index of
// its potion), an ingredient an IngredientIndex 0..63 (64 = none). The data
// names them by their resource-style names ("POTION_O2U",
// "INGREDIENT_DEW_DROPS"); the lookups below turn those into indexes.
//
// Families of resource ids indexed by potion or ingredient start at the
// first member's fixed id (rid::IMG_CARD_RESOLVE_DISSOLVE + potion,
// rid::IMG_INGREDIENT_CARD_ANGELICA + ingredient, ...).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

inline constexpr int32_t kPotionCount = 14;
inline constexpr int32_t kNoPotion = 14;
inline constexpr int32_t kIngredientCount = 64;
inline constexpr int32_t kNoIngredient = 64;
inline constexpr int32_t kRecipeSlotCount = 9;

extern const char* const PotionNames[kPotionCount];
extern const char* const IngredientNames[kIngredientCount];

// The lab's scene objects of an ingredient: the one on the shelf, and the one
// that travels with the pointer once the ingredient is taken (for a tool the
// shelf object itself); empty for the two ingredients the lab never shows.
extern const char* const LabIngredientItems[kIngredientCount];
extern const char* const LabIngredientCursors[kIngredientCount];
// 1: the shelf object goes when the ingredient is taken; 0: it stays, inert.
extern const int32_t LabIngredientTakeAway[kIngredientCount];
// Scale and rotation (degrees, taken in full: 450 turns one and a quarter
// times) of the ingredient's picture at the end of its flight to the shelf.
extern const float LabIngredientShelfScale[kIngredientCount];
extern const float LabIngredientShelfRotation[kIngredientCount];

// The ingredients of each potion in the recipe card's order, 64 for an empty
// slot; and those of them the lab has from the start (never gathered in the
// scenes, never revealed), 64 elsewhere.
extern const int32_t RecipeIngredients[kPotionCount][kRecipeSlotCount];
extern const int32_t SkippedIngredients[kPotionCount][kRecipeSlotCount];

// The pictures of the cards on the open book of the lab table, by potion (in
// lab-visit order of their names: potion 7 shows "LAB_P09...", potion 9
// "LAB_P11..."; used as listed).
extern const char* const LabPotionCardItems[kPotionCount];

// The name of a potion; empty for an index outside 0..13.
const char* PotionNameByIndex(int32_t potion);
// The first potion whose name equals `name` without regard to case; 14 when
// none does (or `name` is null).
int32_t PotionIndexByName(const char* name);
// The position of the ingredient name, without regard to case; 64 when none.
int32_t FindIngredientIndex(const char* name);

// Whether one of the potion's slots holds the ingredient (64 never does).
bool IsRecipeIngredient(int32_t potion, int32_t ingredient);
// Appends the potion's recipe ingredients in slot order; potion 14 (or any
// index outside 0..13) appends nothing.
void GetRecipeIngredients(int32_t potion, std::vector<int32_t>& out);
bool IsSkippedIngredient(int32_t potion, int32_t ingredient);
void GetSkippedIngredients(int32_t potion, std::set<int32_t>& out);
// The 0-based lab visit whose recipe makes the potion (-1 outside 0..13).
int32_t PotionToLabVisit(int32_t potion);

// The ingredient whose shelf object is named `name` (with regard to case),
// else the one whose cursor object is; 64 when neither.
int32_t FindLabIngredient(const char* name);
