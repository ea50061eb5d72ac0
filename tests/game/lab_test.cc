// The potion lab on the data set: a small visit script of the tests' own
// brews the first potion (Resolve Dissolve) in the second lab visit. Its
// four ingredients fly to the shelf, the recipe book opens by itself and is
// closed, each jar is taken from the shelf and dropped into the cauldron,
// the potion is made, its card comes up on its own screen, and the way out
// leads to the map. Played by clicks at drawn pixels.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/players/story_counts.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/book/book_layer.h"
#include "lab/cards/potion_card_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/reveal/reveal_layers.h"
#include "lab/screen/lab_screen.h"
#include "lab/visits/lab_visits.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/hints/hint_once.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"

namespace {

using game_test::FrontDoorGame;
using game_test::OpenVisit;
using game_test::PointOn;

constexpr int32_t kTestVisit = 1;
constexpr int32_t kPotion = 0;

// The test visit: the cauldron takes each recipe ingredient held over it;
// with the last one the potion is made, and once it is made its card is
// earned and shown; the closed card ends the visit.
struct TestVisit {
  static void Start(CGameLabLayer& lab) { lab.SetObjectState("LAB_POT", kStateActive); }
  static bool OnClick(CGameLabLayer& lab, const CSMString& object, const CSMString& held, bool) {
    if (object != "LAB_POT" || held.IsEmpty()) return lab.OnWrongItemDrop(object, held);
    for (int32_t ingredient : RecipeIngredients[kPotion]) {
      if (ingredient == kNoIngredient || held != CGameLabLayer::GetIngredientCursorName(ingredient)) continue;
      lab.PutIngredientInPot(ingredient);
      bool all_in = true;
      for (int32_t other : RecipeIngredients[kPotion]) {
        if (other != kNoIngredient && lab.GetObjectState(CGameLabLayer::GetIngredientCursorName(other)) != kStateUsedUp)
          all_in = false;
      }
      if (all_in) lab.OnGameCommand(GameCommand{"ACQUIRE_POTION", "", 0, 0});
      return true;
    }
    return lab.OnWrongItemDrop(object, held);
  }
  static void OnEvent(CGameLabLayer& lab, const ScriptEvent& event) {
    events.push_back(event.kind.str() + ":" + event.extra.str());
    if (event.kind == "POTION_ACQUIRED") {
      lab.OnGameCommand(GameCommand{"ACQUIRE_POTION_CARD", "", kPotion, 0});
      lab.OnGameCommand(GameCommand{"POTION_CARD_PUSH_SCREEN", "true", kPotion, 0});
    } else if (event.name == "POTION_CARD_CLOSED") {
      lab.CompleteVisit();
    }
  }
  static inline std::vector<std::string> events;
  static constexpr LabVisitScript kScript{nullptr, &Start, &OnClick, &OnEvent, nullptr};
};

class LabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
    TestVisit::events.clear();
    SetLabVisitScriptForTest(kTestVisit, &TestVisit::kScript);
    CurrentUser.Progress.Working.InProgressPotion = kPotion;
  }
  void TearDown() override { SetLabVisitScriptForTest(kTestVisit, nullptr); }
  CGameLabLayer& Lab() { return *screen_->LabLayer(); }
  void Open() {
    screen_ = OpenVisit(*game_, kLabSceneIndex, kTestVisit, new CGameLabScreen(false));
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
  }
  void ClickOn(const char* name) {
    const CGameBaseObject* object = Lab().scene()->FindObject(CSMResourceManager::GetResourceId(name));
    ASSERT_NE(object, nullptr) << name;
    std::optional<POINT> at = PointOn(Lab(), *object);
    ASSERT_TRUE(at.has_value()) << name << " takes no click";
    game_->Click(at->x, at->y);
    game_->Frame();
  }
  bool Has(const std::string& event) const {
    return std::find(TestVisit::events.begin(), TestVisit::events.end(), event) != TestVisit::events.end();
  }

  FrontDoorGame game_;
  CGameLabScreen* screen_ = nullptr;
};

