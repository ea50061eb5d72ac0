// The twelfth lab visit on the data set: the Narcissus. The mirror, the
// braid and the bells are set out on the table, the bells tied to the
// mirror's loops with hairs from the braid, the flowers boiled to a
// narcissus, the mirror dipped into it turns to crystal and is crowned with
// dandelions. Played with the brew's steps, by clicks at drawn pixels, with
// the wrong drops that spoil the potion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lab_visit_walk.h"

namespace {

using game_test::Grab;
using game_test::Is;
using game_test::LabBrew;
using game_test::LabStep;
using game_test::Put;
using game_test::Wait;

constexpr int32_t kMirrorVisit = 11;
constexpr int32_t kNarcissusPotion = 9;

struct Case {
  const char* name;
  // Played once everything is out on the table; empty: nothing is spoiled.
  std::vector<LabStep> spoil;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class MirrorWalk : public game_test::LabVisitWalk, public ::testing::WithParamInterface<Case> {};

TEST_P(MirrorWalk, TheCrystalMirrorIsCrownedAndThePotionMade) {
  const Case& c = GetParam();
  const LabBrew& brew = game_test::LabBrewFor(kMirrorVisit);
  Open(kMirrorVisit, kNarcissusPotion);
  Player().picture_suffix = std::string("_") + c.name;
  EXPECT_EQ(Lab().pending_reveals_, (std::vector<int32_t>{44, 30, 9, 37}));
  ASSERT_NO_FATAL_FAILURE(ArriveAtTheShelf());
  // The gnome explains once the book is closed.
  ASSERT_NO_FATAL_FAILURE(Play(brew.before));
  if (!c.spoil.empty()) {
    // The last of the three set out on the table.
    const size_t set_out = game_test::StepAfter(brew.recipe, Is("LAB_TABLE", kStateVisible));
    ASSERT_NO_FATAL_FAILURE(Play(brew.recipe, 0, set_out));
    ASSERT_NO_FATAL_FAILURE(Play(c.spoil));
    // Spoiled: the table is bare again.
    EXPECT_EQ(State("P12_BRAID"), kStateNotInScene);
    EXPECT_EQ(State("P12_MIRROR"), kStateNotInScene);
    ASSERT_NO_FATAL_FAILURE(DismissTheSpoiledHint("lab12_spoiled"));
  }
  ASSERT_NO_FATAL_FAILURE(Play(brew.recipe));
  EXPECT_EQ(State("LAB_MAP"), kStateActive);
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  FinishAndLeave(brew, std::string("lab12_done_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Visit, MirrorWalk,
    ::testing::Values(Case{"straight", {}},
                      Case{"hair_on_the_kettle", {Grab("P12_BRAID"), Put("LAB_POT")}},
                      Case{"bell_on_the_braid",
                           {Grab("P12_BRAID"), Put("P12_BELL03"), Wait(CGameBaseUILayer::kClickToCarryMs),
                            Is("P12_BELLHAIRCURSOR", kStateInventoryHeld), Put("P12_BRAID")}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
