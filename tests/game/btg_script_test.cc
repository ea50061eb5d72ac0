// Bramblethorn Gate's script on the data set: every visit of the scene is
// played to its end by clicks at the drawn pixels, the bar, the lucky bunny
// dragged from the shelf and conversations clicked through. Afterwards the
// visit is done in the player's progress with its rewards, and the next
// screen is the story's: the map, the lab, or the gremlins' burrow through the
// cave. The third visit waits for scene 7's second; probes answer
// whether the script would act and change nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "gamedata/players/user_data.h"
#include "gamedata/tables/potion_tables.h"
#include "play/hints/hint_text_effect.h"
#include "play_route.h"
#include "scene_walk.h"
#include "story/walks/btg.h"

namespace {

using game_test::Id;
using game_test::OpenVisit;
using game_test::PlayVisitToItsEnd;
using game_test::ProbeRow;
using game_test::RunProbes;
using game_test::VisitRow;
using game_test::Walk;

using namespace game_test::btg;

const VisitRow kVisits[] = {
    {"BTG", 0, nullptr, "INGREDIENT_NIGHTSHADE", kNoPotion, -1, 0},
    {"BTG", 1, &PlayLostThings, nullptr, kNoPotion, kLab, PotionToLabVisit(kPleasantDelusions)},
    {"BTG", 2, &PlayCave, nullptr, kNoPotion, kBurrow, 0},
};

class BrambleGateTest : public game_test::PlayerGameTest {
 protected:
  BrambleGateTest() : PlayerGameTest({kResolveDissolve, kLuckyBunny, kNarcissus}) {}
};

class BrambleGateVisitTest : public BrambleGateTest, public ::testing::WithParamInterface<VisitRow> {};

TEST_P(BrambleGateVisitTest, TheVisitIsPlayedToItsEnd) {
  const VisitRow& row = GetParam();
  // The kidu was found again in scene 7 (CCL).
  CurrentUser.Progress.MarkVisitCompleted(kKiduFoundScene, 1);
  ASSERT_NO_FATAL_FAILURE(PlayVisitToItsEnd(*game_, row));
  if (row.next_scene == kBurrow) {
    EXPECT_TRUE(CurrentUser.Progress.Saved.SceneFlags[kBurrow]);
  }
}

INSTANTIATE_TEST_SUITE_P(Visits, BrambleGateVisitTest, ::testing::ValuesIn(kVisits), game_test::VisitRowName);

// Before the second visit of scene 7 (CCL) the bramble only answers: no kidu in
// the bar, no burrow built, and the cave stays shut.
TEST_F(BrambleGateTest, TheThirdVisitWaitsForTheKiduToBeFound) {
  CGameZandricScreen* screen = OpenVisit(*game_, kGate, 2);
  ASSERT_NE(screen, nullptr) << game_->DescribeScreens();
  Walk walk(*game_, *screen);
  CGameZandricLayer& layer = walk.Layer();
  game_->RunFor(1500);
  EXPECT_FALSE(screen->effects_->conversation_active_) << "no greeting without the kidu";
  EXPECT_EQ(layer.prepared_screen_, nullptr);
  EXPECT_EQ(screen->bar_->FindItemSlot(Id("BTG_KIDUINV")), nullptr);
  EXPECT_EQ(walk.State("BTG_FAWNSMILE"), 8);
  for (int click = 0; click < 2; ++click) {
    ASSERT_NO_FATAL_FAILURE(walk.ClickOn("BTG_BRAMBLEFACE"));
    ASSERT_TRUE(game_->RunUntil([&] { return screen->effects_->conversation_active_; }, 3000));
    EXPECT_EQ(screen->effects_->conversation_id_.str(), "BTG3_CONVO_NO_KIDU");
    walk.TalkThrough();
  }
  EXPECT_EQ(walk.State("BTG_CAVEMASK"), 9);
  EXPECT_EQ(walk.State("BTG_BRAMBLESTART"), 8);
  // Even a click that reached the cave would find no burrow to go to.
  EXPECT_FALSE(layer.OnObjectClick("BTG_CAVEMASK", CSMString(), 0, 0) && layer.prepared_screen_ != nullptr);
  game_->RunFor(500);
  EXPECT_EQ(game_->TopScreen(), screen);
  EXPECT_TRUE(layer.ActivityRunning);
  EXPECT_EQ(CurrentUser.Progress.Working.CompletedVisits.count({kGate, 2}), 0u);
}

// Probes on the second visit's first screen, or after the states set first.
const ProbeRow kProbes[] = {
    {"the lucky bunny on the grass", "BTG", 1, nullptr, nullptr, kLuckyBunny, true, {}},
    {"the lucky bunny on the bramble", "BTG", 1, "BTG_BRAMBLEFACE", nullptr, kLuckyBunny, false, {}},
    {"another potion on the bramble", "BTG", 1, "BTG_BRAMBLEFACE", nullptr, kNarcissus, false, {}},
    {"another potion on a statue", "BTG", 1, "BTG_FAWNSTART", nullptr, kNarcissus, false, {}},
    {"the monk's note", "BTG", 1, "BTG_MONKNOTE", nullptr, kNoPotion, true, {{"BTG_MONKNOTE", 0}}},
    {"the read parchment", "BTG", 1, "BTG_PARCHMENT", nullptr, kNoPotion, true, {{"BTG_PARCHMENT", 0}}},
    {"the flute for the fawn", "BTG", 1, "BTG_FAWNSTART", "BTG_FLUTE", kNoPotion, true, {}},
    {"the ship for the fawn", "BTG", 1, "BTG_FAWNSTART", "BTG_SHIP", kNoPotion, false, {}},
    {"the fawn with empty hands", "BTG", 1, "BTG_FAWNSTART", nullptr, kNoPotion, false, {}},
    {"the kidu for the bramble", "BTG", 1, "BTG_BRAMBLEFACE", "BTG_LOSTKIDU", kNoPotion, true, {}},
    {"the bramble with empty hands", "BTG", 1, "BTG_BRAMBLEFACE", nullptr, kNoPotion, false, {}},
};

TEST_F(BrambleGateTest, AProbeAnswersAsTheScriptWouldActAndChangesNothing) {
  RunProbes(*game_, kProbes);
}

}  // namespace
