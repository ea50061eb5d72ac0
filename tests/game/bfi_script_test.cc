// The Frog and Firkin's script on the data set: every visit of the scene is
// played to its end by clicks at the drawn pixels, the shelf's potions
// (dragged, drunk, or used on nothing) and conversations clicked through.
// Afterwards the visit is done in the player's progress with its rewards,
// and the next screen is the story's. A picture of each adventure is
// written to test-pictures/. Probes answer whether the script would act
// and change nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "play/hints/hint_text_effect.h"
#include "play_route.h"
#include "scene_walk.h"

namespace {

using game_test::FrontDoorGame;
using game_test::IdOf;
using game_test::OpenVisit;
using game_test::VisitRow;
using game_test::Walk;

constexpr int32_t kInn = 2;
constexpr int32_t kRosyCup = 21;
constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kShrink = 1;
constexpr int32_t kGiddyGreedy = 4;
constexpr int32_t kRoseColoredGlasses = 12;
// A point of the close-up away from every frog, and one on the taproom's floor.
constexpr POINT kInTheCloseUp{500, 180};
constexpr POINT kOnTheFloor{560, 640};

// Under the table: the shrink potion drunk, the close-up, the sprite, the
// thwack, the toadstools; the closing activity ends the visit at once.
void PlayFrogs(Walk& walk) {
  CGameZandricLayer& layer = walk.Layer();
  walk.TalkThrough();  // BFI3_CONVO_1
  EXPECT_EQ(walk.State("BFI_UNDERTABLE"), 0);
  walk.Picture("adventure_BFI3_start");
  // A click under the table is the layer's: its text says why not.
  ASSERT_NO_FATAL_FAILURE(walk.ClickOn("BFI_UNDERTABLE"));
  {
    auto* said = dynamic_cast<CHintTextAniEffect*>(
        layer.scene()->FindAdventureObject(IdOf("BFI_UNDERTABLE"))->attached_effect_);
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text_.str(), "Something croaks down there. You are far too big to look.");
  }
  // Giddy greed before the shrinking only fizzles.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotionAt(kGiddyGreedy, kOnTheFloor));
  walk.game().RunFor(2000);
  EXPECT_EQ(layer.GetScriptVar("BFI3_SPRITE_RELEASED"), 0);
  EXPECT_EQ(layer.ActiveZoom, -1);

  // Drunk: the smoke, the dive, and the close-up in front with the frogs' boast.
  ASSERT_NO_FATAL_FAILURE(walk.ClickPotion(kShrink));
  EXPECT_EQ(layer.GetScriptVar("BFI3_ZOOM_STARTED"), 1);
  walk.game().RunFor(1700);
  walk.Picture("adventure_BFI3_shrinking");
  ASSERT_TRUE(walk.game().RunUntil([&] { return layer.ActiveZoom == 1; }, 4000));
  walk.TalkThrough();  // BFI3_CONVO_2
  walk.Picture("adventure_BFI3_closeup");
  // Once shrunk, a second draught is not taken.
  EXPECT_FALSE(layer.TestPotionWithoutTarget(kShrink));

  // Giddy greed, on nothing in particular: the frogs turn, are thwacked into
  // a heap, and the gathering begins.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotionAt(kGiddyGreedy, kInTheCloseUp));
  EXPECT_EQ(layer.GetScriptVar("BFI3_SPRITE_RELEASED"), 1);
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("BFIP_FROGLOOK04") == 8; }, 2000));
  EXPECT_EQ(walk.State("BFIP_FROGSTART04"), 9);
  walk.game().RunFor(600);
  walk.Picture("adventure_BFI3_sprite");
  ASSERT_TRUE(walk.game().RunUntil([&] { return walk.State("BFIP_FROGPILE") == 8; }, 4000));
  for (int frog = 1; frog <= 7; ++frog) {
    EXPECT_EQ(walk.State(("BFIP_FROGLOOK0" + std::to_string(frog)).c_str()), 9) << frog;
  }
  walk.game().RunFor(300);
  walk.Picture("adventure_BFI3_thwack");
  EXPECT_EQ(CurrentActivityIndex, 0);
  ASSERT_TRUE(walk.game().RunUntil([&] { return CurrentActivityIndex == 1; }, 3000));
  EXPECT_EQ(layer.ActiveZoom, 1) << "the toadstools are gathered close up";
}

// The innkeeper's road: the glasses, used on nothing, carry the player to
// the Rosy Cup's first visit, which the set-up built.
void PlayRosy(Walk& walk) {
  CGameZandricLayer& layer = walk.Layer();
  ASSERT_NE(layer.prepared_screen_, nullptr);
  EXPECT_EQ(layer.prepared_scene_, kRosyCup);
  EXPECT_EQ(layer.prepared_visit_, 0);
  walk.TalkThrough();  // BFI4_CONVO_1
  EXPECT_EQ(walk.State("BFI_WAITRESS"), 0);
  walk.Picture("adventure_BFI4_start");
  // Any other potion fizzles, and the inn stays.
  ASSERT_NO_FATAL_FAILURE(walk.UsePotion(kGiddyGreedy, "BFI_WAITRESS"));
  walk.game().RunFor(2000);
  EXPECT_NE(layer.prepared_screen_, nullptr);
  EXPECT_TRUE(layer.ActivityRunning);
  ASSERT_NO_FATAL_FAILURE(walk.ClickPotion(kRoseColoredGlasses));
  walk.game().RunFor(800);
  walk.Picture("adventure_BFI4_rosy");
}

