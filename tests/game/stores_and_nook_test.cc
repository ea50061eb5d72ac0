// The scripts of the quarter-master's stores and the sea nook on the data
// set: every visit of the two scenes is played to its end by clicks at the
// drawn pixels, the bar, potions dragged from the shelf and conversations
// clicked through. Afterwards the visit is done in the player's progress
// with its rewards, and the next screen is the story's. A picture of each
// adventure is written to test-pictures/. Probes of the scripts answer
// whether they would act and change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "gamedata/app/base_app.h"
#include "gamedata/players/user_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/stand_ins/next_screens.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "visit_walk.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::OpenVisit;

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kSweetDreams = 5;
constexpr int32_t kLuckyBunny = 6;
constexpr int32_t kNarcissus = 9;

int32_t Id(const char* name) { return CSMResourceManager::GetResourceId(name); }

// One visit on its screen, and the player's hands.
using Walk = game_test::SceneWalk;

// The quarter-master falls asleep on a lollipop, and his card is taken.
void PlayStores(Walk& walk) {
  walk.TalkThrough();  // QMA1_CONVO_1
  // The lilac's nectar waits for its gathering.
  EXPECT_FALSE(walk.Layer().scene()->FindObject(Id("QMA_LILAC1"))->IsVisible());
  EXPECT_EQ(walk.State("QMA_POTIONCARD"), 9);
  walk.Picture("adventure_QMA1_start");
  const uint32_t without_lollipop = walk.PixelOn("QMA_LOLLIPOP");
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kSweetDreams, "QMA_QUARTERSTANDING"));
  walk.game().RunFor(400);
  EXPECT_EQ(walk.State("QMA_LOLLIPOP"), 8);
  EXPECT_NE(walk.PixelOn("QMA_LOLLIPOP"), without_lollipop) << "the lollipop is not drawn";
  walk.Picture("adventure_QMA1_lollipop");
  walk.TalkThrough();  // QMA1_CONVO_2, then sleep, and the card
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("QMA_POTIONCARD") == 0; }, 4000));
  EXPECT_EQ(walk.State("QMA_QUARTERSTANDING"), 9);
  EXPECT_EQ(walk.State("QMA_QUARTERSLEEPING"), 8);
  EXPECT_EQ(walk.State("QMA_LILAC10ADV"), 8);
  walk.TalkThrough();  // QMA1_CONVO_3
  walk.Picture("adventure_QMA1_asleep");
  walk.ClickOn("QMA_POTIONCARD");
  EXPECT_EQ(walk.State("QMA_POTIONCARD"), 9);
  walk.game().RunFor(1500);
  walk.Picture("adventure_QMA1_card");
  EXPECT_EQ(CurrentActivityIndex, 0) << "the card's presentation ends the adventure five seconds on";
  walk.game().RunFor(4000);
}

// The nereids are caught in the mirror, and the saber cuts the submersible
// free.
void PlayNook(Walk& walk) {
  walk.TalkThrough();  // SCN2_CONVO_1
  walk.Picture("adventure_SCN2_start");
  // Before the nereids are caught the submersible is the layer's to answer.
  walk.ClickOn("SCN_SUBMERSIBLE");
  // A wrong potion on the rock only fizzles.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kSweetDreams, "SCN_MIRRORMASK"));
  walk.game().RunFor(2500);
  EXPECT_EQ(walk.State("SCN_MIRRORMASK"), 1);
  EXPECT_EQ(walk.State("SCN_NARCISUSSMIRROR"), 9);
  EXPECT_EQ(walk.State("SCN_NEREID01"), 0);
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kNarcissus, "SCN_MIRRORMASK"));
  walk.game().RunFor(300);
  const uint32_t empty_mirror = walk.PixelOn("SCN_REFLECTION");
  EXPECT_EQ(walk.State("SCN_MIRRORMASK"), 9);
  EXPECT_EQ(walk.State("SCN_NARCISUSSMIRROR"), 8);
  // The nereids are caught; the saber falls and can be taken at its end.
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("SCN_SABER") == 0; }, 8000));
  EXPECT_EQ(walk.State("SCN_NEREID01"), 9);
  walk.game().RunFor(2500);
  EXPECT_EQ(walk.State("SCN_REFLECTION"), 8);
  EXPECT_NE(walk.PixelOn("SCN_REFLECTION"), empty_mirror) << "the reflection is not drawn";
  walk.Picture("adventure_SCN2_trapped");
  walk.ClickOn("SCN_SABER");
  EXPECT_EQ(walk.State("SCN_SABER"), 5);
  ASSERT_NO_FATAL_FAILURE(walk.TakeFromBar("SCN_SABER"));
  walk.ClickOn("SCN_SUBMERSIBLE");
  EXPECT_EQ(walk.State("SCN_SABER"), 10);
  EXPECT_EQ(walk.State("SCN_SUBMERSIBLE"), 9);
  walk.game().RunFor(300);
  walk.Picture("adventure_SCN2_cut");
}