TEST_F(LabTest, TheTestVisitBrewsItsPotionAndLeavesForTheMap) {
  Open();
  CGameLabLayer& lab = Lab();
  // The recipe's four ingredients are new: they fly to the shelf.
  EXPECT_EQ(lab.pending_reveals_, (std::vector<int32_t>{57, 52, 24, 53}));
  ASSERT_NE(screen_->ingredient_reveal_, nullptr);
  EXPECT_EQ(screen_->ingredient_reveal_->items_.size(), 4u);
  game_->RunFor(900);
  game_->SavePicture("lab_reveal");
  ASSERT_TRUE(game_->RunUntil([&] { return lab.pending_reveals_.empty(); }, 8000));
  EXPECT_TRUE(Has("LAB_INGREDIENTS_REVEALED:"));
  // The book opened by itself at the potion's page.
  ASSERT_TRUE(game_->RunUntil([&] { return screen_->book_->alpha_ >= 255; }, 2000));
  EXPECT_EQ(screen_->book_->page_, kPotion + 1);
  game_->SavePicture("lab_book");
  game_->Click(512, 720);
  ASSERT_TRUE(game_->RunUntil([&] { return Has("BOOK_CLOSED:1"); }, 2000));
  EXPECT_TRUE(lab.book_seen_);
  game_->RunFor(200);
  game_->SavePicture("lab_shelf");

  for (int32_t ingredient : RecipeIngredients[kPotion]) {
    if (ingredient == kNoIngredient) continue;
    SCOPED_TRACE(IngredientNames[ingredient]);
    ClickOn(CGameLabLayer::GetIngredientItemName(ingredient));
    EXPECT_EQ(lab.GetObjectState(CGameLabLayer::GetIngredientCursorName(ingredient)), kStateInventoryHeld);
    // The jar rides on the pointer over to the cauldron; the click there
    // lets it go.
    game_->RunFor(CGameBaseUILayer::kClickToCarryMs);
    if (ingredient == RecipeIngredients[kPotion][0]) {
      const CGameBaseObject* pot = lab.scene()->FindObject(CSMResourceManager::GetResourceId("LAB_POT"));
      ASSERT_NE(pot, nullptr);
      std::optional<POINT> over = PointOn(lab, *pot);
      ASSERT_TRUE(over.has_value());
      game_->MoveMouse(over->x, over->y);
      game_->RunFor(300);
      game_->SavePicture("lab_jar_over_pot");
    }
    ClickOn("LAB_POT");
    EXPECT_EQ(lab.GetObjectState(CGameLabLayer::GetIngredientCursorName(ingredient)), kStateUsedUp);
  }
  // Made: the progress has it, and its card comes after the shelf showed it.
  const ProgressRecord& progress = CurrentUser.Progress.Working;
  EXPECT_TRUE(progress.PotionAcquired[kPotion]);
  EXPECT_EQ(progress.InProgressPotion, kNoPotion);
  EXPECT_TRUE(lab.just_acquired_);
  game_->RunFor(1500);
  game_->SavePicture("lab_potion_made");
  auto* card = game_->WaitForScreen<CPotionCardScreen>(8000);
  ASSERT_NE(card, nullptr) << game_->DescribeScreens();
  EXPECT_TRUE(progress.PotionCardAcquired[kPotion]);
  ASSERT_TRUE(game_->RunUntil([&] { return card->card_->appeared_; }, 2000));
  game_->SavePicture("lab_card");
  game_->Click(512, 384);
  ASSERT_TRUE(game_->RunUntil([&] { return game_->TopScreen() == screen_; }, 2000)) << game_->DescribeScreens();
  // The visit is complete: the way out works and the story waits on the map.
  EXPECT_EQ(lab.GetObjectState("LAB_MAP"), kStateActive);
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  EXPECT_TRUE(screen_->no_save_);
  ClickOn("LAB_MAP");
  EXPECT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
}

}  // namespace

