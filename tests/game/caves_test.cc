// The dark cave and the lit cave on the data set, played by clicks at drawn
// pixels. In the dark cave the hermit's greeting is clicked through and the
// bright-idea potion is dragged from the shelf into the dark: the lit
// cave's visit that the set-up prepared cross-fades in behind the flare.
// In the lit cave the first visit goes straight to its gathering; the
// second is the swifts' puzzle (the door, the dog, the rug, the key, the
// seed bin, the feeder) and then its gathering. Probes answer and change
// nothing. A picture of each visit is written to test-pictures/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/overlay/effects_overlay_screen.h"
#include "gamedata/players/user_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_text_effect.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "story/walks/caves.h"

namespace {

using game_test::FrontDoorGame;
using game_test::OpenVisit;
using namespace game_test::caves;

class CavesTest : public ::testing::Test, public game_test::caves::CaveHands {
 protected:
  CavesTest() { game_ = &*door_; }
  void SetUp() override {
    ASSERT_TRUE(door_.Start());
    game_test::MakeCurrentPlayer("Ada");
  }

  FrontDoorGame door_;
};

// ---- The dark cave -------------------------------------------------------------------------

struct DarkCaveVisit {
  int32_t visit;      // 0-based
  int32_t lit_visit;  // the lit cave's visit it leads to
};
void PrintTo(const DarkCaveVisit& row, std::ostream* out) { *out << "BDD visit " << row.visit + 1; }

class DarkCaveTest : public CavesTest, public ::testing::WithParamInterface<DarkCaveVisit> {};

TEST_P(DarkCaveTest, TheBrightIdeaLightsTheWayIntoThePreparedVisitOfTheLitCave) {
  const DarkCaveVisit& row = GetParam();
  // The shelf shows once the first potion is the player's.
  for (int32_t potion : {kResolveDissolve, kShrink, kBrightIdea})
    CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  ASSERT_NO_FATAL_FAILURE(Open(kDarkCave, row.visit));
  // The set-up built the lit cave's visit; it is not entered before the light.
  CGameZandricLayer& dark = Layer();
  ASSERT_NE(dark.prepared_screen_, nullptr);
  EXPECT_EQ(dark.prepared_scene_, kLitCave);
  EXPECT_EQ(dark.prepared_visit_, row.lit_visit);
  EXPECT_EQ(CurrentSceneIndex, kDarkCave);
  EXPECT_EQ(CurrentVisitIndex, row.visit);
  EXPECT_FALSE(CurrentUser.Progress.Saved.SceneFlags[kLitCave]);
  ASSERT_NO_FATAL_FAILURE(ClickThroughConversation());
  game_->RunFor(500);
  game_->SavePicture("cave_BDD" + std::to_string(row.visit + 1));

  // Probes: only the bright idea would act, and nothing changes.
  EXPECT_TRUE(dark.TestPotionWithoutTarget(kBrightIdea));
  EXPECT_FALSE(dark.TestPotionWithoutTarget(kShrink));
  EXPECT_NE(dark.prepared_screen_, nullptr);
  EXPECT_EQ(game_->Manager().OverlayScreen(), nullptr);
  EXPECT_EQ(CurrentUser.Progress.Working.CompletedVisits.count({kDarkCave, row.visit}), 0u);

  // Another potion fizzles with the plain text, and the cave stays dark.
  ASSERT_NO_FATAL_FAILURE(DragPotion(kShrink, kInTheDark));
  CGameEffectsLayer& effects = *screen_->effects_;
  ASSERT_NE(effects.text_popup_, nullptr);
  EXPECT_EQ(effects.text_popup_->text_.str(), "The potion fizzles away. It does nothing here.");
  EXPECT_TRUE(dark.ActivityRunning);
  game_->RunFor(2000);

  // The bright idea: the flare plays over everything and the lit cave fades in.
  ASSERT_NO_FATAL_FAILURE(DragPotion(kBrightIdea, kInTheDark));
  EXPECT_NE(dynamic_cast<CEffectsOverlayScreen*>(game_->Manager().OverlayScreen()), nullptr);
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  EXPECT_EQ(saved.Progress.Saved.CompletedVisits.count({kDarkCave, row.visit}), 1u);
  EXPECT_TRUE(saved.Progress.Saved.SceneFlags[kLitCave]);
  EXPECT_EQ(saved.Progress.GetOpenLocationVisit(kLitCave), row.lit_visit);
  game_->RunFor(1200);
  game_->SavePicture("cave_BDD" + std::to_string(row.visit + 1) + "_lit");
  auto* lit = game_->WaitForScreen<CGameZandricScreen>();
  ASSERT_NE(lit, nullptr);
  ASSERT_TRUE(game_->RunUntil([&] { return game_->TopScreen() != screen_ && lit->main_layer_ != nullptr; }));
  lit = game_->WaitForScreen<CGameZandricScreen>();
  ASSERT_NE(lit, screen_);
  EXPECT_EQ(lit->main_layer_->scene_index(), kLitCave);
  EXPECT_EQ(CurrentSceneIndex, kLitCave);
  EXPECT_EQ(CurrentVisitIndex, row.lit_visit);
  // The lit cave's visit runs: the first at its gathering at once, the
  // second with the hermit's words.
  screen_ = lit;
  if (row.lit_visit == 0) {
    ASSERT_TRUE(game_->RunUntil([&] { return CurrentActivityIndex == 1 && Layer().ActivityRunning; }, 5000));
    ASSERT_NO_FATAL_FAILURE(Gather());
    EXPECT_EQ(CurrentUser.Progress.Saved.CompletedVisits.count({kLitCave, 0}), 1u);
  } else {
    ASSERT_TRUE(game_->RunUntil([&] { return screen_->effects_->conversation_active_; }, 5000));
    EXPECT_EQ(screen_->effects_->conversation_id_.str(), "BDL2_CONVO_BIRDS");
    EXPECT_EQ(CurrentActivityIndex, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Visits, DarkCaveTest, ::testing::Values(DarkCaveVisit{1, 0}, DarkCaveVisit{2, 1}),
                         [](const ::testing::TestParamInfo<DarkCaveVisit>& info) {
                           return "BDD" + std::to_string(info.param.visit + 1);
                         });

// ---- The lit cave --------------------------------------------------------------------------

struct LitCaveVisit {
  int32_t visit;  // 0-based
  const char* ingredient;
};
void PrintTo(const LitCaveVisit& row, std::ostream* out) { *out << "BDL visit " << row.visit + 1; }

class LitCaveTest : public CavesTest, public ::testing::WithParamInterface<LitCaveVisit> {};

TEST_P(LitCaveTest, TheVisitIsPlayedToItsEnd) {
  const LitCaveVisit& row = GetParam();
  const int32_t ingredient = FindIngredientIndex(row.ingredient);
  int32_t potion = kNoPotion;
  for (int32_t p = 0; p < kPotionCount && potion == kNoPotion; ++p) {
    if (IsRecipeIngredient(p, ingredient) && !IsSkippedIngredient(p, ingredient)) potion = p;
  }
  ASSERT_NE(potion, kNoPotion) << row.ingredient;
  CurrentUser.Progress.Working.InProgressPotion = potion;
  CurrentUser.Progress.Commit();

  ASSERT_NO_FATAL_FAILURE(Open(kLitCave, row.visit));
  game_->RunFor(1200);
  game_->SavePicture("cave_BDL" + std::to_string(row.visit + 1));
  if (row.visit == 0) {
    // The adventure ended as it started.
    EXPECT_EQ(CurrentActivityIndex, 1);
  } else {
    EXPECT_EQ(CurrentActivityIndex, 0);
    ASSERT_NO_FATAL_FAILURE(FeedTheSwifts());
  }
  ASSERT_NO_FATAL_FAILURE(Gather());
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  EXPECT_EQ(saved.Progress.Saved.CompletedVisits.count({kLitCave, row.visit}), 1u);
  EXPECT_EQ(saved.Progress.Saved.CollectedIngredients[potion].count(ingredient), 1u);
  EXPECT_EQ(saved.ResumePlace, story::kResumeMap);
}

INSTANTIATE_TEST_SUITE_P(Visits, LitCaveTest,
                         ::testing::Values(LitCaveVisit{0, "INGREDIENT_BEAKER"},
                                           LitCaveVisit{1, "INGREDIENT_BIRD_NEST"}),
                         [](const ::testing::TestParamInfo<LitCaveVisit>& info) {
                           return "BDL" + std::to_string(info.param.visit + 1);
                         });

}  // namespace
