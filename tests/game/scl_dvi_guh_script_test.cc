// The scripts of Swan Creek Lake, the Dell of Violets and Gullible's
// Hearth on the data set: every visit of the three scenes is played
// to its end by clicks at the drawn pixels, the bar, potions dragged from
// the shelf, cards looked at and closed, and conversations clicked
// through. Afterwards the visit is done in the player's progress with its
// rewards, and the next screen is the story's. A picture of each adventure
// is written to test-pictures/. Probes of the scripts answer whether they
// would act and change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "gamedata/players/user_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "scene_walk.h"
#include "story/walks/scl_dvi_guh.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::OpenVisit;
using game_test::Id;
using game_test::Walk;
using game_test::ProbeRow;
using game_test::VisitRow;

using namespace game_test::scl_dvi_guh;

// Visits are 0-based here and 1-based in the case names, so the row with visit 2 runs as SCL3. A
// next scene of -1 is kToTheMap, and the 0 after it is then never read. The row for visit 3 goes
// on to kSeaNook and ends in false, which skips the check that the next visit stands last among
// the saved open locations; the screen, scene and visit it leads to are still checked.
const VisitRow kLake[] = {
    {"SCL", 0, nullptr, "INGREDIENT_SPRITES", kNoPotion, -1, 0},
    {"SCL", 1, nullptr, "INGREDIENT_BARNACLE_BEARDS", kNoPotion, -1, 0},
    {"SCL", 2, &PlayQuartet, nullptr, kO2U, -1, 0},
    {"SCL", 3, &PlayBubble, nullptr, kNoPotion, kSeaNook, 0, false},
    {"SCL", 4, &PlaySubmersible, nullptr, kStickyFingers, -1, 0},
};
// A row with an adventure and no ingredient gets no further clicks once its function returns, so
// PlayDell has to leave the game on its way to the map by itself. Its card must be in the saved
// progress afterwards, while every other card must be as it was before the visit.
const VisitRow kDell[] = {
    {"DVI", 0, nullptr, "INGREDIENT_ANGELICA", kNoPotion, -1, 0},
    {"DVI", 1, nullptr, "INGREDIENT_LOLLIPOPS", kNoPotion, -1, 0},
    {"DVI", 2, &PlayDell, nullptr, kNarcissusCard, -1, 0},
};
// The first row has both an adventure and an ingredient. After PlayHearth the walk accepts either
// a gathering that starts or a screen that has already been left, and clicks pieces only in the
// first case. The saved progress must then hold the ingredient as well as the card.
const VisitRow kHearth[] = {
    {"GUH", 0, &PlayHearth, "INGREDIENT_EYE_DROPPER", kShrinkCard, -1, 0},
    {"GUH", 1, nullptr, "INGREDIENT_CATERPILLAR_FUR", kNoPotion, -1, 0},
    {"GUH", 2, nullptr, "INGREDIENT_SPIDER_WEBS", kNoPotion, -1, 0},
};

class ScenePlayer : public game_test::PlayerGameTest {
 protected:
  ScenePlayer() : PlayerGameTest({kResolveDissolve, kSweetDreams, kO2U}) {}
};

// The row comes in through WithParamInterface because ScenePlayer already descends from a test
// class. Keeping it out of ScenePlayer lets the race test below use that fixture without a
// parameter.
class SceneScriptWalk : public ScenePlayer, public ::testing::WithParamInterface<VisitRow> {};

TEST_P(SceneScriptWalk, TheVisitIsPlayedToItsEnd) { game_test::PlayVisitToItsEnd(*game_, GetParam()); }

// VisitRowName builds the case name from scene and visit, such as SCL1 for visit 0. GoogleTest
// wants these names unique within one instantiation, so a table can't list the same visit twice.
INSTANTIATE_TEST_SUITE_P(SwanCreekLake, SceneScriptWalk, ::testing::ValuesIn(kLake), game_test::VisitRowName);
INSTANTIATE_TEST_SUITE_P(DellOfViolets, SceneScriptWalk, ::testing::ValuesIn(kDell), game_test::VisitRowName);
INSTANTIATE_TEST_SUITE_P(GulliblesHearth, SceneScriptWalk, ::testing::ValuesIn(kHearth), game_test::VisitRowName);

