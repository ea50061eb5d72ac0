// The Frog and Firkin's script on the data set: every visit of the scene is
// played to its end by clicks at the drawn pixels, the shelf's potions
// (dragged, drunk, or used on nothing) and conversations clicked through.
// Afterwards the visit is done in the player's progress with its rewards,
// and the next screen is the story's. A picture of each adventure is
// written to test-pictures/. Probes answer whether the script would act
// and change nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "play/hints/hint_text_effect.h"
#include "play_route.h"
#include "scene_walk.h"
#include "story/walks/bfi.h"

namespace {

using game_test::Id;
using game_test::PlayVisitToItsEnd;
using game_test::ProbeRow;
using game_test::RunProbes;
using game_test::VisitRow;
using game_test::Walk;

using namespace game_test::bfi;

const VisitRow kVisits[] = {
    {"BFI", 0, nullptr, "INGREDIENT_EYE_DROPPER", kNoPotion, -1, 0},
    {"BFI", 1, nullptr, "INGREDIENT_TOADSTOOLS", kNoPotion, -1, 0},
    {"BFI", 2, &PlayFrogs, "INGREDIENT_TOADSTOOLS", kNoPotion, -1, 0},
    {"BFI", 3, &PlayRosy, nullptr, kNoPotion, kRosyCup, 0},
};

class FrogInnTest : public game_test::PlayerGameTest {
 protected:
  FrogInnTest() : PlayerGameTest({kResolveDissolve, kShrink, kGiddyGreedy, kRoseColoredGlasses}) {}
  // The map screens on the stack.
  int Maps() {
    int maps = 0;
    for (CSMScreen* each : game_->Screens()) maps += dynamic_cast<CMapScreen*>(each) != nullptr;
    return maps;
  }
};

class FrogInnVisitTest : public FrogInnTest, public ::testing::WithParamInterface<VisitRow> {};

TEST_P(FrogInnVisitTest, TheVisitIsPlayedToItsEnd) {
  const VisitRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(PlayVisitToItsEnd(*game_, row));
  if (row.next_scene < 0) {
    EXPECT_EQ(Maps(), 1) << game_->DescribeScreens();
  }
  if (row.visit == 2) {
    EXPECT_EQ(CurrentActivityIndex, 2) << "no activity after the closing one";
  }
}

INSTANTIATE_TEST_SUITE_P(Visits, FrogInnVisitTest, ::testing::ValuesIn(kVisits), game_test::VisitRowName);

// The third visit's closing activity, reached as a resumed visit reaches
// it: no words, the glitter fading, the gathering's leftovers hidden, and
// the visit ended once, with its toadstools.
TEST_F(FrogInnTest, TheClosingActivityEndsTheVisitAtOnceWithoutWords) {
  const int32_t toadstools = FindIngredientIndex("INGREDIENT_TOADSTOOLS");
  const int32_t potion = game_test::PotionAskingFor(toadstools);
  CurrentUser.Progress.Working.InProgressPotion = potion;
  CurrentUser.Progress.Commit();
  CurrentSceneIndex = kInn;
  CurrentVisitIndex = 2;
  CurrentActivityIndex = 2;
  game_->Manager().ChangeScreen(new CGameZandricScreen(false));
  bool talked = false;
  ASSERT_TRUE(game_->RunUntil([&] {
    auto* inn = dynamic_cast<CGameZandricScreen*>(game_->TopScreen());
    if (inn != nullptr && inn->effects_ != nullptr && inn->effects_->conversation_active_) talked = true;
    return game_->Top<CMapScreen>() != nullptr;
  })) << game_->DescribeScreens();
  EXPECT_FALSE(talked);
  EXPECT_EQ(Maps(), 1);
  EXPECT_EQ(CurrentActivityIndex, 2);
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  EXPECT_EQ(saved.Progress.Saved.CompletedVisits.count({kInn, 2}), 1u);
  EXPECT_EQ(saved.Progress.Saved.CollectedIngredients[potion].count(toadstools), 1u);
}

// Probes on a visit's first screen, or after the variables set first.
const ProbeRow kProbes[] = {
    {"the shrink potion drunk", "BFI", 2, nullptr, nullptr, kShrink, true, {}},
    {"the shrink potion on the table", "BFI", 2, "BFI_UNDERTABLE", nullptr, kShrink, false, {}},
    {"giddy greed before the shrinking", "BFI", 2, nullptr, nullptr, kGiddyGreedy, false, {}},
    {"giddy greed once shrunk, on nothing",
     "BFI",
     2,
     nullptr,
     nullptr,
     kGiddyGreedy,
     true,
     {{"var:BFI3_ZOOM_STARTED", 1}}},
    {"giddy greed once shrunk, on the table",
     "BFI",
     2,
     "BFI_UNDERTABLE",
     nullptr,
     kGiddyGreedy,
     true,
     {{"var:BFI3_ZOOM_STARTED", 1}}},
    {"a second giddy greed",
     "BFI",
     2,
     nullptr,
     nullptr,
     kGiddyGreedy,
     false,
     {{"var:BFI3_ZOOM_STARTED", 1}, {"var:BFI3_SPRITE_RELEASED", 1}}},
    {"a second shrink potion", "BFI", 2, nullptr, nullptr, kShrink, false, {{"var:BFI3_ZOOM_STARTED", 1}}},
    {"a click under the table", "BFI", 2, "BFI_UNDERTABLE", nullptr, kNoPotion, false, {}},
    {"the glasses used on nothing", "BFI", 3, nullptr, nullptr, kRoseColoredGlasses, true, {}},
    {"the glasses on the innkeeper", "BFI", 3, "BFI_WAITRESS", nullptr, kRoseColoredGlasses, true, {}},
    {"the shrink potion at the innkeeper's", "BFI", 3, nullptr, nullptr, kShrink, false, {}},
    {"a click on the innkeeper", "BFI", 3, "BFI_WAITRESS", nullptr, kNoPotion, false, {}},
    {"the glasses in the first visit's gathering",
     "BFI",
     0,
     nullptr,
     nullptr,
     kRoseColoredGlasses,
     false,
     {}},
};

TEST_F(FrogInnTest, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  RunProbes(*game_, kProbes);
}

}  // namespace
