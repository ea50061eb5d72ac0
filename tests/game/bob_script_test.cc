// The script of Bobbin Bridge on the data set: its visit is played to its
// end by potions dragged from the shelf onto the cupboard doors and clicks
// on the teeth in each close-up; the teeth reach the map. The doors wait
// while a close-up is in front, and only the fifth emptied close-up ends the
// adventure. Probes of the script answer whether it would act and change
// nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "play/panels/inventory_panels.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "scene_walk.h"
#include "story/walks/bob.h"

namespace {

using game_test::FrontDoorGame;
using game_test::ProbeRow;
using game_test::VisitRow;
using game_test::Walk;

using namespace game_test::bob;

const VisitRow kVisits[] = {
    {"BOB", 0, &PlayLarder, "INGREDIENT_GREMLIN_TEETH", kNoPotion, game_test::kToTheMap, 0},
};

class BobbinBridgeTest : public game_test::PlayerGameTest, public ::testing::WithParamInterface<VisitRow> {
 protected:
  BobbinBridgeTest() : PlayerGameTest({kResolveDissolve, kSweetDreams, kPleasantDelusions}) {}
};

TEST_P(BobbinBridgeTest, TheVisitIsPlayedToItsEnd) { game_test::PlayVisitToItsEnd(*game_, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Visits, BobbinBridgeTest, ::testing::ValuesIn(kVisits),
                         game_test::VisitRowName);

void FirstCloseUp(CGameZandricLayer& layer) { layer.SetActiveZoom(1); }

const ProbeRow kProbes[] = {
    {"pleasant delusions on a door with a tooth", "BOB", 0, "BOB_DOOR02", nullptr, kPleasantDelusions, true, {}},
    {"pleasant delusions on a plain door", "BOB", 0, "BOB_DOOR01", nullptr, kPleasantDelusions, false, {}},
    {"another potion on a door with a tooth", "BOB", 0, "BOB_DOOR02", nullptr, kSweetDreams, false, {}},
    {"a click on a door", "BOB", 0, "BOB_DOOR02", nullptr, kNoPotion, false, {}},
    {"a tooth of the cupboard in front", "BOB", 0, "BOBP1_TOOTH01", nullptr, kNoPotion, false, {},
     &FirstCloseUp},
};

TEST(BobbinBridgeProbes, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  game_test::RunProbes(*game, kProbes);
}

}  // namespace
