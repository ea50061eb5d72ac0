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

#include <string>
#include <vector>

#include "visit_walk.h"
#include "story/walks/sro.h"

namespace {

using game_test::Gathering;
using game_test::WalkDo;
using game_test::WalkStep;

using namespace game_test::sro;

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
    {.scene = "SRO", .visit = 3, .steps = Gathering("gathering_SRO4"), .ingredient = "INGREDIENT_PRIMROSE"},
};

class StreamTest : public game_test::StepVisitTest {};

TEST_P(StreamTest, TheVisitIsPlayedToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(game_test::PlayStepsToTheEnd(*game_, GetParam(), {kResolveDissolve, kShrink}));
}

INSTANTIATE_TEST_SUITE_P(Visits, StreamTest, ::testing::ValuesIn(kVisits), game_test::StepRowName);

}  // namespace