// Whichever racer the player bets on wins, and the race ends with its last run.
TEST_F(ScenePlayer, EveryBetInTheLadybugRaceWinsAndEndsWithTheLastRun) {
  // Each bet gets its own screen from OpenVisit, in the same game and for the same player. The
  // card that ends one round is not clicked away; the next round opens its visit from there.
  for (int racer = 1; racer <= 4; ++racer) {
    SCOPED_TRACE("a bet on racer " + std::to_string(racer));
    CGameZandricScreen* screen = OpenVisit(*game_, kDellOfViolets, 2);
    ASSERT_NE(screen, nullptr) << game_->DescribeScreens();
    Walk walk(*game_, *screen);
    ASSERT_NO_FATAL_FAILURE(OpenTheRace(walk));
    ASSERT_NO_FATAL_FAILURE(BetOn(walk, racer));
    // The card screen coming up is the proof that the bet won. Which card it is isn't looked at
    // here; the kDell row checks that in the saved progress.
    ASSERT_NE(game_->WaitForScreen<CPotionCardScreen>(3000), nullptr) << game_->DescribeScreens();
  }
}

// The sea nook's end leads on into the lake's fifth visit, where the
// submersible surfaces.
TEST(SceneScriptRoutes, TheSeaNookLeadsIntoTheSubmersiblesVisit) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  CGameZandricScreen* nook = OpenVisit(*game, kSeaNook, 1);
  ASSERT_NE(nook, nullptr) << game->DescribeScreens();
  // The command goes straight to the layer, so the nook's visit is ended without being played and
  // only the way onward is tested.
  nook->main_layer_->OnGameCommand(GameCommand{"NEXT_ACTIVITY", CSMString(), 0, 0});
  CGameZandricScreen* lake = nullptr;
  ASSERT_TRUE(game->RunUntil([&] {
    lake = dynamic_cast<CGameZandricScreen*>(game->TopScreen());
    // The nook can still be on top for some frames and is a screen of the same type, so it has to
    // be ruled out by its pointer. The layer must exist too, as the checks below go through it.
    return lake != nullptr && lake != nook && lake->main_layer_ != nullptr;
  })) << game->DescribeScreens();
  EXPECT_EQ(lake->main_layer_->scene_index(), kSwanCreekLake);
  EXPECT_EQ(CurrentVisitIndex, 4);
  // Only the hatch is waited for. The submersible's state is read right after, so it must have
  // reached 8 by the time the hatch shows 0.
  ASSERT_TRUE(game->RunUntil([&] { return lake->main_layer_->GetObjectState("SCL_HATCHCLOSED") == 0; }, 8000));
  EXPECT_EQ(lake->main_layer_->GetObjectState("SCL_SUBMERSIBLE"), 8);
}

