/*
 * Checks the fixed game-data tables and the small lookups over them: scene codes, potion and
 * ingredient names, recipes, skipped ingredients and the lab's objects. Lookups turn a name into
 * an index, and that index selects rows in the other tables, so the tests pin single entries as
 * well as the answers for unknown and empty names. The last test ties the same indexes to resource
 * ids, computed as a first id plus an index.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gamedata/resource_name_table.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"

namespace {

TEST(SceneCodesTest, FindSceneIndex) {
  struct Case {
    const char* code;
    int32_t index;
  };
  // Matching ignores case and takes the whole code, so ADAX and AD are unknown. Unknown, empty and
  // null codes answer 0, which is also the index of ADA; the result alone can't tell them apart.
  const Case cases[] = {
      {"ADA", 0},  {"ada", 0}, {"BMB", 3}, {"Mmg", 16},  {"wws", 27}, {"LAB", 29}, {"lab", 29},
      {"Lab", 29}, {"xyz", 0}, {"", 0},    {nullptr, 0}, {"P01", 0},  {"ADAX", 0}, {"AD", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindSceneIndex(c.code), c.index) << (c.code ? c.code : "(null)");
  }
  // An empty code answers 0, so this round trip can hold only while kSceneCount stops at or before
  // the empty entry 28.
  for (int32_t i = 0; i < kSceneCount; ++i) EXPECT_EQ(FindSceneIndex(SceneCodes[i]), i) << SceneCodes[i];
}

TEST(SceneCodesTest, LabFileCodesFollowTheLab) {
  EXPECT_STREQ(SceneCodes[28], "");
  EXPECT_STREQ(LabFileCodes[0], "P01");
  EXPECT_STREQ(LabFileCodes[13], "P14");
  // PXX sits between P14 and P15, so from here on the number in a code is no longer its index plus
  // one.
  EXPECT_STREQ(LabFileCodes[14], "PXX");
  EXPECT_STREQ(LabFileCodes[15], "P15");
  // On C strings EXPECT_EQ compares addresses, not text: both tables must give the same pointer.
  EXPECT_EQ(LabFileCodes[7], SceneCodes[kFirstLabCodeIndex + 7]);
}

TEST(PotionTablesTest, NameLookups) {
  EXPECT_EQ(PotionIndexByName("potion_o2u"), 10);
  EXPECT_EQ(PotionIndexByName("POTION_RESOLVE_DISSOLVE"), 0);
  EXPECT_EQ(PotionIndexByName("POTION_TWITTERPATED_DRAGON"), 13);
  EXPECT_EQ(PotionIndexByName("POTION_NONE"), kNoPotion);
  EXPECT_EQ(PotionIndexByName(""), kNoPotion);
  EXPECT_EQ(PotionIndexByName(nullptr), kNoPotion);
  EXPECT_STREQ(PotionNameByIndex(7), "POTION_CRY_UNCLE");
  EXPECT_STREQ(PotionNameByIndex(kNoPotion), "");

  EXPECT_EQ(FindIngredientIndex("INGREDIENT_ANGELICA"), 0);
  EXPECT_EQ(FindIngredientIndex("ingredient_dew_drops"), 19);
  EXPECT_EQ(FindIngredientIndex("INGREDIENT_WOLF_HOWL"), 63);
  EXPECT_EQ(FindIngredientIndex("INGREDIENT_NONE"), kNoIngredient);
  EXPECT_EQ(FindIngredientIndex(""), kNoIngredient);
  EXPECT_EQ(FindIngredientIndex(nullptr), kNoIngredient);
}

TEST(PotionTablesTest, Recipes) {
  // Rows use kNoIngredient to fill unused slots, so it must be turned away as a question rather
  // than matched against that filler.
  EXPECT_FALSE(IsRecipeIngredient(0, kNoIngredient));
  EXPECT_TRUE(IsRecipeIngredient(0, 53));
  EXPECT_FALSE(IsRecipeIngredient(0, 0));
  EXPECT_FALSE(IsRecipeIngredient(kNoPotion, 53));

  std::vector<int32_t> recipe;
  GetRecipeIngredients(8, recipe);
  EXPECT_EQ(recipe, (std::vector<int32_t>{0, 22, 23, 40, 43, 60, 51}));
  for (int32_t ingredient : recipe) EXPECT_TRUE(IsSkippedIngredient(8, ingredient)) << ingredient;
  recipe.clear();
  GetRecipeIngredients(kNoPotion, recipe);
  EXPECT_TRUE(recipe.empty());

  std::set<int32_t> skipped;
  GetSkippedIngredients(1, skipped);
  EXPECT_EQ(skipped, (std::set<int32_t>{2, 58}));
  skipped.clear();
  GetSkippedIngredients(kNoPotion, skipped);
  EXPECT_TRUE(skipped.empty());
  EXPECT_FALSE(IsSkippedIngredient(0, kNoIngredient));
  EXPECT_FALSE(IsSkippedIngredient(kNoPotion, 2));

  // The visit isn't simply the index plus one: 0 gives 1, but 7 gives 9, 8 gives 8 and 13 gives
  // 15.
  EXPECT_EQ(PotionToLabVisit(7), 9);
  EXPECT_EQ(PotionToLabVisit(8), 8);
  EXPECT_EQ(PotionToLabVisit(13), 15);
  EXPECT_EQ(PotionToLabVisit(0), 1);
}

// Every recipe lists its slots without gaps, and every skipped ingredient is
// one of the potion's own.
TEST(PotionTablesTest, RowsAreConsistent) {
  for (int32_t potion = 0; potion < kPotionCount; ++potion) {
    // Set at the first filler slot; an ingredient after it is a gap. A row of 5, kNoIngredient, 7
    // would fail at the 7.
    bool ended = false;
    for (int32_t ingredient : RecipeIngredients[potion]) {
      if (ingredient == kNoIngredient) {
        ended = true;
        continue;
      }
      EXPECT_FALSE(ended) << "potion " << potion;
      EXPECT_LT(ingredient, kIngredientCount);
    }
    for (int32_t ingredient : SkippedIngredients[potion]) {
      if (ingredient != kNoIngredient) {
        EXPECT_TRUE(IsRecipeIngredient(potion, ingredient)) << potion;
      }
    }
  }
}

TEST(PotionTablesTest, LabIngredientObjects) {
  EXPECT_EQ(FindLabIngredient("LAB_TEACUP"), 57);
  EXPECT_EQ(FindLabIngredient("LAB_BOWLCURSOR"), 16);
  // Unlike the potion and ingredient names, these match by exact case. An empty name finds nothing
  // although the tables hold empty entries, such as item 1.
  EXPECT_EQ(FindLabIngredient("lab_teacup"), kNoIngredient);
  EXPECT_EQ(FindLabIngredient("LAB_NOTHING"), kNoIngredient);
  EXPECT_EQ(FindLabIngredient(""), kNoIngredient);
  EXPECT_STREQ(LabIngredientItems[1], "");
  EXPECT_STREQ(LabIngredientCursors[35], "");
  EXPECT_EQ(LabIngredientTakeAway[2], 1);
  EXPECT_FLOAT_EQ(LabIngredientShelfRotation[45], 450.0f);
  EXPECT_FLOAT_EQ(LabIngredientShelfScale[8], 0.79f);
  // Potion 7 carries P09 here, in step with lab visit 9 from PotionToLabVisit.
  EXPECT_STREQ(LabPotionCardItems[7], "LAB_P09PLEASANTDELUSIONSCARD");
}

// The id families the lab computes by index agree with the game's
// resource-name table, name by name.
TEST(PotionTablesTest, ResourceIdFamiliesFollowTheTables) {
  std::map<std::string, int32_t> names;
  FillResourceNameTable(names);
  auto id_of = [&](const std::string& name) {
    auto it = names.find(name);
    return it == names.end() ? -1 : it->second;
  };
  for (int32_t p = 0; p < kPotionCount; ++p) {
    // For potion 7, POTION_CRY_UNCLE leaves CRY_UNCLE, and IMG_CARD_CRY_UNCLE must be the first
    // card's id plus 7. A reordered table or id list breaks the sum.
    const std::string suffix = std::string(PotionNames[p]).substr(7);  // without "POTION_"
    EXPECT_EQ(id_of("IMG_CARD_" + suffix), rid::IMG_CARD_RESOLVE_DISSOLVE + p) << suffix;
    EXPECT_EQ(id_of("STRING_POTION_RECIPE_" + suffix), rid::STRING_POTION_RECIPE_RESOLVE_DISSOLVE + p);
    EXPECT_EQ(id_of("IMG_POTION_PRESENT_" + suffix), rid::IMG_POTION_PRESENT_RESOLVE_DISSOLVE + p);
    EXPECT_EQ(id_of("IMG_POTIONINV_" + suffix), rid::IMG_POTIONINV_RESOLVE_DISSOLVE + p);
    EXPECT_EQ(id_of("IMG_POTION_HELD_" + suffix), rid::IMG_POTION_HELD_RESOLVE_DISSOLVE + p);
  }
  for (int32_t i = 0; i < kIngredientCount; ++i) {
    const std::string suffix = std::string(IngredientNames[i]).substr(11);  // without "INGREDIENT_"
    EXPECT_EQ(id_of("IMG_INGREDIENT_CARD_" + suffix), rid::IMG_INGREDIENT_CARD_ANGELICA + i) << suffix;
    EXPECT_EQ(id_of("IMG_INGREDIENT_PRESENT_" + suffix), rid::IMG_INGREDIENT_PRESENT_ANGELICA + i) << suffix;
  }
}

}  // namespace