struct VisitRow {
  const char* scene;
  int32_t visit;              // 0-based
  void (*adventure)(Walk&);   // the adventure the visit begins with, else null
  const char* ingredient;     // the gathering's reward, or null
  int32_t card;               // the potion card won, or kNoPotion
  int32_t next_scene;         // where the story goes on; -1: the map
  int32_t next_visit;
};

const VisitRow kVisits[] = {
    {"QMA", 0, &PlayStores, "INGREDIENT_LILAC_NECTAR", kLuckyBunny, -1, 0},
    {"QMA", 1, nullptr, "INGREDIENT_GRUGACH_HAMMER", kNoPotion, -1, 0},
    {"QMA", 2, nullptr, "INGREDIENT_CLOTHES_PINS", kNoPotion, -1, 0},
    {"SCN", 0, nullptr, "INGREDIENT_MERMAID_HAIR", kNoPotion, -1, 0},
    {"SCN", 1, &PlayNook, nullptr, kNoPotion, 22, 4},
};

class StoresAndNookTest : public ::testing::TestWithParam<VisitRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
    // The shelf shows once the first potion is brewed.
    for (int32_t potion : {kResolveDissolve, kSweetDreams, kNarcissus})
      CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  }
  FrontDoorGame game_;
};

// A potion whose recipe asks for the ingredient, kNoPotion without one.
int32_t PotionFor(const char* ingredient) {
  if (ingredient == nullptr) return kNoPotion;
  const int32_t wanted = FindIngredientIndex(ingredient);
  for (int32_t p = 0; p < kPotionCount; ++p) {
    if (IsRecipeIngredient(p, wanted) && !IsSkippedIngredient(p, wanted)) return p;
  }
  return kNoPotion;
}

TEST_P(StoresAndNookTest, TheVisitIsPlayedToItsEnd) {
  const VisitRow& row = GetParam();
  const int32_t scene = FindSceneIndex(row.scene);
  const int32_t potion = PotionFor(row.ingredient);
  if (row.ingredient != nullptr) {
    ASSERT_NE(potion, kNoPotion) << row.ingredient;
  }
  CurrentUser.Progress.Working.InProgressPotion = potion;
  CurrentUser.Progress.Commit();
  bool cards[kPotionCount];
  std::copy(std::begin(CurrentUser.Progress.Saved.PotionCardAcquired),
            std::end(CurrentUser.Progress.Saved.PotionCardAcquired), cards);

  CGameZandricScreen* screen = OpenVisit(*game_, scene, row.visit);
  ASSERT_NE(screen, nullptr) << game_->DescribeScreens();
  CGameZandricLayer& layer = *screen->main_layer_;
  Walk walk(*game_, *screen);
  if (row.adventure != nullptr) {
    ASSERT_EQ(CurrentUser.GetCurrentActivity()->GetKind(), kAdventureActivity);
    ASSERT_NO_FATAL_FAILURE(row.adventure(walk));
  }
  if (row.ingredient != nullptr) {
    ASSERT_TRUE(game_->RunUntil(
        [&] { return CurrentUser.GetCurrentActivity()->GetKind() == kIngredientCollectionActivity; }, 3000));
    game_->RunFor(1200);
    game_->SavePicture(std::string("gathering_") + row.scene + std::to_string(row.visit + 1));
    std::vector<CCollectionObject*> pieces;
    SceneObjectWalk objects;
    for (CCollectionObject* piece = layer.scene()->FirstCollectionObject(objects); piece != nullptr;
         piece = layer.scene()->NextCollectionObject(objects)) {
      if (piece->IsClickable()) pieces.push_back(piece);
    }
    ASSERT_GE(pieces.size(), 3u);
    for (CCollectionObject* piece : pieces) {
      ASSERT_NO_FATAL_FAILURE(game_test::ClickObject(*game_, layer, *piece));
      game_->RunFor(300);
    }
  }

  if (row.next_scene < 0) {
    ASSERT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
  } else {
    ASSERT_TRUE(game_->RunUntil([&] {
      auto* next = dynamic_cast<CGameZandricScreen*>(game_->TopScreen());
      return next != nullptr && next != screen;
    })) << game_->DescribeScreens();
    EXPECT_EQ(CurrentSceneIndex, row.next_scene);
    EXPECT_EQ(CurrentVisitIndex, row.next_visit);
  }
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  EXPECT_EQ(saved.Progress.Saved.CompletedVisits.count({scene, row.visit}), 1u);
  if (row.ingredient != nullptr) {
    EXPECT_EQ(saved.Progress.Saved.CollectedIngredients[potion].count(FindIngredientIndex(row.ingredient)), 1u);
  }
  for (int32_t card = 0; card < kPotionCount; ++card) {
    EXPECT_EQ(saved.Progress.Saved.PotionCardAcquired[card], cards[card] || card == row.card) << "card " << card;
  }
  if (row.next_scene >= 0) {
    EXPECT_EQ(saved.Progress.Saved.OpenLocations.back(), (VisitPair{row.next_scene, row.next_visit}));
  }
}

