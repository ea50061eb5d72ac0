// The thirteenth lab visit on the data set: Sticky Fingers. The wizard's
// hat is set on the table and lined in order, the kettle takes its four in
// any order and shoots out five poker chips, the chips go into the hat and
// the potion is made; the treasure guide is read and the visit is over.
// Played by clicks at drawn pixels, with the wrong drops that spoil it.
#include <gtest/gtest.h>

#include <string>

#include "frontend/book/generic_book_screen.h"
#include "lab/visits/lab_visits.h"
#include "lab_visit_walk.h"
#include "play/hints/blink_highlight.h"

namespace {

constexpr int32_t kHatVisit = 12;
constexpr int32_t kStickyPotion = 11;
constexpr int32_t kWizardsHat = 62, kLace = 54, kSpiderWebs = 50, kFoxGloves = 25;
constexpr int32_t kCatWhiskers = 11, kBadBlood = 3, kSnakeEyes = 49, kClothesPins = 15;
// The generic book's close ribbon.
constexpr POINT kBookClose{892, 56};

enum class Spoil { kNever, kWebBeforeLace, kChipBeforeFoxGloves };

struct Case {
  const char* name;
  Spoil spoil;
};

class HatWalk : public game_test::LabVisitWalk, public ::testing::WithParamInterface<Case> {
 protected:
  void OntoTheTable() {
    Carry(kWizardsHat, "LAB_TABLE");
    EXPECT_EQ(State("LAB_TABLE"), kStateVisible);
    game_->RunFor(600);
    EXPECT_EQ(State("P13_HAT"), kStateActive);
  }
  void Line(int32_t ingredient, const char* lining) {
    Carry(ingredient, "P13_HAT");
    game_->RunFor(600);
    EXPECT_EQ(State(lining), kStateVisible) << lining;
  }
  bool Blinking() { return Lab().blink_ != nullptr && Lab().blink_->IsRunning(); }
};

TEST_P(HatWalk, TheChipsGoIntoTheLinedHatAndTheGuideIsRead) {
  const Case& c = GetParam();
  Open(kHatVisit, kStickyPotion);
  EXPECT_EQ(Lab().pending_reveals_, (std::vector<int32_t>{62, 54, 25, 11, 15}));
  // The chips in the hat come only with the chips.
  EXPECT_EQ(State("P13_CHIPHAT01"), kStateNotInScene);
  ArriveAtTheShelf();
  EXPECT_EQ(State("LAB_TABLE"), kStateActive);
  EXPECT_EQ(State("LAB_POT"), kStateActive);
  OntoTheTable();
  if (c.spoil == Spoil::kWebBeforeLace) {
    // Out of order: spoiled, and the hat is back on the shelf.
    Carry(kSpiderWebs, "P13_HAT");
    EXPECT_EQ(State("P13_SPIDERWEBWAD"), kStateNotInScene);
    EXPECT_EQ(State("P13_HAT"), kStateNotInScene);
    DismissTheSpoiledHint("lab13_spoiled");
    OntoTheTable();
  }
  Line(kLace, "P13_SUGGESTIBLELACE");
  Line(kSpiderWebs, "P13_SPIDERWEBWAD");

  // The kettle in any order; the bad blood counts once it has poured.
  IntoTheKettle(kSnakeEyes);
  EXPECT_EQ(State("P13_SNAKEEYEWATER"), kStateVisible);
  IntoTheKettle(kBadBlood);
  EXPECT_EQ(Lab().GetScriptVar("P13_BADBLOODCAULDRON"), 0);
  game_->RunFor(1500);
  game_->SavePicture(std::string("lab13_blood_pours_") + c.name);
  ASSERT_TRUE(game_->RunUntil([&] { return Lab().GetScriptVar("P13_BADBLOODCAULDRON") == 1; }, 4000));
  EXPECT_EQ(State("P13_BADBLOODWATER"), kStateVisible);
  IntoTheKettle(kClothesPins);
  EXPECT_EQ(State("P13_BADBLOODWATER"), kStateVisible);
  IntoTheKettle(kCatWhiskers);
  EXPECT_EQ(State("LAB_POT"), kStateVisible);
  ASSERT_TRUE(game_->RunUntil([&] { return State("P13_POKERCHIP05") == kStateActive; }, 5000));
  for (int chip = 1; chip <= 5; ++chip) EXPECT_EQ(State(("P13_POKERCHIP0" + std::to_string(chip)).c_str()), kStateActive);

  if (c.spoil == Spoil::kChipBeforeFoxGloves) {
    ClickOn("P13_POKERCHIP03");
    game_->RunFor(CGameBaseUILayer::kClickToCarryMs);
    ClickOn("P13_HAT");
    DismissTheSpoiledHint("lab13_spoiled_chip");
    EXPECT_EQ(Lab().GetScriptVar("P13_WHISKERSCAULDRON"), 0);
    EXPECT_EQ(State("P13_POKERCHIP01"), kStateNotInScene);
    // All of it again.
    OntoTheTable();
    Line(kLace, "P13_SUGGESTIBLELACE");
    Line(kSpiderWebs, "P13_SPIDERWEBWAD");
    for (int32_t ingredient : {kCatWhiskers, kSnakeEyes, kClothesPins, kBadBlood}) IntoTheKettle(ingredient);
    ASSERT_TRUE(game_->RunUntil([&] { return State("P13_POKERCHIP05") == kStateActive; }, 8000));
  }
  Line(kFoxGloves, "P13_FOXGLOVE");
  game_->SavePicture(std::string("lab13_chips_on_the_table_") + c.name);

  for (int chip = 1; chip <= 5; ++chip) {
    SCOPED_TRACE(chip);
    const std::string name = "P13_POKERCHIP0" + std::to_string(chip);
    ClickOn(name.c_str());
    EXPECT_EQ(State(name.c_str()), kStateInventoryHeld);
    game_->RunFor(CGameBaseUILayer::kClickToCarryMs);
    ClickOn("P13_HAT");
    if (chip < 5) {
      EXPECT_EQ(State(("P13_CHIPHAT0" + std::to_string(chip)).c_str()), kStateVisible);
    }
    game_->RunFor(200);
  }
  game_->RunFor(1000);
  game_->SavePicture(std::string("lab13_sticky_swirls_") + c.name);
  ASSERT_TRUE(game_->RunUntil([&] { return CurrentUser.Progress.Working.PotionAcquired[kStickyPotion]; }, 5000));
  // Made, but not complete until the guide has been read.
  EXPECT_NE(State("LAB_MAP"), kStateActive);
  TalkThrough("LAB13_CONVO_OUTRO1");
  EXPECT_TRUE(Blinking());
  EXPECT_EQ(State("LAB_TREASUREGUIDE"), kStateActive);
  ClickOn("LAB_TREASUREGUIDE");
  ASSERT_NE(game_->WaitForScreen<CGenericBookScreen>(3000), nullptr) << game_->DescribeScreens();
  game_->RunFor(800);
  game_->SavePicture(std::string("lab13_gnome_facts_") + c.name);
  game_->Click(kBookClose.x, kBookClose.y);
  ASSERT_TRUE(game_->RunUntil([&] { return game_->TopScreen() == screen_; }, 3000)) << game_->DescribeScreens();
  TalkThrough("LAB13_CONVO_OUTRO2");
  EXPECT_EQ(State("LAB_MAP"), kStateActive);
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  // Read again, the guide opens without the gnome's words.
  ClickOn("LAB_TREASUREGUIDE");
  ASSERT_NE(game_->WaitForScreen<CGenericBookScreen>(3000), nullptr) << game_->DescribeScreens();
  game_->RunFor(800);
  game_->Click(kBookClose.x, kBookClose.y);
  ASSERT_TRUE(game_->RunUntil([&] { return game_->TopScreen() == screen_; }, 3000));
  game_->RunFor(700);
  EXPECT_NE(Effects().conversation_id_, "LAB13_CONVO_OUTRO2");
  game_->RunFor(900);
  game_->SavePicture(std::string("lab13_done_") + c.name);
  ClickOn("LAB_MAP");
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
  Open(kHatVisit, kStickyPotion);
  ArriveAtTheShelf();
  const LabVisitScript& script = LabVisitScriptFor(kHatVisit);
  auto may_take = [&](const char* cursor) { return script.can_grab(Lab(), cursor); };
  EXPECT_FALSE(may_take("LAB_SUGGESTIBLELACECURSOR"));
  EXPECT_TRUE(may_take("LAB_WHISKERCURSOR"));
  OntoTheTable();
  EXPECT_TRUE(may_take("LAB_SUGGESTIBLELACECURSOR"));
  EXPECT_FALSE(may_take("LAB_SPIDERWEBCURSOR"));
  Line(kLace, "P13_SUGGESTIBLELACE");
  EXPECT_TRUE(may_take("LAB_SPIDERWEBCURSOR"));
  EXPECT_FALSE(may_take("LAB_FOXGLOVECURSOR"));
  Line(kSpiderWebs, "P13_SPIDERWEBWAD");
  EXPECT_TRUE(may_take("LAB_FOXGLOVECURSOR"));
  // A real click takes the fox gloves at any time.
  ClickOn(CGameLabLayer::GetIngredientItemName(kFoxGloves));
  EXPECT_EQ(State("LAB_FOXGLOVECURSOR"), kStateInventoryHeld);

  // Nothing the guide's click does marks a probe: the blink, not the hint
  // search, points the player at it.
  EXPECT_FALSE(Lab().TestObjectClick(CSMResourceManager::GetResourceId("LAB_TREASUREGUIDE"), -1, 0, 0));
  game_->RunFor(600);
  EXPECT_EQ(game_->TopScreen(), screen_);
  EXPECT_EQ(Lab().GetScriptVar("SHOWED_LGF"), 0);
}

}  // namespace
