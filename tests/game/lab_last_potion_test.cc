// The last lab visit on the data set: the Twitterpated Dragon. Five
// ingredients tint the kettle's water in any order, the fifth makes the
// twitterpated water, the rabbit's foot bathes a bunny in it and the click
// on the bunny makes the potion. Played by clicks at drawn pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/players/story_counts.h"
#include "lab/book/book_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/screen/lab_screen.h"
#include "lab/visits/lab_visits.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_dlg.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"

namespace {

using game_test::FrontDoorGame;
using game_test::OpenVisit;
using game_test::PointOn;
using game_test::Settle;

constexpr int32_t kLastVisit = 15;
constexpr int32_t kDragonPotion = 13;
constexpr int32_t kRabbitFoot = 45;
const char* const kTints[] = {"P15_DANDELIONWATER", "P15_PASSIONFRUITWATER", "P15_DRAGONSBREATHWATER",
                              "P15_ANGELICAWATER", "P15_PRIMROSEWATER"};

// The five that go into the water, with the tint each shows.
struct Ingredient {
  int32_t index;
  const char* tint;
};
constexpr Ingredient kDragonBreath{20, "P15_DRAGONSBREATHWATER"};
constexpr Ingredient kPassionFruit{42, "P15_PASSIONFRUITWATER"};
constexpr Ingredient kPrimrose{44, "P15_PRIMROSEWATER"};
constexpr Ingredient kDandelions{18, "P15_DANDELIONWATER"};
constexpr Ingredient kAngelica{0, "P15_ANGELICAWATER"};

class LastPotion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
    // The story so far: every potion before the dragon's is made, the
    // dragon's card is known and its potion is being gathered.
    ProgressRecord& progress = CurrentUser.Progress.Working;
    for (int32_t potion = 0; potion < kDragonPotion; ++potion) {
      progress.PotionAcquired[potion] = true;
      progress.PotionCardAcquired[potion] = true;
    }
    progress.PotionCardAcquired[kDragonPotion] = true;
    progress.InProgressPotion = kDragonPotion;
    screen_ = OpenVisit(*game_, kLabSceneIndex, kLastVisit, new CGameLabScreen(false));
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
  }
  CGameLabLayer& Lab() { return *screen_->LabLayer(); }
  CGameEffectsLayer& Effects() { return *Lab().effects_; }
  int State(const char* name) { return Lab().GetObjectState(name); }
  void ClickOn(const char* name) {
    const CGameBaseObject* object = Lab().scene()->FindObject(CSMResourceManager::GetResourceId(name));
    ASSERT_NE(object, nullptr) << name;
    std::optional<POINT> at = PointOn(Lab(), *object);
    ASSERT_TRUE(at.has_value()) << name << " takes no click";
    game_->Click(at->x, at->y);
    game_->Frame();
  }
  // The revealed ingredients are on the shelf and the recipe book, which
  // opens by itself, has been looked at and closed.
  void ArriveAtTheShelf() {
    ASSERT_TRUE(game_->RunUntil([&] { return Lab().pending_reveals_.empty(); }, 10000));
    ASSERT_TRUE(game_->RunUntil([&] { return screen_->book_ != nullptr && screen_->book_->alpha_ >= 255; }, 3000));
    game_->Click(512, 720);
    ASSERT_TRUE(game_->RunUntil([&] { return Lab().book_seen_ && !screen_->book_->IsVisible(); }, 3000));
    game_->RunFor(200);
  }
  // A jar from the shelf carried over to the kettle and let go there.
  void IntoTheKettle(int32_t ingredient) {
    ClickOn(CGameLabLayer::GetIngredientItemName(ingredient));
    EXPECT_EQ(State(CGameLabLayer::GetIngredientCursorName(ingredient)), kStateInventoryHeld);
    game_->RunFor(CGameBaseUILayer::kClickToCarryMs);
    ClickOn("LAB_POT");
  }
  int TintsShown() {
    int shown = 0;
    for (const char* tint : kTints) shown += State(tint) == kStateVisible;
    return shown;
  }
  void Brew(const std::vector<Ingredient>& order) {
    int counted = 0;
    for (const Ingredient& ingredient : order) {
      SCOPED_TRACE(ingredient.tint);
      IntoTheKettle(ingredient.index);
      EXPECT_EQ(State(CGameLabLayer::GetIngredientCursorName(ingredient.index)), kStateUsedUp);
      EXPECT_EQ(Lab().GetScriptVar("P15_CAULDRONITEMS"), ++counted);
      if (counted < 5) {
        // The last one in gives the water its colour.
        EXPECT_EQ(State(ingredient.tint), kStateVisible);
        EXPECT_EQ(TintsShown(), 1);
      }
      game_->RunFor(400);
    }
  }

  FrontDoorGame game_;
  CGameLabScreen* screen_ = nullptr;
};

struct Case {
  const char* name;
  std::vector<Ingredient> order;
  // The rabbit's foot tried after this many, before the water is ready:
  // the potion is spoiled and brewed again. -1 for never.
  int bunny_early_after;
};

class LastPotionWalk : public LastPotion, public ::testing::WithParamInterface<Case> {};

