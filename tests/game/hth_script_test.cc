// Heathertop Hut's script on the data set. Its third visit is played to its
// end by clicks at drawn pixels: the tinker's word clicked through, the
// contraption's close-up opened, its ten pieces picked up from the bench
// and clicked onto their places (the bent pipes 1 and 3 swapped, a piece on
// a wrong place flying back), the elixir poured into the funnel and the
// lace taken. Its other visits are gatherings on the heath. Afterwards the
// visit is done in the player's file with its ingredient and the map
// comes. Probes and the clicks the script refuses run in the same table
// and change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "visit_walk.h"
#include "story/walks/hth.h"

namespace {

using game_test::Gathering;
using game_test::WalkDo;
using game_test::WalkStep;

using namespace game_test::hth;

const game_test::StepVisitRow kVisits[] = {
    {.scene = "HTH", .visit = 0, .steps = Gathering("gathering_HTH1"), .ingredient = "INGREDIENT_EYE_OF_NEWT"},
    {.scene = "HTH", .visit = 1, .steps = Gathering("gathering_HTH2"), .ingredient = "INGREDIENT_WITCH_HAZEL"},
    {.scene = "HTH", .visit = 2, .steps = Contraption(), .ingredient = "INGREDIENT_SUGGESTIBLE_LACE"},
};

class HutTest : public game_test::StepVisitTest {};

TEST_P(HutTest, TheVisitIsPlayedToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(game_test::PlayStepsToTheEnd(*game_, GetParam(), {kResolveDissolve}));
}

INSTANTIATE_TEST_SUITE_P(Visits, HutTest, ::testing::ValuesIn(kVisits), game_test::StepRowName);

}  // namespace