// Many rows come in pairs that differ in one thing: O2U on the neugle acts, but not once
// SCL_NEUGLEBUBBLE is 0. A state of 5 is set through the layer and given 2500 to play out, while
// other states are written directly. The map applies them in order of name, so DVI_LADYBUG01 is
// already 0 while DVI_PITCHER plays out. Every visit used here is one that begins with an
// adventure in the tables above, as the probes expect the activity to stay at index 0.
const ProbeRow kProbes[] = {
    {"a musician on the bank", "SCL", 2, "SCL_FLUTEPLAYER", nullptr, kNoPotion, true, {}},
    {"a musician clicked with another held", "SCL", 2, "SCL_FLUTEPLAYER", "SCL_BASSOONPLAYER", kNoPotion, false,
     {{"SCL_BASSOONPLAYER", 5}}},
    {"the bassoon player on the small pad", "SCL", 2, "SCL_SMALLLILYPAD", "SCL_BASSOONPLAYER", kNoPotion, false,
     {{"SCL_BASSOONPLAYER", 5}}},
    {"the bassoon player on the huge pad", "SCL", 2, "SCL_HUGELILYPAD", "SCL_BASSOONPLAYER", kNoPotion, true,
     {{"SCL_BASSOONPLAYER", 5}}},
    {"the neugle's card", "SCL", 2, "SCL_NEUGLECARD", nullptr, kNoPotion, true, {{"SCL_NEUGLECARD", 0}}},
    {"O2U on the neugle", "SCL", 3, "SCL_NEUGLE", nullptr, kO2U, true, {}},
    {"a wrong potion on the neugle", "SCL", 3, "SCL_NEUGLE", nullptr, kSweetDreams, false, {}},
    {"O2U on the neugle once its bubble shows", "SCL", 3, "SCL_NEUGLE", nullptr, kO2U, false,
     {{"SCL_NEUGLEBUBBLE", 0}}},
    {"the bubble", "SCL", 3, "SCL_NEUGLEBUBBLE", nullptr, kNoPotion, true, {{"SCL_NEUGLEBUBBLE", 0}}},
    {"the neugle without its bubble", "SCL", 3, "SCL_NEUGLE", nullptr, kNoPotion, false, {}},
    {"the hatch", "SCL", 4, "SCL_HATCHCLOSED", nullptr, kNoPotion, true, {{"SCL_HATCHCLOSED", 0}}},
    {"the book", "SCL", 4, "SCL_LITTLEGNOMEFACTS", nullptr, kNoPotion, true, {{"SCL_LITTLEGNOMEFACTS", 0}}},
    {"the submersible", "SCL", 4, "SCL_SUBMERSIBLE", nullptr, kNoPotion, false, {{"SCL_SUBMERSIBLE", 8}}},
    {"the pitcher", "DVI", 2, "DVI_PITCHER", nullptr, kNoPotion, true, {}},
    {"a bed with the pitcher", "DVI", 2, "DVI_PINKBUDS", "DVI_PITCHER", kNoPotion, true, {{"DVI_PITCHER", 5}}},
    {"a bed with nothing held", "DVI", 2, "DVI_PINKBUDS", nullptr, kNoPotion, false, {}},
    {"a ladybug out of its bloom", "DVI", 2, "DVI_LADYBUG01", nullptr, kNoPotion, true, {{"DVI_LADYBUG01", 0}}},
    {"a ladybug with the pitcher held", "DVI", 2, "DVI_LADYBUG01", "DVI_PITCHER", kNoPotion, false,
     {{"DVI_LADYBUG01", 0}, {"DVI_PITCHER", 5}}},
    {"the racetrack with a ladybug", "DVI", 2, "DVI_RACETRACK", "DVI_LADYBUG02", kNoPotion, true,
     {{"DVI_LADYBUG02", 5}}},
    {"the racetrack with the pitcher", "DVI", 2, "DVI_RACETRACK", "DVI_PITCHER", kNoPotion, false,
     {{"DVI_PITCHER", 5}}},
    {"a racer while the close-up is not in front", "DVI", 2, "DVIP_LADYBUG01", nullptr, kNoPotion, false, {}},
    {"the tin of tea", "GUH", 0, "GUH_TEA", nullptr, kNoPotion, true, {}},
    {"the tin of tea with the tea bag held", "GUH", 0, "GUH_TEA", "GUH_TEABAG", kNoPotion, false,
     {{"GUH_TEABAG", 5}}},
    {"the empty ladle while the tea waits", "GUH", 0, "GUH_EMPTYLADLE", nullptr, kNoPotion, false, {}},
    {"the empty ladle once the tea bag is out", "GUH", 0, "GUH_EMPTYLADLE", nullptr, kNoPotion, true,
     {{"GUH_TEA", 8}}},
    {"the empty ladle on the cauldron", "GUH", 0, "GUH_CAULDRONMASK", "GUH_EMPTYLADLE", kNoPotion, true,
     {{"GUH_EMPTYLADLE", 5}}},
    {"the tea bag into the empty cup", "GUH", 0, "GUH_CUPEMPTY", "GUH_TEABAG", kNoPotion, true, {{"GUH_TEABAG", 5}}},
    {"the empty ladle on the empty cup", "GUH", 0, "GUH_CUPEMPTY", "GUH_EMPTYLADLE", kNoPotion, false,
     {{"GUH_EMPTYLADLE", 5}}},
    {"the mug to Gullible", "GUH", 0, "GUH_GULLIBLEMASK", "GUH_POTIONFILLEDMUG", kNoPotion, true,
     {{"GUH_POTIONFILLEDMUG", 5}}},
    {"the book while Gullible remembers", "GUH", 0, "GUH_BOOK", nullptr, kNoPotion, false, {}},
    {"the book once he has forgotten", "GUH", 0, "GUH_BOOK", "GUH_TEABAG", kNoPotion, true,
     {{"GUH_ARMAFTERDRINK", 8}, {"GUH_TEABAG", 5}}},
    {"the potion on the brewed tea", "GUH", 0, "GUH_CUPBREWEDREADY", nullptr, kResolveDissolve, true,
     {{"GUH_CUPBREWEDREADY", 0}}},
    {"the potion on the empty cup", "GUH", 0, "GUH_CUPEMPTY", nullptr, kResolveDissolve, false, {}},
    {"the potion on the filled mug", "GUH", 0, "GUH_POTIONFILLEDMUG", nullptr, kResolveDissolve, false,
     {{"GUH_POTIONFILLEDMUG", 0}}},
    {"a wrong potion on the brewed tea", "GUH", 0, "GUH_CUPBREWEDREADY", nullptr, kSweetDreams, false,
     {{"GUH_CUPBREWEDREADY", 0}}},
};

TEST(SceneScriptProbes, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  // A wrong answer is reported under the row's first text and the later rows still run; a visit
  // that does not open ends the whole run.
  game_test::RunProbes(*game, kProbes);
}

}  // namespace