namespace {

// The ingredients still to fly to the shelf, by visit and potion: none in
// the first visit or without a potion, none of an acquired potion's, none
// the lab has from the start.
TEST(LabPendingReveals, ByVisitAndPotion) {
  struct Case {
    const char* what;
    int32_t visit;
    int32_t potion;
    std::vector<int32_t> acquired;
    std::vector<int32_t> pending;
  };
  const Case cases[] = {
      {"the first visit reveals nothing", 0, 0, {}, {}},
      {"no potion in progress", 3, kNoPotion, {}, {}},
      {"the first potion's four", 1, 0, {}, {57, 52, 24, 53}},
      {"skipped ones stay out", 2, 1, {}, {12, 6, 14, 21}},
      {"an acquired potion's ingredient is not revealed again", 3, 2, {0}, {19, 22, 32, 7, 36}},
      {"every ingredient skipped", 8, 8, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CurrentUser.Progress.Working = ProgressRecord{};
    for (int32_t potion : c.acquired) {
      CurrentUser.Progress.Working.PotionAcquired[potion] = true;
      for (int32_t ingredient : RecipeIngredients[potion]) CurrentUser.Progress.Working.CollectedIngredients[potion].insert(ingredient);
    }
    EXPECT_EQ(PendingReveals(c.visit, c.potion), c.pending);
  }
  CurrentUser.Progress.Working = ProgressRecord{};
}

// The fourth visit opens with the mysterious card: it grows in the middle of
// the lab and then lies on the table, and the recipe's ingredients fly to
// the shelf after it.
TEST_F(LabTest, TheMysteriousCardIsPresentedBeforeTheReveal) {
  CurrentUser.Progress.Working.InProgressPotion = 2;
  screen_ = OpenVisit(*game_, kLabSceneIndex, 3, new CGameLabScreen(false));
  ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
  CGameLabLayer& lab = Lab();
  EXPECT_FALSE(lab.pending_reveals_.empty());
  game_->RunFor(1500);
  EXPECT_TRUE(screen_->ingredient_reveal_->items_.empty()) << "the reveal waits for the card";
  game_->SavePicture("lab_mysterious_card");
  ASSERT_TRUE(game_->RunUntil([&] { return !screen_->ingredient_reveal_->items_.empty(); }, 6000));
  EXPECT_EQ(lab.GetObjectState("LAB_BLANKCARD"), kStateVisible);
  game_->RunFor(300);
  game_->SavePicture("lab_card_on_the_table");
}

// A spoiled potion while a jar rides on the pointer: the pointer is empty,
// the jar is back on the shelf, and the next click takes it again.
TEST_F(LabTest, AResetWithAJarOnThePointerEmptiesItAndTheNextClickWorks) {
  Open();
  CGameLabLayer& lab = Lab();
  ASSERT_TRUE(game_->RunUntil([&] { return Has("BOOK_OPENED:") && screen_->book_->alpha_ >= 255; }, 8000));
  game_->Click(512, 720);
  ASSERT_TRUE(game_->RunUntil([&] { return Has("BOOK_CLOSED:1"); }, 2000));
  const int32_t teacup = RecipeIngredients[kPotion][0];
  const char* cursor = CGameLabLayer::GetIngredientCursorName(teacup);
  ClickOn(CGameLabLayer::GetIngredientItemName(teacup));
  ASSERT_EQ(lab.GetObjectState(cursor), kStateInventoryHeld);
  game_->RunFor(400);
  // The player has seen the reset's hint before: no dialog comes up.
  CurrentUser.ShownHintBits |= hint_bits::kPotionReset;
  lab.ResetPotion();
  EXPECT_EQ(screen_->bar_->HeldItem(), -1);
  EXPECT_EQ(game_->Manager().DraggedLayer, nullptr) << "the pointer is free again";
  EXPECT_NE(game_->Manager().GetCursorShape(), kCursorNone);
  EXPECT_EQ(lab.GetObjectState(CGameLabLayer::GetIngredientItemName(teacup)), kStateActive);
  game_->RunFor(400);
  ClickOn(CGameLabLayer::GetIngredientItemName(teacup));
  EXPECT_EQ(lab.GetObjectState(cursor), kStateInventoryHeld);
}

// A lab step on a name the data lacks does nothing and says so once, so
// that a misspelt name cannot stall a visit unseen.
TEST_F(LabTest, ANameTheDataLacksIsSaidOnceOnStderr) {
  Open();
  CGameLabLayer& lab = Lab();
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i) {
    lab.SetObjectState("LAB_NO_SUCH_JAR", kStateActive);
    lab.PlayAnimation("LAB_ANI_NO_SUCH_THING");
    lab.ShowAdventureText("LAB_NO_SUCH_TEXT");
  }
  lab.SetObjectState("LAB_POT", kStateActive);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said,
            "zandric: the lab's data has no object LAB_NO_SUCH_JAR\n"
            "zandric: the lab's data has no animation LAB_ANI_NO_SUCH_THING\n"
            "zandric: the lab's data has no adventure text LAB_NO_SUCH_TEXT\n");
  EXPECT_EQ(lab.GetObjectState("LAB_NO_SUCH_JAR"), 11);
}