INSTANTIATE_TEST_SUITE_P(Visits, StoresAndNookTest, ::testing::ValuesIn(kVisits),
                         [](const ::testing::TestParamInfo<VisitRow>& info) {
                           return std::string(info.param.scene) + std::to_string(info.param.visit + 1);
                         });

// A probe on the adventure's first screen, or after the steps before it.
struct ProbeRow {
  const char* what;
  const char* scene;
  int32_t visit;
  const char* object;  // the object clicked or the potion's target (null: none)
  const char* held;    // the held item of a click, or null
  int32_t potion;      // a potion probe's potion, else kNoPotion
  bool acts;
  std::map<std::string, int> before;  // states set first
};

const ProbeRow kProbes[] = {
    {"the right potion on the quarter-master", "QMA", 0, "QMA_QUARTERSTANDING", nullptr, kSweetDreams, true, {}},
    {"a wrong potion on the quarter-master", "QMA", 0, "QMA_QUARTERSTANDING", nullptr, kNarcissus, false, {}},
    {"sweet dreams once he has his lollipop", "QMA", 0, "QMA_QUARTERSTANDING", nullptr, kSweetDreams, false,
     {{"QMA_LOLLIPOP", 8}}},
    {"the offered card", "QMA", 0, "QMA_POTIONCARD", nullptr, kNoPotion, true, {{"QMA_POTIONCARD", 0}}},
    {"the narcissus on the flat rock", "SCN", 1, "SCN_MIRRORMASK", nullptr, kNarcissus, true, {}},
    {"the narcissus on a nereid", "SCN", 1, "SCN_NEREID01", nullptr, kNarcissus, false, {}},
    {"the submersible before the nereids are caught", "SCN", 1, "SCN_SUBMERSIBLE", nullptr, kNoPotion, false, {}},
    {"the submersible once they are caught", "SCN", 1, "SCN_SUBMERSIBLE", nullptr, kNoPotion, false,
     {{"SCN_NEREID01", 9}}},
    {"the saber on the submersible", "SCN", 1, "SCN_SUBMERSIBLE", "SCN_SABER", kNoPotion, true,
     {{"SCN_SABER", 5}}},
    {"the fallen saber", "SCN", 1, "SCN_SABER", nullptr, kNoPotion, true, {{"SCN_SABER", 0}}},
    {"the fallen saber with the saber held", "SCN", 1, "SCN_SABER", "SCN_SABER", kNoPotion, false,
     {{"SCN_SABER", 0}}},
};

TEST(StoresAndNookProbes, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  for (const ProbeRow& probe : kProbes) {
    SCOPED_TRACE(probe.what);
    CGameZandricScreen* screen = OpenVisit(*game, FindSceneIndex(probe.scene), probe.visit);
    ASSERT_NE(screen, nullptr) << game->DescribeScreens();
    CGameZandricLayer& layer = *screen->main_layer_;
    for (const auto& [object, state] : probe.before) {
      if (state == 5) {
        layer.SetObjectState(object.c_str(), 5);
        game->RunFor(2500);
      } else {
        layer.scene()->FindAdventureObject(Id(object.c_str()))->state_ = state;
      }
    }
    std::map<int32_t, int> states;
    SceneObjectWalk objects;
    for (CAdventureObject* object = layer.scene()->FirstAdventureObject(objects); object != nullptr;
         object = layer.scene()->NextAdventureObject(objects)) {
      states[object->id_] = object->state_;
    }
    const int32_t object = probe.object != nullptr ? Id(probe.object) : 0;
    const bool acts = probe.potion != kNoPotion
                          ? layer.TestPotionOnObject(object, probe.potion, 0, 0)
                          : layer.TestObjectClick(object, probe.held != nullptr ? Id(probe.held) : 0, 0, 0);
    EXPECT_EQ(acts, probe.acts);
    for (CAdventureObject* o = layer.scene()->FirstAdventureObject(objects); o != nullptr;
         o = layer.scene()->NextAdventureObject(objects)) {
      EXPECT_EQ(o->state_, states[o->id_]) << LookupResourceName(o->id_).str();
    }
    EXPECT_FALSE(layer.ProbeMode);
    EXPECT_EQ(CurrentActivityIndex, 0) << "a probe ended the adventure";
    EXPECT_TRUE(layer.ActivityRunning);
  }
}

}  // namespace
