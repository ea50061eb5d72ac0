// Troll Bridge's script on the data set. Each visit is played to its end by
// clicks at drawn pixels: the first by its script (conversations clicked
// through, the key and the carving taken into the bar and carried to the
// door and the troll), the second by gathering its chameleon tails.
// Afterwards the visit is done in the player's file with its ingredient and
// the map comes. Probes and the clicks the script does not handle run in
// the same table and change nothing; the hint about adventures comes only
// after the opening conversation, once in the player's life.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gamedata/tables/potion_tables.h"
#include "play/stand_ins/next_screens.h"
#include "story/trb_visits.h"

namespace {

using game_test::OpenVisit;
using game_test::TrbStep;
using game_test::TrbVisitRow;

class TrbScriptTest : public game_test::PlayerGameTest, public ::testing::WithParamInterface<TrbVisitRow> {
 protected:
  CGameZandricLayer& Layer() { return *screen_->main_layer_; }

  void Open(int32_t visit) {
    screen_ = OpenVisit(*game_, kTrollBridge, visit);
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
    ASSERT_TRUE(Layer().ActivityRunning);
    walk_.emplace(*game_, *screen_);
  }
  void ClickOn(const CGameBaseObject& object) { walk_->ClickOn(object); }
  CSMString Conversation() { return walk_->Conversation(); }
  void Talk(const char* id) { walk_->Talk(id); }
  void Hint() { walk_->Hint(); }
  std::vector<int> States() { return walk_->States(); }
  void Play(const TrbStep& step) { walk_->Play(step); }

  CGameZandricScreen* screen_ = nullptr;
  std::optional<game_test::TrbWalk> walk_;
  static constexpr int32_t kTrollBridge = 26;
};

TEST_P(TrbScriptTest, TheVisitIsPlayedToItsEnd) {
  const TrbVisitRow& row = GetParam();
  const int32_t ingredient = FindIngredientIndex(row.ingredient);
  const int32_t potion = game_test::PotionAskingFor(ingredient);
  ASSERT_NE(potion, kNoPotion) << row.ingredient;
  CurrentUser.Progress.Working.InProgressPotion = potion;
  CurrentUser.Progress.Commit();

  ASSERT_NO_FATAL_FAILURE(Open(row.visit));
  ASSERT_EQ(CurrentUser.GetCurrentActivity()->GetKind(), row.kind);
  const std::string name = "scene_TRB_play" + std::to_string(row.visit + 1);
  if (row.kind == kAdventureActivity) {
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 9, 9, 0, 9}));
    for (const TrbStep& step : row.steps) {
      ASSERT_NO_FATAL_FAILURE(Play(step));
      if (step.picture != nullptr) {
        game_->RunFor(600);
        game_->SavePicture(name + "_" + step.picture);
      }
    }
  } else {
    game_->RunFor(1200);
    game_->SavePicture(name);
    std::vector<CGameBaseObject*> pieces;
    SceneObjectWalk walk;
    for (CCollectionObject* piece = Layer().scene()->FirstCollectionObject(walk); piece != nullptr;
         piece = Layer().scene()->NextCollectionObject(walk)) {
      if (piece->IsClickable()) pieces.push_back(piece);
    }
    ASSERT_GE(pieces.size(), 5u);
    for (size_t i = 0; i < pieces.size(); ++i) {
      ASSERT_NO_FATAL_FAILURE(ClickOn(*pieces[i]));
      // Nothing above the scene covers it.
      if (i + 1 < pieces.size()) {
        ASSERT_FALSE(pieces[i]->IsVisible()) << "piece " << i << " was not found";
      }
      game_->RunFor(300);
    }
  }

  ASSERT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
  CUserData saved;
  ASSERT_TRUE(saved.Load(CurrentUser.PlayerId));
  EXPECT_EQ(saved.Progress.Saved.CompletedVisits.count({kTrollBridge, row.visit}), 1u);
  EXPECT_EQ(saved.Progress.Saved.CollectedIngredients[potion].count(ingredient), 1u);
  EXPECT_EQ(saved.ResumePlace, story::kResumeMap);
}

INSTANTIATE_TEST_SUITE_P(Visits, TrbScriptTest, ::testing::ValuesIn(game_test::TrbVisits()),
                         [](const ::testing::TestParamInfo<TrbVisitRow>& info) {
                           return "TRB" + std::to_string(info.param.visit + 1);
                         });

// The hint about adventures waits for the opening conversation to end, then
// 750 ms; a second visit of the adventure shows it no more.
TEST_F(TrbScriptTest, TheHintFollowsTheOpeningConversationOnce) {
  ASSERT_EQ(CurrentUser.ShownHintBits & hint_bits::kAdventureFirst, 0u);
  ASSERT_NO_FATAL_FAILURE(Open(0));
  game_->RunFor(4000);
  EXPECT_EQ(Conversation(), "TRB1_CONVO_1");
  EXPECT_EQ(game_->Top<CHintDlg>(), nullptr);
  EXPECT_EQ(CurrentUser.ShownHintBits & hint_bits::kAdventureFirst, 0u);
  ASSERT_NO_FATAL_FAILURE(Talk("TRB1_CONVO_1"));
  EXPECT_EQ(game_->Top<CHintDlg>(), nullptr);
  ASSERT_NO_FATAL_FAILURE(Hint());

  ASSERT_NO_FATAL_FAILURE(Open(0));
  ASSERT_NO_FATAL_FAILURE(Talk("TRB1_CONVO_1"));
  game_->RunFor(2000);
  EXPECT_EQ(game_->Top<CHintDlg>(), nullptr);
  EXPECT_TRUE(Layer().pending_callbacks_.empty());
}

}  // namespace
