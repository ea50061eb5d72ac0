// Round Oak Stream's script on the data set. Its third visit is played to
// its end by clicks at drawn pixels: the shrinking potion drunk from the
// shelf opens the close-up, the bright idea is clicked and its card shown
// and closed, the frog's word clicked through, the giant dew drops gathered
// in the close-up, and the close-up closes again. Its other visits are
// gatherings by the stream. Afterwards the visit is done in the player's
// file with its rewards (the bright idea in progress, the dew drops for it)
// and the map comes. Probes and the potions the script refuses run in the
// same table and change nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "visit_walk.h"

namespace {

using game_test::Gathering;
using game_test::WalkDo;
using game_test::WalkStep;

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kShrink = 1;
constexpr int32_t kBrightIdea = 2;
constexpr int32_t kTwitterpatedDragon = 13;

const std::vector<WalkStep> kShrunk = {
    {WalkDo::Talk},  // SRO3_CONVO_1
    {WalkDo::Picture, "adventure_SRO3_start"},
    {WalkDo::Expect, "SRO_DIMSCENE", "", kNoPotion, 9},
    // The shrinking potion takes no object; dropped on none it would act.
    {WalkDo::Probe, "", "", kShrink},
    {WalkDo::Probe, "", "", kResolveDissolve, -1, false},
    {WalkDo::Probe, "SRO_HINT", "", kShrink, -1, false},
    // Another potion dropped on the stream is the layer's to refuse.
    {WalkDo::PotionAt, "SRO_DEWDROP3", "", kResolveDissolve},
    {WalkDo::Run, "", "", kNoPotion, -1, true, 3500},
    {WalkDo::Zoom, "", "", kNoPotion, -1},
    {WalkDo::Expect, "SRO_DIMSCENE", "", kNoPotion, 9},
    // Drunk: the puff, then the scene dims and the close-up opens.
    {WalkDo::Drink, "", "", kShrink},
    {WalkDo::Run, "", "", kNoPotion, -1, true, 900},
    {WalkDo::Picture, "adventure_SRO3_puff"},
    // Until the zoom has ended, the same potion is the script's again.
    {WalkDo::Probe, "", "", kShrink},
    {WalkDo::Expect, "SRO_DIMSCENE", "", kNoPotion, 9},
    {WalkDo::Run, "", "", kNoPotion, -1, true, 2500},
    {WalkDo::Picture, "adventure_SRO3_zooming"},
    {WalkDo::Wait, "SRO_DIMSCENE", "", kNoPotion, 8},
    {WalkDo::Zoom, "", "", kNoPotion, 1},
    {WalkDo::Picture, "adventure_SRO3_closeup"},
    // Once the close-up is open, no potion is the script's any more.
    {WalkDo::Probe, "", "", kShrink, -1, false},
    // The bright idea answers whatever is held.
    {WalkDo::Probe, "SROP_BRIGHTIDEA", "SROP_DEWDROP1"},
    {WalkDo::Click, "SROP_BRIGHTIDEA", "", kNoPotion, 9},
    {WalkDo::Card, "", "", kBrightIdea},
    // The bright idea is in progress only once the scene is left.
    {WalkDo::InProgress, "", "", kNoPotion},
    {WalkDo::Talk},  // SRO3_CONVO_CARD2
    // The giant dew drops, gathered in the close-up.
    {WalkDo::Gather, "gathering_SRO3"},
    {WalkDo::InProgress, "", "", kNoPotion},
    // The close-up closes again and the shade lifts; the zoom's end ends
    // the visit.
    {WalkDo::Zoom, "", "", kNoPotion, -1},
    {WalkDo::Run, "", "", kNoPotion, -1, true, 60},
    {WalkDo::Picture, "adventure_SRO3_closing"},
};

const game_test::StepVisitRow kVisits[] = {
    {.scene = "SRO", .visit = 0, .steps = Gathering("gathering_SRO1"), .ingredient = "INGREDIENT_DEW_DROPS"},
    {.scene = "SRO", .visit = 1, .steps = Gathering("gathering_SRO2"), .ingredient = "INGREDIENT_FORGET_ME_NOT"},
    {.scene = "SRO",
     .visit = 2,
     .steps = kShrunk,
     .ingredient = "INGREDIENT_DEW_DROPS",
     .card = kBrightIdea,
     .potion_before = kNoPotion,
     .potion_after = kBrightIdea},
    // The lovers, a primrose and a dandelion tied together, for the
    // Twitterpated Dragon: they bring both to its list.
    {.scene = "SRO",
     .visit = 3,
     .steps = Gathering("gathering_SRO4"),
     .ingredient = "INGREDIENT_LOVERS",
     .potion_before = kTwitterpatedDragon},
};

class StreamTest : public game_test::StepVisitTest {};

TEST_P(StreamTest, TheVisitIsPlayedToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(game_test::PlayStepsToTheEnd(*game_, GetParam(), {kResolveDissolve, kShrink}));
  if (GetParam().potion_before == kTwitterpatedDragon) {
    const std::set<int32_t>& collected = CurrentUser.Progress.Saved.CollectedIngredients[kTwitterpatedDragon];
    EXPECT_EQ(collected.count(FindIngredientIndex("INGREDIENT_DANDELIONS")), 1u);
    EXPECT_EQ(collected.count(FindIngredientIndex("INGREDIENT_PRIMROSE")), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Visits, StreamTest, ::testing::ValuesIn(kVisits), game_test::StepRowName);

}  // namespace
