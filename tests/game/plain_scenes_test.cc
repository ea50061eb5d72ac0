// The scenes without a script of their own, on the data set: every visit of
// Moonmist Glade, Northbeck Falls, Thornkettle Spinney and Willow Warren
// Sunfield is played to its end by clicks at the drawn pixels of what it
// asks for. Afterwards the visit is done in the player's file, its
// ingredient is collected for the potion in progress, and the map comes. A
// picture of each visit at its start is written to test-pictures/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "play/panels/inventory_panels.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/sound/sound_controller.h"

namespace {

using game_test::OpenVisit;
using game_test::PiecesOf;
using game_test::PointOn;

struct VisitRow {
  const char* scene;
  int32_t visit;  // 0-based
  ActivityKind kind;
  const char* ingredient;  // the reward, or null
};
void PrintTo(const VisitRow& row, std::ostream* out) { *out << row.scene << " visit " << row.visit + 1; }

// What the story gives each visit.
constexpr VisitRow kVisits[] = {
    {"MMG", 0, kIngredientCollectionActivity, "INGREDIENT_BEES_KNEES"},
    {"MMG", 1, kHiddenObjectActivity, "INGREDIENT_BEES_WAX"},
    {"MMG", 2, kIngredientCollectionActivity, "INGREDIENT_HUMMINGBIRD_KISS"},
    {"NBF", 0, kHiddenObjectActivity, "INGREDIENT_UNICORN_FLAKES"},
    {"NBF", 1, kIngredientCollectionActivity, "INGREDIENT_GRYPHON_FEATHERS"},
    {"TKS", 0, kIngredientCollectionActivity, "INGREDIENT_FAIRY_LAUGHTER"},
    {"TKS", 1, kHiddenObjectActivity, "INGREDIENT_HAND_MIRROR"},
    {"TKS", 2, kIngredientCollectionActivity, "INGREDIENT_PASSION_FRUIT"},
    {"WWS", 0, kIngredientCollectionActivity, "INGREDIENT_SUNFLOWER_SEEDS"},
    {"WWS", 1, kIngredientCollectionActivity, "INGREDIENT_RABBIT_FOOT"},
    {"WWS", 2, kHiddenObjectActivity, "INGREDIENT_RABBIT_FOOT"},
};

class PlainScenesTest : public game_test::PlayerGameTest, public ::testing::WithParamInterface<VisitRow> {
 protected:
  void ClickOn(CGameZandricLayer& layer, const CGameBaseObject& object) {
    std::optional<POINT> at = PointOn(layer, object);
    ASSERT_TRUE(at.has_value()) << object.display_name_.c_str() << " takes no click";
    game_->Click(at->x, at->y);
    game_->Frame();
  }
};

TEST_P(PlainScenesTest, TheVisitIsPlayedToItsEnd) {
  const VisitRow& row = GetParam();
  const int32_t scene = FindSceneIndex(row.scene);
  // A potion whose recipe asks for the reward is being collected for.
  const int32_t ingredient = row.ingredient ? FindIngredientIndex(row.ingredient) : kNoIngredient;
  int32_t potion = kNoPotion;
  for (int32_t p = 0; p < kPotionCount && potion == kNoPotion && row.ingredient; ++p) {
    if (IsRecipeIngredient(p, ingredient) && !IsSkippedIngredient(p, ingredient)) potion = p;
  }
  if (row.ingredient) {
    ASSERT_NE(potion, kNoPotion) << row.ingredient;
  }
  CurrentUser.Progress.Working.InProgressPotion = potion;
  CurrentUser.Progress.Commit();

  CGameZandricScreen* screen = OpenVisit(*game_, scene, row.visit);
  ASSERT_NE(screen, nullptr) << game_->DescribeScreens();
  CGameZandricLayer& layer = *screen->main_layer_;
  ASSERT_TRUE(layer.ActivityRunning);
  const CActivityBase* activity = CurrentUser.GetCurrentActivity();
  ASSERT_NE(activity, nullptr);
  ASSERT_EQ(activity->GetKind(), row.kind);

  // What the visit asks for: the search's twelve entries with their pieces,
  // or every piece of the ingredient.
  std::vector<CGameBaseObject*> targets;
  if (row.kind == kHiddenObjectActivity) {
    for (size_t entry = 0; entry < kFindListSize; ++entry) {
      ASSERT_NE(layer.FoundSet[entry], nullptr) << "the search has only " << entry << " entries";
      EXPECT_FALSE(screen->large_panel_->RowText(entry).IsEmpty()) << entry;
      for (CGameBaseObject* piece : PiecesOf(layer.FoundSet[entry])) targets.push_back(piece);
    }
  } else {
    for (CCollectionObject* piece : game_test::ClickablePieces(layer)) targets.push_back(piece);
    ASSERT_GE(targets.size(), 5u);
    EXPECT_EQ(screen->small_panel_->count_, static_cast<int>(targets.size()));
    EXPECT_EQ(screen->small_panel_->icon_, rid::IMG_INGREDIENT_CARD_ANGELICA + ingredient);
  }
  // The panels have slid in; the scene's ambience plays.
  game_->RunFor(1200);
  EXPECT_TRUE(game_->Manager().SoundController->HasStream(rid::ENV_FOREST));
  game_->SavePicture("play_" + std::string(row.scene) + std::to_string(row.visit + 1));

  for (size_t i = 0; i < targets.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(ClickOn(layer, *targets[i])) << "piece " << i << " of " << targets.size();
    if (i + 1 < targets.size()) {
      EXPECT_FALSE(targets[i]->IsVisible()) << targets[i]->display_name_.c_str() << " was not found";
    }
  }

  ASSERT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  EXPECT_EQ(saved.Progress.Saved.CompletedVisits.count({scene, row.visit}), 1u);
  EXPECT_TRUE(saved.Progress.Saved.SceneFlags[scene]);
  EXPECT_EQ(saved.ResumePlace, story::kResumeMap);
  if (row.ingredient) {
    EXPECT_EQ(saved.Progress.Saved.CollectedIngredients[potion].count(ingredient), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Visits, PlainScenesTest, ::testing::ValuesIn(kVisits),
                         [](const ::testing::TestParamInfo<VisitRow>& info) {
                           return std::string(info.param.scene) + std::to_string(info.param.visit + 1);
                         });

}  // namespace
