// The script of Frog Rock Pond on the data set: both visits are played to
// their end. In the first, sweet dreams dragged onto Folly give his
// screwdriver, which opens the glockenspiel's close-up and stays on the
// pointer for the four screws; a wrong order of the levers puts them back
// up, the right one stops the clock, and the spilt sand is gathered. The
// second gathers bells. Probes of the script answer whether it would act
// and change nothing.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "scene_walk.h"
#include "story/walks/frp.h"

namespace {

using game_test::FrontDoorGame;
using game_test::Id;
using game_test::ProbeRow;
using game_test::VisitRow;
using game_test::Walk;

using namespace game_test::frp;

const VisitRow kVisits[] = {
    {"FRP", 0, &PlayClock, "INGREDIENT_GRAIN_OF_SAND", kNoPotion, game_test::kToTheMap, 0},
    {"FRP", 1, nullptr, "INGREDIENT_BELLS", kNoPotion, game_test::kToTheMap, 0},
};

class FrogRockPondTest : public game_test::PlayerGameTest, public ::testing::WithParamInterface<VisitRow> {
 protected:
  FrogRockPondTest() : PlayerGameTest({kResolveDissolve, kSweetDreams}) {}
};

TEST_P(FrogRockPondTest, TheVisitIsPlayedToItsEnd) { game_test::PlayVisitToItsEnd(*game_, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Visits, FrogRockPondTest, ::testing::ValuesIn(kVisits),
                         game_test::VisitRowName);

// The stopped clock gives up its glockenspiel's bells besides the sand that
// its gathering ends with: both go to the potion in progress.
TEST_F(FrogRockPondTest, TheStoppedClockGivesItsBellsToo) {
  ASSERT_NO_FATAL_FAILURE(game_test::PlayVisitToItsEnd(*game_, kVisits[0]));
  const int32_t potion = CurrentUser.Progress.Working.InProgressPotion;
  ASSERT_TRUE(story::IsPotion(potion));
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  for (const char* ingredient : {"INGREDIENT_BELLS", "INGREDIENT_GRAIN_OF_SAND"}) {
    EXPECT_EQ(saved.Progress.Saved.CollectedIngredients[potion].count(FindIngredientIndex(ingredient)), 1u)
        << ingredient;
  }
}

void ClockOpen(CGameZandricLayer& layer) {
  layer.SetActiveZoom(1);
  for (const char* lever : kLeversUp) layer.SetObjectState(lever, 0);
}
void FourLeversRight(CGameZandricLayer& layer) {
  ClockOpen(layer);
  for (int lever : {0, 2, 4, 1}) layer.OnObjectClick(kLeversUp[lever], CSMString(), 0, 0);
}

const ProbeRow kProbes[] = {
    {"sweet dreams on Folly", "FRP", 0, "FRP_FOLLYWORKING", nullptr, kSweetDreams, true, {}},
    {"another potion on Folly", "FRP", 0, "FRP_FOLLYWORKING", nullptr, kResolveDissolve, false, {}},
    {"the screwdriver on the glockenspiel while Folly works", "FRP", 0, "FRP_GLOCKENSPIEL", "FRP_SCREWDRIVER",
     kNoPotion, false, {{"FRP_SCREWDRIVER", 5}}},
    {"the screwdriver on the glockenspiel while Folly sleeps", "FRP", 0, "FRP_GLOCKENSPIEL", "FRP_SCREWDRIVER",
     kNoPotion, true, {{"FRP_SCREWDRIVER", 5}, {"FRP_FOLLYSLEEPING", 8}}},
    {"a screw with the screwdriver", "FRP", 0, "FRPP_SCREW1", "FRP_SCREWDRIVER", kNoPotion, true,
     {{"FRP_SCREWDRIVER", 5}}, &ClockOpen},
    {"a screw by hand", "FRP", 0, "FRPP_SCREW1", nullptr, kNoPotion, false, {}, &ClockOpen},
    {"a lever", "FRP", 0, "FRPP_LEVER1UP", nullptr, kNoPotion, true, {}, &ClockOpen},
    {"the last lever of the right order", "FRP", 0, "FRPP_LEVER4UP", nullptr, kNoPotion, true, {},
     &FourLeversRight},
};

TEST(FrogRockPondProbes, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  game_test::RunProbes(*game, kProbes);
}

// A probe of the fifth pull leaves the attempt as it was: the real pull
// afterwards still closes the clock.
TEST(FrogRockPondProbes, AProbedLastLeverLeavesTheAttempt) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  CGameZandricScreen* screen = game_test::OpenVisit(*game, 11, 0);
  ASSERT_NE(screen, nullptr);
  CGameZandricLayer& layer = *screen->main_layer_;
  FourLeversRight(layer);
  EXPECT_TRUE(layer.TestObjectClick(Id("FRPP_LEVER4UP"), 0, 0, 0));
  EXPECT_EQ(layer.GetScriptVar("FRP_LEVER_COUNT"), 4);
  layer.OnObjectClick("FRPP_LEVER4UP", CSMString(), 0, 0);
  EXPECT_EQ(layer.GetObjectState("FRPP_GREENLIGHT"), 8);
}

}  // namespace