TEST_F(LabTest, TheCardLaysOutItsIngredientsThreeToAColumn) {
  Open();
  CPotionCardLayer& card = *screen_->GetPotionCardLayer();
  // Sweet Dreams has seven ingredients: slots 0-2, 3-5 and 6.
  card.SwitchTo(5);
  const CPotionCardLayer::IngredientPlace first = card.FindIngredientPosition(59, false);
  const CPotionCardLayer::IngredientPlace fourth = card.FindIngredientPosition(24, false);
  const CPotionCardLayer::IngredientPlace seventh = card.FindIngredientPosition(34, false);
  ASSERT_TRUE(first.found && fourth.found && seventh.found);
  EXPECT_EQ(first.position.x, 0);
  EXPECT_EQ(first.position.y, 0);
  EXPECT_GT(fourth.position.x, first.width);
  EXPECT_EQ(fourth.position.y, 0);
  EXPECT_GT(seventh.position.x, fourth.position.x + fourth.width);
  EXPECT_EQ(seventh.position.y, 0);
  EXPECT_FALSE(card.FindIngredientPosition(0, false).found) << "not in the recipe";
  // With the skip flag, potion 1's skipped first slot takes no row.
  card.SwitchTo(1);
  CurrentUser.Progress.Working.PotionAcquired[0] = true;
  EXPECT_EQ(card.FindIngredientPosition(14, true).position, (POINT{0, 2 * card.line_height_}));
  EXPECT_EQ(card.FindIngredientPosition(14, false).position.y, 0);
  EXPECT_GT(card.FindIngredientPosition(14, false).position.x, 0);
}

TEST_F(LabTest, TheBookHidesTheArrowsThatLeadNowhereAndReportsItsTag) {
  Open();
  ASSERT_TRUE(game_->RunUntil([&] { return Has("BOOK_OPENED:") && screen_->book_->alpha_ >= 255; }, 8000));
  CBookLayer& book = *screen_->book_;
  book.page_ = CBookLayer::kLastPage;
  book.ShowPage(CBookLayer::kLastPage - 1);
  game_->MoveMouse(816 + 40, 544 + 20);
  game_->Frame();
  EXPECT_FALSE(book.right_hovered_) << "no right arrow on the last page";
  // Locked, neither the close button nor a click outside closes it.
  screen_->SetBookInteraction(true, true);
  game_->Click(512, 720);
  game_->RunFor(600);
  EXPECT_FALSE(book.closing_);
  EXPECT_FALSE(Has("BOOK_CLOSING:"));
  screen_->SetBookInteraction(true, false);
  ASSERT_EQ(book.alpha_, 255);
  ASSERT_TRUE(book.clicks_allowed_ && !book.locked_);
  game_->RunFor(1000);
  game_->Click(200, 730);
  ASSERT_TRUE(game_->RunUntil([&] { return Has("BOOK_CLOSED:1"); }, 2000));
  EXPECT_TRUE(Has("BOOK_CLOSING:")) << testing::PrintToString(TestVisit::events);
}

}  // namespace