const VisitRow kVisits[] = {
    {0, nullptr, "INGREDIENT_EYE_DROPPER", -1, 0},
    {1, nullptr, "INGREDIENT_TOADSTOOLS", -1, 0},
    {2, &PlayFrogs, "INGREDIENT_TOADSTOOLS", -1, 0},
    {3, &PlayRosy, nullptr, kRosyCup, 0},
};

class FrogInnTest : public ::testing::TestWithParam<VisitRow> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
    for (int32_t potion : {kResolveDissolve, kShrink, kGiddyGreedy, kRoseColoredGlasses})
      CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  }
  FrontDoorGame game_;
};

TEST_P(FrogInnTest, TheVisitIsPlayedToItsEnd) {
  const VisitRow& row = GetParam();
  CGameZandricScreen* screen = game_test::PlayVisit(*game_, "BFI", kInn, row);
  ASSERT_NE(screen, nullptr);
  if (row.visit == 2) {
    // The closing activity: no conversation, the glitter fading, the
    // toadstools' leftovers gone, and the visit ended once.
    ASSERT_TRUE(game_->RunUntil(
        [&] { return CurrentActivityIndex == 2 || screen->main_layer_->IsVisitEnding(); }, 3000));
    EXPECT_FALSE(screen->effects_->conversation_active_);
    EXPECT_EQ(CurrentActivityIndex, 2) << "no activity after the closing one";
  }
  ASSERT_NO_FATAL_FAILURE(game_test::ExpectVisitDone(*game_, screen, kInn, row));
  if (row.next_scene < 0) {
    int maps = 0;
    for (CSMScreen* each : game_->Screens()) maps += dynamic_cast<CMapScreen*>(each) != nullptr;
    EXPECT_EQ(maps, 1) << game_->DescribeScreens();
  }
}

INSTANTIATE_TEST_SUITE_P(Visits, FrogInnTest, ::testing::ValuesIn(kVisits),
                         [](const ::testing::TestParamInfo<VisitRow>& info) {
                           return "BFI" + std::to_string(info.param.visit + 1);
                         });

// A probe on the adventure's first screen, or after the steps before it.
struct ProbeRow {
  const char* what;
  int32_t visit;
  const char* target;  // the potion's target, or null: used on nothing (drunk)
  int32_t potion;      // kNoPotion: a click on the target
  bool acts;
  std::map<std::string, int> vars;  // script variables set first
};

const ProbeRow kProbes[] = {
    {"the shrink potion drunk", 2, nullptr, kShrink, true, {}},
    {"the shrink potion on the table", 2, "BFI_UNDERTABLE", kShrink, false, {}},
    {"giddy greed before the shrinking", 2, nullptr, kGiddyGreedy, false, {}},
    {"giddy greed once shrunk, on nothing", 2, nullptr, kGiddyGreedy, true, {{"BFI3_ZOOM_STARTED", 1}}},
    {"giddy greed once shrunk, on the table",
     2,
     "BFI_UNDERTABLE",
     kGiddyGreedy,
     true,
     {{"BFI3_ZOOM_STARTED", 1}}},
    {"a second giddy greed",
     2,
     nullptr,
     kGiddyGreedy,
     false,
     {{"BFI3_ZOOM_STARTED", 1}, {"BFI3_SPRITE_RELEASED", 1}}},
    {"a second shrink potion", 2, nullptr, kShrink, false, {{"BFI3_ZOOM_STARTED", 1}}},
    {"a click under the table", 2, "BFI_UNDERTABLE", kNoPotion, false, {}},
    {"the glasses used on nothing", 3, nullptr, kRoseColoredGlasses, true, {}},
    {"the glasses on the innkeeper", 3, "BFI_WAITRESS", kRoseColoredGlasses, true, {}},
    {"the shrink potion at the innkeeper's", 3, nullptr, kShrink, false, {}},
    {"a click on the innkeeper", 3, "BFI_WAITRESS", kNoPotion, false, {}},
    {"the glasses in the gathering of the first visit", 0, nullptr, kRoseColoredGlasses, false, {}},
};

TEST(FrogInnProbes, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  for (const ProbeRow& probe : kProbes) {
    SCOPED_TRACE(probe.what);
    CGameZandricScreen* screen = OpenVisit(*game, kInn, probe.visit);
    ASSERT_NE(screen, nullptr) << game->DescribeScreens();
    CGameZandricLayer& layer = *screen->main_layer_;
    for (const auto& [name, value] : probe.vars) layer.SetScriptVar(name.c_str(), value);
    const int32_t target = probe.target != nullptr ? IdOf(probe.target) : 0;
    const bool acts = game_test::ProbeChangesNothing(layer, [&] {
      return probe.potion == kNoPotion ? layer.TestObjectClick(target, 0, 0, 0)
             : probe.target == nullptr ? layer.TestPotionWithoutTarget(probe.potion)
                                       : layer.TestPotionOnObject(target, probe.potion, 0, 0);
    });
    EXPECT_EQ(acts, probe.acts);
    for (const auto& [name, value] : probe.vars) EXPECT_EQ(layer.GetScriptVar(name.c_str()), value) << name;
    EXPECT_EQ(layer.GetScriptVar("BFI3_SPRITE_RELEASED"), probe.vars.count("BFI3_SPRITE_RELEASED"));
    EXPECT_EQ(layer.ActiveZoom, -1);
  }
}

}  // namespace