TEST_P(LastPotionWalk, TheBunnyBathesAndThePotionIsMade) {
  const Case& c = GetParam();
  // The four gathered for it fly to the shelf; the other two stand there.
  EXPECT_EQ(Lab().pending_reveals_, (std::vector<int32_t>{42, 44, 18, 45}));
  ArriveAtTheShelf();
  EXPECT_EQ(State("LAB_POT"), kStateActive);
  if (c.bunny_early_after >= 0) {
    Brew(std::vector<Ingredient>(c.order.begin(), c.order.begin() + c.bunny_early_after));
    IntoTheKettle(kRabbitFoot);
    // Spoiled: the water is clear again, the count gone, the jars back.
    EXPECT_EQ(Lab().GetScriptVar("P15_CAULDRONITEMS"), 0);
    EXPECT_EQ(TintsShown(), 0);
    EXPECT_EQ(State("LAB_POT"), kStateActive);
    // The first spoiled potion is explained once; OK goes back to the lab.
    ASSERT_TRUE(game_->RunUntil([&] { return game_->Top<CHintDlg>() != nullptr; }, 3000));
    ASSERT_TRUE(Settle(*game_));
    game_->SavePicture("lab16_spoiled");
    ASSERT_TRUE(game_->Click("BTN_OK"));
    ASSERT_TRUE(game_->RunUntil([&] { return game_->TopScreen() == screen_; }, 3000)) << game_->DescribeScreens();
    game_->RunFor(300);
  }
  Brew(c.order);
  EXPECT_EQ(TintsShown(), 0);
  EXPECT_EQ(State("P15_TWITTERPATEDWATER"), kStateVisible);
  game_->RunFor(1200);
  game_->SavePicture(std::string("lab16_twitterpated_water_") + c.name);

  IntoTheKettle(kRabbitFoot);
  EXPECT_EQ(State(CGameLabLayer::GetIngredientCursorName(kRabbitFoot)), kStateUsedUp);
  EXPECT_EQ(State("LAB_POT"), kStateVisible);
  // The bunny takes no click until its bath is over.
  EXPECT_EQ(State("P15_TUBBUNNY4"), kStateNotInScene);
  game_->RunFor(600);
  game_->SavePicture(std::string("lab16_bunny_leaps_") + c.name);
  ASSERT_TRUE(game_->RunUntil([&] { return State("P15_TUBBUNNY4") == kStateActiveMask; }, 5000));
  game_->RunFor(300);
  game_->SavePicture(std::string("lab16_bunny_bathes_") + c.name);
  ClickOn("P15_TUBBUNNY4");
  // Made, and the visit complete at once: the map is the way out.
  const ProgressRecord& progress = CurrentUser.Progress.Working;
  EXPECT_TRUE(progress.PotionAcquired[kDragonPotion]);
  EXPECT_EQ(State("LAB_MAP"), kStateActive);
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  ASSERT_TRUE(game_->RunUntil([&] { return Effects().conversation_id_ == "LAB16_CONVO_OUTRO"; }, 10000));
  for (int click = 0; click < 10 && Effects().conversation_id_ == "LAB16_CONVO_OUTRO"; ++click) {
    game_->RunFor(1200);
    game_->Click(600, 700);
  }
  ASSERT_TRUE(game_->RunUntil([&] { return Effects().conversation_id_ != "LAB16_CONVO_OUTRO"; }, 5000));
  game_->RunFor(900);
  game_->SavePicture(std::string("lab16_done_") + c.name);
  ClickOn("LAB_MAP");
  EXPECT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
}

INSTANTIATE_TEST_SUITE_P(
    Orders, LastPotionWalk,
    ::testing::Values(Case{"in_recipe_order", {kDragonBreath, kPassionFruit, kPrimrose, kDandelions, kAngelica}, -1},
                      Case{"backwards", {kAngelica, kDandelions, kPrimrose, kPassionFruit, kDragonBreath}, -1},
                      Case{"bunny_too_soon", {kPrimrose, kAngelica, kDragonBreath, kPassionFruit, kDandelions}, 2}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(LastPotion, ProbesAnswerAndChangeNothing) {
  ArriveAtTheShelf();
  struct Probe {
    const char* object;
    const char* held;
    bool acts;
  };
  const Probe probes[] = {
      {"LAB_POT", "LAB_PRIMROSECURSOR", true},
      // Before the twitterpated water the bunny is a wrong drop: a probe
      // spoils nothing and so finds nothing to do.
      {"LAB_POT", "LAB_BUNNYCURSOR", false},
      {"P15_TUBBUNNY4", "", true},
      {"LAB_TABLE", "", false},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(std::string(probe.object) + " with " + probe.held);
    const int32_t held = probe.held[0] != 0 ? CSMResourceManager::GetResourceId(probe.held) : -1;
    EXPECT_EQ(Lab().TestObjectClick(CSMResourceManager::GetResourceId(probe.object), held, 0, 0), probe.acts);
    EXPECT_EQ(Lab().GetScriptVar("P15_CAULDRONITEMS"), 0);
    EXPECT_EQ(TintsShown(), 0);
    EXPECT_EQ(State("LAB_POT"), kStateActive);
    EXPECT_EQ(State("P15_TUBBUNNY4"), kStateNotInScene);
    EXPECT_EQ(State("LAB_PRIMROSECURSOR"), kStateNotInScene);
    EXPECT_FALSE(CurrentUser.Progress.Working.PotionAcquired[kDragonPotion]);
  }
}

}  // namespace
