// The fifteenth lab visit on the data set: the dragons book is presented and
// read, the Twitterpated Dragon's card falls out of it, and the map glows as
// the way out. Played with the brew's steps, by clicks at drawn pixels.
#include <gtest/gtest.h>

#include <memory>

#include "frontend/book/generic_book_screen.h"
#include "gamedata/players/story_counts.h"
#include "lab/cards/potion_card_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/screen/lab_screen.h"
#include "lab/visits/lab_visits.h"
#include "play/effects/effects_layer.h"
#include "play/hints/blink_highlight.h"
#include "play/stand_ins/next_screens.h"
#include "lab_visit_walk.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "story/lab_brews.h"

namespace {

using game_test::LabBrew;

constexpr int32_t kDragonsVisit = 14;
constexpr int32_t kDragonPotion = 13;
constexpr const char* kBook = "LAB_TROUBLEWITHDRAGONS";

class DragonsVisit : public game_test::LabVisitWalk {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LabVisitWalk::SetUp());
    // The story so far: the twelve potions before the dragon's are made.
    ProgressRecord& progress = CurrentUser.Progress.Working;
    for (int32_t potion = 0; potion < kDragonPotion; ++potion) {
      progress.PotionAcquired[potion] = true;
      progress.PotionCardAcquired[potion] = true;
    }
    progress.InProgressPotion = kNoPotion;
    ASSERT_NO_FATAL_FAILURE(OpenTheLab(kDragonsVisit));
  }
  // The book has been presented and lies blinking in the lab.
  void WaitForTheBook() {
    ASSERT_TRUE(game_->RunUntil([&] { return Lab().GetObjectState(kBook) == kStateActive && Blinking(); },
                                10000));
  }

};

TEST_F(DragonsVisit, TheBookIsReadTheCardFallsOutAndTheMapLeadsOut) {
  const LabBrew& brew = game_test::LabBrewFor(kDragonsVisit);
  // Three of the dragon potion's ingredients stay off the shelf.
  for (int32_t ingredient : {44, 18, 45}) {
    EXPECT_EQ(Lab().GetObjectState(CGameLabLayer::GetIngredientItemName(ingredient)), kStateNotInScene)
        << ingredient;
  }
  game_->RunFor(900);
  game_->SavePicture("lab15_presentation");
  ASSERT_NO_FATAL_FAILURE(player_->PlayOpening(brew));
  // Presented, the book blinks while the gnome talks; he is heard out and
  // it blinks on.
  ASSERT_NO_FATAL_FAILURE(player_->Play(brew.before[0]));
  ASSERT_NO_FATAL_FAILURE(WaitForTheBook());
  ASSERT_TRUE(game_->RunUntil([&] { return Effects().conversation_id_ == "LAB15_CONVO_INTRO"; }, 3000));
  game_->RunFor(1500);
  game_->SavePicture("lab15_book_blinks");
  ASSERT_NO_FATAL_FAILURE(player_->PlayAll(brew.before, 1));
  EXPECT_TRUE(Blinking());

  // Opened, the book blinks no more; with no potion in progress, opening
  // the dragons book sets the dragon's.
  ASSERT_NO_FATAL_FAILURE(player_->Play(brew.after[0]));
  EXPECT_FALSE(Blinking());
  EXPECT_EQ(CurrentUser.Progress.Working.InProgressPotion, kDragonPotion);
  // Read and closed: half a second on, the card is earned and comes up on
  // its own screen.
  ASSERT_NO_FATAL_FAILURE(player_->PlayAll(brew.after, 1));
  const ProgressRecord& progress = CurrentUser.Progress.Working;
  EXPECT_TRUE(progress.PotionCardAcquired[kDragonPotion]);
  EXPECT_FALSE(progress.PotionAcquired[kDragonPotion]);
  EXPECT_EQ(progress.InProgressPotion, kDragonPotion);
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  game_->RunFor(900);
  game_->SavePicture("lab15_map_glows");
  // A second click on the read book acts no more.
  EXPECT_FALSE(LabVisitScriptFor(kDragonsVisit).on_object_click(Lab(), kBook, "", false));
  ASSERT_NO_FATAL_FAILURE(player_->Leave(brew));
  EXPECT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
}

TEST_F(DragonsVisit, AProbeMarksTheBookAndTheHeldItemIsNotLookedAt) {
  WaitForTheBook();
  const LabVisitScript& script = LabVisitScriptFor(kDragonsVisit);
  // Probing: the answer is marked on the book, nothing opens, the blink goes on.
  EXPECT_TRUE(script.on_object_click(Lab(), kBook, "", true));
  EXPECT_EQ(Lab().GetObjectState(kBook), kStateVisible);
  EXPECT_TRUE(Blinking());
  game_->RunFor(300);
  EXPECT_EQ(game_->TopScreen(), screen_);
  EXPECT_FALSE(script.on_object_click(Lab(), "LAB_POT", "", true));
  // With a jar on the pointer the book still opens, and nothing is spoiled.
  const char* jar = CGameLabLayer::GetIngredientCursorName(42);
  EXPECT_TRUE(script.on_object_click(Lab(), kBook, jar, false));
  EXPECT_NE(game_->WaitForScreen<CGenericBookScreen>(3000), nullptr) << game_->DescribeScreens();
}

}  // namespace
