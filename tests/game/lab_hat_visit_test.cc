// The thirteenth lab visit on the data set: Sticky Fingers. The wizard's
// hat is set on the table and lined in order, the cauldron takes its four in
// any order and shoots out five poker chips, the chips go into the hat and
// the potion is made; the treasure guide is read and the visit is over.
// Played with the brew's steps, by clicks at drawn pixels, with the wrong
// drops that spoil it.
#include <gtest/gtest.h>

#include <string>

#include "lab/visits/lab_visits.h"
#include "lab_visit_walk.h"

namespace {

using game_test::CloseBook;
using game_test::Grab;
using game_test::GrabJar;
using game_test::Is;
using game_test::LabBrew;
using game_test::LabStep;
using game_test::OpenBook;
using game_test::Put;
using game_test::Until;

constexpr int32_t kHatVisit = 12;
constexpr int32_t kStickyPotion = 11;
constexpr int32_t kFoxGloves = 25;
constexpr int32_t kCatWhiskers = 11, kBadBlood = 3, kSnakeEyes = 49, kClothesPins = 15;

enum class Spoil { kNever, kWebBeforeLace, kChipBeforeFoxGloves };

struct Case {
  const char* name;
  Spoil spoil;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const LabBrew& Brew() { return game_test::LabBrewFor(kHatVisit); }
// Where the recipe has the hat on the table, lined with lace, and with webs.
size_t HatOnTheTable() { return game_test::StepAfter(Brew().recipe, Is("P13_HAT", kStateActive)); }
size_t LinedWithLace() { return game_test::StepAfter(Brew().recipe, Is("P13_SUGGESTIBLELACE", kStateVisible)); }
size_t LinedWithWebs() { return game_test::StepAfter(Brew().recipe, Is("P13_SPIDERWEBWAD", kStateVisible)); }

class HatWalk : public game_test::LabVisitWalk, public ::testing::WithParamInterface<Case> {};

TEST_P(HatWalk, TheChipsGoIntoTheLinedHatAndTheGuideIsRead) {
  const Case& c = GetParam();
  const LabBrew& brew = Brew();
  Open(kHatVisit, kStickyPotion);
  Player().picture_suffix = std::string("_") + c.name;
  EXPECT_EQ(Lab().pending_reveals_, (std::vector<int32_t>{62, 54, 25, 11, 15}));
  // The chips in the hat come only with the chips.
  EXPECT_EQ(State("P13_CHIPHAT01"), kStateNotInScene);
  ASSERT_NO_FATAL_FAILURE(ArriveAtTheShelf());
  ASSERT_NO_FATAL_FAILURE(Play(brew.before));
  // Where the brew goes on after a spoiled potion.
  size_t from = 0;
  if (c.spoil == Spoil::kWebBeforeLace) {
    // Out of order: spoiled, and the hat is back on the shelf.
    ASSERT_NO_FATAL_FAILURE(Play(brew.recipe, 0, HatOnTheTable()));
    ASSERT_NO_FATAL_FAILURE(Play(game_test::Carry(50, "P13_HAT")));
    EXPECT_EQ(State("P13_SPIDERWEBWAD"), kStateNotInScene);
    EXPECT_EQ(State("P13_HAT"), kStateNotInScene);
    ASSERT_NO_FATAL_FAILURE(DismissTheSpoiledHint("lab13_spoiled"));
  } else if (c.spoil == Spoil::kChipBeforeFoxGloves) {
    // The chips are out on the table before the fox gloves line the hat.
    const size_t chips_out = game_test::StepAfter(brew.recipe, Is("P13_POKERCHIP05", kStateActive));
    ASSERT_NO_FATAL_FAILURE(Play(brew.recipe, 0, chips_out));
    ASSERT_NO_FATAL_FAILURE(Play(Grab("P13_POKERCHIP03")));
    ASSERT_NO_FATAL_FAILURE(Play(Put("P13_HAT")));
    ASSERT_NO_FATAL_FAILURE(DismissTheSpoiledHint("lab13_spoiled_chip"));
    EXPECT_EQ(Lab().GetScriptVar("P13_WHISKERSCAULDRON"), 0);
    EXPECT_EQ(State("P13_POKERCHIP01"), kStateNotInScene);
    // All of it again, the cauldron in another order.
    ASSERT_NO_FATAL_FAILURE(Play(brew.recipe, 0, LinedWithWebs()));
    for (int32_t ingredient : {kCatWhiskers, kSnakeEyes, kClothesPins, kBadBlood}) {
      ASSERT_NO_FATAL_FAILURE(Play(game_test::Carry(ingredient, "LAB_POT")));
    }
    from = game_test::StepAfter(brew.recipe, Until("P13_POKERCHIP05", kStateActive)) - 1;  // the chips come out
  }
  ASSERT_NO_FATAL_FAILURE(Play(brew.recipe, from));
  // Made, but not complete until the guide has been read.
  ASSERT_NO_FATAL_FAILURE(Play(brew.after, 0, 2));
  EXPECT_TRUE(Blinking());
  ASSERT_NO_FATAL_FAILURE(Play(brew.after, 2));
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  // Read again, the guide opens without the gnome's words.
  ASSERT_NO_FATAL_FAILURE(Play(OpenBook("LAB_TREASUREGUIDE")));
  ASSERT_NO_FATAL_FAILURE(Play(CloseBook()));
  game_->RunFor(700);
  EXPECT_NE(Effects().conversation_id_, "LAB13_CONVO_OUTRO2");
  game_->RunFor(900);
  game_->SavePicture(std::string("lab13_done_") + c.name);
  ASSERT_NO_FATAL_FAILURE(Player().Leave(brew));
  EXPECT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
}

INSTANTIATE_TEST_SUITE_P(Visit, HatWalk,
                         ::testing::Values(Case{"straight", Spoil::kNever},
                                           Case{"web_before_lace", Spoil::kWebBeforeLace},
                                           Case{"chip_before_fox_gloves", Spoil::kChipBeforeFoxGloves}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The hint search takes the lining only in the hat's order, and a probe on
// the treasure guide opens nothing.
class HatHint : public HatWalk {};

TEST_F(HatHint, TheHintFollowsTheLiningsOrder) {
  const LabBrew& brew = Brew();
  Open(kHatVisit, kStickyPotion);
  ASSERT_NO_FATAL_FAILURE(ArriveAtTheShelf());
  const LabVisitScript& script = LabVisitScriptFor(kHatVisit);
  auto may_take = [&](const char* cursor) { return script.can_grab(Lab(), cursor); };
  EXPECT_FALSE(may_take("LAB_SUGGESTIBLELACECURSOR"));
  EXPECT_TRUE(may_take("LAB_WHISKERCURSOR"));
  ASSERT_NO_FATAL_FAILURE(Play(brew.recipe, 0, HatOnTheTable()));
  EXPECT_TRUE(may_take("LAB_SUGGESTIBLELACECURSOR"));
  EXPECT_FALSE(may_take("LAB_SPIDERWEBCURSOR"));
  ASSERT_NO_FATAL_FAILURE(Play(brew.recipe, HatOnTheTable(), LinedWithLace()));
  EXPECT_TRUE(may_take("LAB_SPIDERWEBCURSOR"));
  EXPECT_FALSE(may_take("LAB_FOXGLOVECURSOR"));
  ASSERT_NO_FATAL_FAILURE(Play(brew.recipe, LinedWithLace(), LinedWithWebs()));
  EXPECT_TRUE(may_take("LAB_FOXGLOVECURSOR"));
  // A real click takes the fox gloves at any time.
  ASSERT_NO_FATAL_FAILURE(Play(GrabJar(kFoxGloves)));
  EXPECT_EQ(State("LAB_FOXGLOVECURSOR"), kStateInventoryHeld);

  // Nothing the guide's click does marks a probe: the blink, not the hint
  // search, points the player at it.
  EXPECT_FALSE(Lab().TestObjectClick(CSMResourceManager::GetResourceId("LAB_TREASUREGUIDE"), -1, 0, 0));
  game_->RunFor(600);
  EXPECT_EQ(game_->TopScreen(), screen_);
  EXPECT_EQ(Lab().GetScriptVar("SHOWED_LGF"), 0);
}

}  // namespace
