// The scripts of Adalwyn Abbey, the Card Club and the Mischief Dale on the data
// set: every visit of the three scenes is played to its end by clicks at
// the drawn pixels, the bar, potions dragged from the shelf and
// conversations clicked through, in the orders that matter; afterwards the
// visit is done in the player's progress with its rewards, and the next
// screen is the story's. A picture of each adventure is written to
// test-pictures/. Probes of the scripts answer whether they would act and
// change nothing.
#include <gtest/gtest.h>

#include <string>

#include "play/hints/hint_text_effect.h"
#include "scene_walk.h"
#include "story/walks/ada_ccl_mdd.h"

namespace {

using game_test::FrontDoorGame;
using game_test::Id;
using game_test::ProbeRow;
using game_test::VisitRow;
using game_test::Walk;

using namespace game_test::ada_ccl_mdd;

// A visit of the table with the name of its case: the order cases play the
// same visit twice.
struct NamedVisit {
  // Becomes the last part of the GoogleTest name, so it must be unique in the table and hold only
  // letters, digits and underscores. A name built from scene and visit alone would clash for the
  // two ADA2 rows.
  const char* name;
  VisitRow row;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NamedVisit. Without it a failing case would be reported as the raw bytes of the struct instead
// of its name.
void PrintTo(const NamedVisit& visit, std::ostream* out) { *out << visit.name; }

// Visit numbers count from 0, so ADA3 holds 2. The paired ADA2 and CCL2 rows differ only in the
// function that plays them, which is how two orders of the same visit are held to the same
// outcome. The last two numbers are the next scene and its visit: MDD2 expects scene 10 at visit
// 0, and the other rows carry -1 because no scene follows directly. A null ingredient means that
// the row names none.
const NamedVisit kVisits[] = {
    {"ADA1", {"ADA", 0, nullptr, "INGREDIENT_CHICKWEED", kNoPotion, -1, 0}},
    {"ADA2_parrots_first", {"ADA", 1, &PlayDellParrotsFirst, "INGREDIENT_MOCKINGBIRD_SONG", kNoPotion, -1, 0}},
    {"ADA2_flamingo_first", {"ADA", 1, &PlayDellFlamingoFirst, "INGREDIENT_MOCKINGBIRD_SONG", kNoPotion, -1, 0}},
    {"ADA3", {"ADA", 2, nullptr, "INGREDIENT_COPPER_BOWL", kNoPotion, -1, 0}},
    {"CCL1", {"CCL", 0, nullptr, "INGREDIENT_MOCKINGBIRD_SONG", kNoPotion, -1, 0}},
    {"CCL2_bait_last", {"CCL", 1, &PlayLibraryBaitLast, nullptr, kNoPotion, -1, 0}},
    {"CCL2_bait_first", {"CCL", 1, &PlayLibraryBaitFirst, nullptr, kNoPotion, -1, 0}},
    {"CCL3", {"CCL", 2, nullptr, "INGREDIENT_CAT_WHISKERS", kNoPotion, -1, 0}},
    {"MDD1", {"MDD", 0, &PlayMischief, "INGREDIENT_PIXIE_DUST", kSweetDreams, -1, 0}},
    {"MDD2", {"MDD", 1, &PlayClones, nullptr, kNoPotion, 10, 0}},
    {"MDD3", {"MDD", 2, nullptr, "INGREDIENT_FOX_GLOVES", kNoPotion, -1, 0}},
};

class SceneScriptsTest : public game_test::PlayerGameTest, public ::testing::WithParamInterface<NamedVisit> {
 protected:
  // Hoi polloi and cry uncle are the potions that the probes below expect to work on the
  // mischief-maker and on the clones.
  SceneScriptsTest() : PlayerGameTest({kResolveDissolve, kHoiPolloi, kCryUncle}) {}
};

TEST_P(SceneScriptsTest, TheVisitIsPlayedToItsEnd) {
  // A fatal assertion inside the helper only returns from the helper. The wrapper makes it end
  // this test too, so checks added below would not run on a half-played visit.
  ASSERT_NO_FATAL_FAILURE(game_test::PlayVisitToItsEnd(*game_, GetParam().row));
}

// The lambda supplies the case name, giving for example
// Visits/SceneScriptsTest.TheVisitIsPlayedToItsEnd/ADA2_parrots_first, which a test filter can
// select.
INSTANTIATE_TEST_SUITE_P(Visits, SceneScriptsTest, ::testing::ValuesIn(kVisits),
                         [](const ::testing::TestParamInfo<NamedVisit>& info) { return info.param.name; });

// A row gives its label, scene, visit, target, held item, potion, expected answer and the states
// set beforehand; a "var:" prefix sets a script variable instead of an object's state. Each row
// with a held item also sets that item to 5, so a new one should do the same. Several rows form
// pairs that differ in one condition: the pink egg is refused at first but accepted once
// ADA_DOORLOCKED is 9, and cry uncle works on the clones until MDD2_POTION_USED is 1. Held items
// are not symmetric: the dice accept a click with the cue in hand, but the cue refuses one with
// the dice.
const ProbeRow kProbes[] = {
    {"the key", "ADA", 1, "ADA_KEY", nullptr, kNoPotion, true, {}},
    {"the key on the padlock", "ADA", 1, "ADA_LOCK", "ADA_KEY", kNoPotion, true, {{"ADA_KEY", 5}}},
    {"the key on the door", "ADA", 1, "ADA_DOORLOCKED", "ADA_KEY", kNoPotion, true, {{"ADA_KEY", 5}}},
    {"the door by hand", "ADA", 1, "ADA_DOORLOCKED", nullptr, kNoPotion, false, {}},
    {"an egg while the hut is locked", "ADA", 1, "ADA_PINKEGG", nullptr, kNoPotion, false, {}},
    {"an egg once the hut is open", "ADA", 1, "ADA_PINKEGG", nullptr, kNoPotion, true,
     {{"ADA_DOORLOCKED", 9}}},
    {"the pink egg on the green nest", "ADA", 1, "ADA_NESTGREEN", "ADA_PINKEGG", kNoPotion, false,
     {{"ADA_DOORLOCKED", 9}, {"ADA_PINKEGG", 5}}},
    {"the pink egg on its nest", "ADA", 1, "ADA_NESTPINK", "ADA_PINKEGG", kNoPotion, true,
     {{"ADA_DOORLOCKED", 9}, {"ADA_PINKEGG", 5}}},
    {"an upset parrot", "ADA", 1, "ADA_PARROTBLUEUPSET02", nullptr, kNoPotion, false, {}},
    {"the fish food on the pond", "ADA", 1, "ADA_WATERMASK", "ADA_FISHFOOD", kNoPotion, true,
     {{"ADA_FISHFOOD", 5}}},
    {"a fish by hand", "ADA", 1, "ADA_FISH01", nullptr, kNoPotion, false, {{"ADA_FISH01", 0}}},
    {"the net on a fish", "ADA", 1, "ADA_FISH03", "ADA_FISHINGNET", kNoPotion, true,
     {{"ADA_FISH03", 0}, {"ADA_FISHINGNET", 5}}},
    {"the flamingo without the haul", "ADA", 1, "ADA_FLAMINGOFLUSTERED02", nullptr, kNoPotion, false, {}},
    {"the haul to the flamingo", "ADA", 1, "ADA_FLAMINGOFLUSTERED02", "ADA_FISHHAUL", kNoPotion, true,
     {{"ADA_FISHHAUL", 5}}},
    {"the bag of marbles", "CCL", 1, "CCL_MARBLES", nullptr, kNoPotion, true, {}},
    {"the bag of marbles with the dice in hand", "CCL", 1, "CCL_MARBLES", "CCL_LOADEDDICE", kNoPotion, false,
     {{"CCL_LOADEDDICE", 5}}},
    {"a jackal by hand", "CCL", 1, "CCL_JACKAL01", nullptr, kNoPotion, false, {}},
    {"the trick marble on the jackal", "CCL", 1, "CCL_JACKAL01", "CCL_TRICKMARBLE", kNoPotion, true,
     {{"CCL_TRICKMARBLE", 5}}},
    {"the trick marble on a coyote", "CCL", 1, "CCL_COYOTE01", "CCL_TRICKMARBLE", kNoPotion, false,
     {{"CCL_TRICKMARBLE", 5}}},
    {"the loaded dice with the cue in hand", "CCL", 1, "CCL_LOADEDDICE", "CCL_CROOKEDCUE", kNoPotion, true,
     {{"CCL_CROOKEDCUE", 5}}},
    {"the crooked cue with the dice in hand", "CCL", 1, "CCL_CROOKEDCUE", "CCL_LOADEDDICE", kNoPotion, false,
     {{"CCL_LOADEDDICE", 5}}},
    {"the crooked cue on the other dingo", "CCL", 1, "CCL_DINGO01", "CCL_CROOKEDCUE", kNoPotion, false,
     {{"CCL_CROOKEDCUE", 5}}},
    {"the loaded dice while a trick plays", "CCL", 1, "CCL_LOADEDDICE", nullptr, kNoPotion, false, {{"var:CCL2_BUSY", 1}}},
    {"the turkey leg on the crate", "CCL", 1, "CCL_CRATE", "CCL_TURKEYLEG", kNoPotion, true,
     {{"CCL_TURKEYLEG", 5}}},
    {"the curious kidu", "CCL", 1, "CCL_KIDUCURIOUS", nullptr, kNoPotion, false, {{"CCL_KIDUCURIOUS", 0}}},
    {"hoi polloi on the mischief-maker", "MDD", 0, "MDD_MISCHIEFHALT", nullptr, kHoiPolloi, true, {}},
    {"cry uncle on the mischief-maker", "MDD", 0, "MDD_MISCHIEFHALT", nullptr, kCryUncle, false, {}},
    {"the card while the mischief-maker is awake", "MDD", 0, "MDD_POTIONCARD", nullptr, kNoPotion, false,
     {{"MDD_POTIONCARD", 0}}},
    {"the card once it sleeps", "MDD", 0, "MDD_POTIONCARD", nullptr, kNoPotion, true,
     {{"MDD_POTIONCARD", 0}, {"MDD_MISCHIEFASLEEP", 8}}},
    {"cry uncle on the clones", "MDD", 1, "MDD_CLONESHALT", nullptr, kCryUncle, true, {}},
    {"hoi polloi on the clones", "MDD", 1, "MDD_CLONESHALT", nullptr, kHoiPolloi, false, {}},
    {"cry uncle once more", "MDD", 1, "MDD_CLONESHALT", nullptr, kCryUncle, false, {{"var:MDD2_POTION_USED", 1}}},
    {"the bridge before the quarrel", "MDD", 1, "MDD_BRIDGE", nullptr, kNoPotion, false, {}},
    {"the bridge once they quarrel", "MDD", 1, "MDD_BRIDGE", nullptr, kNoPotion, true,
     {{"MDD_CLONEFIGHT02", 8}}},
};

// Uses no fixture, so it starts its own game and makes its own player, and that one game serves
// the whole table.
TEST(SceneScriptProbes, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  FrontDoorGame game;
  // Ends the test if the start fails, so that no player is made and no probe runs on a game that
  // is not up.
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  game_test::RunProbes(*game, kProbes);
}

}  // namespace
