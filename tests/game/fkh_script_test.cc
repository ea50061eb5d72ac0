// The script of Foxkettle Hut on the data set: its first visit's dragon
// breath is gathered; in its second the bunny of twitterpated dragon is set
// on ledges and moved by hand until the fifth ledge turns all three dragons
// lovesick, sticky fingers break the cracked walls (not before), the twelve
// treasures are taken, and the story ends in the finishing comic with the
// player's progress reset in the player file. Probes count only the fifth
// ledge and change nothing.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/panels/inventory_panels.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "scene_walk.h"
#include "story/walks/fkh.h"

namespace {

using game_test::FrontDoorGame;
using game_test::ProbeRow;
using game_test::VisitRow;
using game_test::Walk;

using namespace game_test::fkh;

const VisitRow kVisits[] = {
    {"FKH", 0, nullptr, "INGREDIENT_DRAGON_BREATH", kNoPotion, game_test::kToTheMap, 0},
    {"FKH", 1, &PlayHoard, nullptr, kNoPotion, game_test::kToTheFinishingComic, 0},
};

class FoxkettleHutTest : public game_test::PlayerGameTest, public ::testing::WithParamInterface<VisitRow> {
 protected:
  FoxkettleHutTest() : PlayerGameTest({kResolveDissolve, kStickyFingers, kTwitterpatedDragon}) {}
};

TEST_P(FoxkettleHutTest, TheVisitIsPlayedToItsEnd) { game_test::PlayVisitToItsEnd(*game_, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Visits, FoxkettleHutTest, ::testing::ValuesIn(kVisits),
                         game_test::VisitRowName);

const ProbeRow kProbes[] = {
    {"twitterpated dragon on the fifth ledge", "FKH", 1, "FKH_LEDGE05", nullptr, kTwitterpatedDragon, true, {}},
    {"twitterpated dragon on the first ledge", "FKH", 1, "FKH_LEDGE01", nullptr, kTwitterpatedDragon, false, {}},
    {"twitterpated dragon on a dragon", "FKH", 1, "FKH_01DRAGON01", nullptr, kTwitterpatedDragon, false, {}},
    {"the bunny set on the fifth ledge", "FKH", 1, "FKH_LEDGE05", "FKH_TWITTERPATED01", kNoPotion, true,
     {{"FKH_TWITTERPATED01", 5}}},
    {"the bunny set on the second ledge", "FKH", 1, "FKH_LEDGE02", "FKH_TWITTERPATED01", kNoPotion, false,
     {{"FKH_TWITTERPATED01", 5}}},
    {"the bunny picked up", "FKH", 1, "FKH_TWITTERPATED04", nullptr, kNoPotion, true,
     {{"FKH_TWITTERPATED04", 0}}},
    {"sticky fingers while the dragons watch", "FKH", 1, "FKH_CRACKS02", nullptr, kStickyFingers, false, {}},
    {"sticky fingers once they are distracted", "FKH", 1, "FKH_CRACKS02", nullptr, kStickyFingers, true, {{"var:FKH_DRAGONS_DISTRACTED", 1}}},
    {"sticky fingers on a ledge once they are distracted", "FKH", 1, "FKH_LEDGE03", nullptr, kStickyFingers,
     false, {{"var:FKH_DRAGONS_DISTRACTED", 1}}},
    {"a treasure in the hunt", "FKH", 1, "FKH_SPHINX", nullptr, kNoPotion, true, {{"FKH_SPHINX", 3}, {"var:FKH_DRAGONS_DISTRACTED", 1}}},
};

TEST(FoxkettleHutProbes, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  game_test::RunProbes(*game, kProbes);
}

}  // namespace
