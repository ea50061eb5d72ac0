// The Rambling Cat Guesthouse's script on the data set: its one visit is
// played to its end by clicks at drawn pixels, the bar and the potion of
// sticky fingers dragged from the shelf: the cupboards opened (the empty
// ones inert once the right ones are open), the tea brewed and poured,
// the plaster broken and the book taken. Afterwards the visit is done in
// the player's file and the lab's fifteenth visit comes. Probes and the
// potions the script refuses run in the same table and change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/tables/scene_codes.h"
#include "visit_walk.h"
#include "story/walks/rcg.h"

namespace {

using game_test::WalkDo;
using game_test::WalkStep;

using namespace game_test::rcg;

const game_test::StepVisitRow kVisits[] = {
    {.scene = "RCG", .visit = 0, .steps = kGuesthouse, .to_lab = true},
};

class GuesthouseTest : public game_test::StepVisitTest {};

TEST_P(GuesthouseTest, TheVisitIsPlayedToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(game_test::PlayStepsToTheEnd(*game_, GetParam(), {kResolveDissolve, kSticky}));
  // The presentation's end ends the adventure, and the lab's fifteenth
  // visit comes.
  EXPECT_EQ(CurrentSceneIndex, kLabSceneIndex);
  EXPECT_EQ(CurrentVisitIndex, 14);
}

INSTANTIATE_TEST_SUITE_P(Visits, GuesthouseTest, ::testing::ValuesIn(kVisits), game_test::StepRowName);

}  // namespace
