// The fifteenth lab visit on the data set: the dragons book is presented and
// read, the Twitterpated Dragon's card falls out of it, and the map glows as
// the way out. Played by clicks at drawn pixels.
#include <gtest/gtest.h>

#include "frontend/book/generic_book_screen.h"
#include "gamedata/players/story_counts.h"
#include "lab/cards/potion_card_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/screen/lab_screen.h"
#include "lab/visits/lab_visits.h"
#include "play/effects/effects_layer.h"
#include "play/hints/blink_highlight.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"

namespace {

using game_test::FrontDoorGame;
using game_test::OpenVisit;
using game_test::PointOn;

constexpr int32_t kDragonsVisit = 14;
constexpr int32_t kDragonPotion = 13;
constexpr const char* kBook = "LAB_TROUBLEWITHDRAGONS";
// The generic book's close ribbon.
constexpr POINT kBookClose{892, 56};

class DragonsVisit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
    // The story so far: the twelve potions before the dragon's are made.
    ProgressRecord& progress = CurrentUser.Progress.Working;
    for (int32_t potion = 0; potion < kDragonPotion; ++potion) {
      progress.PotionAcquired[potion] = true;
      progress.PotionCardAcquired[potion] = true;
    }
    progress.InProgressPotion = kNoPotion;
    screen_ = OpenVisit(*game_, kLabSceneIndex, kDragonsVisit, new CGameLabScreen(false));
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
  }
  CGameLabLayer& Lab() { return *screen_->LabLayer(); }
  CGameEffectsLayer& Effects() { return *Lab().effects_; }
  bool Blinking() { return Lab().blink_ != nullptr && Lab().blink_->IsRunning(); }
  void ClickOn(const char* name) {
    const CGameBaseObject* object = Lab().scene()->FindObject(CSMResourceManager::GetResourceId(name));
    ASSERT_NE(object, nullptr) << name;
    std::optional<POINT> at = PointOn(Lab(), *object);
    ASSERT_TRUE(at.has_value()) << name << " takes no click";
    game_->Click(at->x, at->y);
    game_->Frame();
  }
  // Clicks the gnome's lines on until the conversation is over.
  void TalkThrough(const char* conversation) {
    ASSERT_TRUE(game_->RunUntil([&] { return Effects().conversation_id_ == conversation; }, 5000))
        << Effects().conversation_id_.c_str();
    for (int click = 0; click < 10 && Effects().conversation_id_ == conversation; ++click) {
      game_->RunFor(1200);
      game_->Click(600, 700);
    }
    ASSERT_TRUE(game_->RunUntil([&] { return Effects().conversation_id_ != conversation; }, 5000));
  }
  // The book has been presented and lies blinking in the lab.
  void WaitForTheBook() {
    ASSERT_TRUE(game_->RunUntil([&] { return Lab().GetObjectState(kBook) == kStateActive && Blinking(); },
                                10000));
  }

  FrontDoorGame game_;
  CGameLabScreen* screen_ = nullptr;
};

TEST_F(DragonsVisit, TheBookIsReadTheCardFallsOutAndTheMapLeadsOut) {
  // Three of the dragon potion's ingredients stay off the shelf.
  for (int32_t ingredient : {44, 18, 45}) {
    EXPECT_EQ(Lab().GetObjectState(CGameLabLayer::GetIngredientItemName(ingredient)), kStateNotInScene)
        << ingredient;
  }
  game_->RunFor(900);
  game_->SavePicture("lab15_presentation");
  WaitForTheBook();
  ASSERT_TRUE(game_->RunUntil([&] { return Effects().conversation_id_ == "LAB15_CONVO_INTRO"; }, 3000));
  game_->RunFor(1500);
  game_->SavePicture("lab15_book_blinks");
  // The gnome is heard out; the book blinks on.
  TalkThrough("LAB15_CONVO_INTRO");
  EXPECT_TRUE(Blinking());

  ClickOn(kBook);
  auto* book = game_->WaitForScreen<CGenericBookScreen>(3000);
  ASSERT_NE(book, nullptr) << game_->DescribeScreens();
  EXPECT_EQ(Lab().GetObjectState(kBook), kStateVisible);
  EXPECT_FALSE(Blinking());
  // With no potion in progress, opening the dragons book sets the dragon's.
  EXPECT_EQ(CurrentUser.Progress.Working.InProgressPotion, kDragonPotion);
  game_->RunFor(800);
  game_->SavePicture("lab15_dragons_book");
  game_->Click(kBookClose.x, kBookClose.y);
  ASSERT_TRUE(game_->RunUntil([&] { return game_->TopScreen() == screen_; }, 3000)) << game_->DescribeScreens();
  EXPECT_EQ(Lab().GetScriptVar("SHOWED_TROUBLEWITHDRAGONS"), 1);

  // Half a second on, the card is earned and comes up on its own screen.
  auto* card = game_->WaitForScreen<CPotionCardScreen>(5000);
  ASSERT_NE(card, nullptr) << game_->DescribeScreens();
  const ProgressRecord& progress = CurrentUser.Progress.Working;
  EXPECT_TRUE(progress.PotionCardAcquired[kDragonPotion]);
  EXPECT_FALSE(progress.PotionAcquired[kDragonPotion]);
  EXPECT_EQ(progress.InProgressPotion, kDragonPotion);
  ASSERT_TRUE(game_->RunUntil([&] { return card->card_->appeared_; }, 3000));
  game_->SavePicture("lab15_card");
  game_->Click(512, 384);
  ASSERT_TRUE(game_->RunUntil([&] { return game_->TopScreen() == screen_; }, 3000)) << game_->DescribeScreens();

  TalkThrough("LAB15_CONVO_OUTRO1");
  EXPECT_EQ(Lab().GetObjectState("LAB_MAP"), kStateActive);
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  game_->RunFor(900);
  game_->SavePicture("lab15_map_glows");
  // A second click on the read book acts no more.
  EXPECT_FALSE(LabVisitScriptFor(kDragonsVisit).on_object_click(Lab(), kBook, "", false));
  ClickOn("LAB_MAP");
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
