// The twelfth lab visit on the data set: the Narcissus. The mirror, the
// braid and the bells are set out on the table, the bells tied to the
// mirror's loops with hairs from the braid, the flowers boiled to a
// narcissus, the mirror dipped into it turns to crystal and is crowned with
// dandelions. Played by clicks at drawn pixels, with the wrong drops that
// spoil the potion.
#include <gtest/gtest.h>

#include <string>

#include "lab_visit_walk.h"

namespace {

constexpr int32_t kMirrorVisit = 11;
constexpr int32_t kNarcissusPotion = 9;
constexpr int32_t kAngelica = 0, kBeesKnees = 6, kDewDrops = 19, kPrimrose = 44;
constexpr int32_t kHandMirror = 30, kBells = 9, kMermaidHair = 37, kDandelions = 18;

std::string Numbered(const char* stem, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%02d", stem, n);
  return name;
}

// Where the story spoils the potion on the way, if anywhere.
enum class Spoil { kNever, kHairOnTheKettle, kBellOnTheBraid, kMirrorTooSoon };

struct Case {
  const char* name;
  Spoil spoil;
};

class MirrorWalk : public game_test::LabVisitWalk, public ::testing::WithParamInterface<Case> {
 protected:
  void SetOutOnTheTable() {
    // Any order: the table takes nothing more once all three are out.
    Carry(kBells, "LAB_TABLE");
    EXPECT_EQ(State("P12_BELL05"), kStateActive);
    Carry(kHandMirror, "LAB_TABLE");
    EXPECT_EQ(State("P12_MIRROR"), kStateVisible);
    EXPECT_EQ(State("LAB_TABLE"), kStateActive);
    Carry(kMermaidHair, "LAB_TABLE");
    EXPECT_EQ(State("P12_BRAID"), kStateActive);
    EXPECT_EQ(State("LAB_TABLE"), kStateVisible);
  }
  void BoilTheFlowers() {
    IntoTheKettle(kPrimrose);
    EXPECT_EQ(State("P12_BOILINGPRIMROSE"), kStateVisible);
    IntoTheKettle(kDewDrops);
    // The drops count when the last has fallen.
    EXPECT_EQ(Lab().GetScriptVar("P12_CAULDRONITEMS"), 1);
    IntoTheKettle(kAngelica);
    EXPECT_EQ(State("P12_BOILINGANGELICA"), kStateVisible);
    game_->RunFor(3200);
    EXPECT_EQ(State("P12_BOILINGDEWDROPS"), kStateVisible);
    EXPECT_EQ(State("P12_BOILINGANGELICA"), kStateNotInScene);
    IntoTheKettle(kBeesKnees);
    EXPECT_EQ(Lab().GetScriptVar("P12_CAULDRONITEMS"), 4);
    EXPECT_EQ(State("P12_BOILINGNARCISSUS"), kStateVisible);
    EXPECT_EQ(State("P12_BOILINGBEESKNEES"), kStateNotInScene);
  }
  // A hair from the braid onto bell `bell`, and the bell with its hair onto
  // loop `loop`, which then shows tied bell 9 - loop.
  void Tie(int bell, int loop) {
    ClickOn("P12_BRAID");
    ASSERT_EQ(State("P12_HAIR"), kStateInventoryHeld);
    game_->RunFor(CGameBaseUILayer::kClickToCarryMs);
    ClickOn(Numbered("P12_BELL", bell).c_str());
    EXPECT_EQ(State(Numbered("P12_BELL", bell).c_str()), kStateNotInScene);
    game_->RunFor(CGameBaseUILayer::kClickToCarryMs);
    ASSERT_EQ(State("P12_BELLHAIRCURSOR"), kStateInventoryHeld);
    ClickOn(Numbered("P12_MIRRORLOOP", loop).c_str());
    EXPECT_EQ(State(Numbered("P12_MIRRORLOOP", loop).c_str()), kStateNotInScene);
    EXPECT_EQ(State(Numbered("P12_BELLTIED", 9 - loop).c_str()), kStateVisible);
    game_->RunFor(200);
  }
};

TEST_P(MirrorWalk, TheCrystalMirrorIsCrownedAndThePotionMade) {
  const Case& c = GetParam();
  Open(kMirrorVisit, kNarcissusPotion);
  EXPECT_EQ(Lab().pending_reveals_, (std::vector<int32_t>{44, 30, 9, 37}));
  ArriveAtTheShelf();
  // The gnome explains once the book is closed.
  TalkThrough("LAB12_CONVO_INTRO");
  EXPECT_EQ(State("LAB_POT"), kStateActive);
  SetOutOnTheTable();
  if (c.spoil == Spoil::kHairOnTheKettle || c.spoil == Spoil::kBellOnTheBraid) {
    ClickOn("P12_BRAID");
    game_->RunFor(CGameBaseUILayer::kClickToCarryMs);
    if (c.spoil == Spoil::kBellOnTheBraid) {
      ClickOn("P12_BELL03");
      game_->RunFor(CGameBaseUILayer::kClickToCarryMs);
      ASSERT_EQ(State("P12_BELLHAIRCURSOR"), kStateInventoryHeld);
      ClickOn("P12_BRAID");
    } else {
      ClickOn("LAB_POT");
    }
    // Spoiled: the table is bare again.
    EXPECT_EQ(State("P12_BRAID"), kStateNotInScene);
    EXPECT_EQ(State("P12_MIRROR"), kStateNotInScene);
    DismissTheSpoiledHint("lab12_spoiled");
    SetOutOnTheTable();
  }
  BoilTheFlowers();
  game_->RunFor(800);
  game_->SavePicture(std::string("lab12_narcissus_boils_") + c.name);
  // Tied in any order.
  const int bells[] = {5, 1, 8, 2, 7, 3, 6, 4};
  for (int loop = 1; loop <= 8; ++loop) {
    SCOPED_TRACE(loop);
    Tie(bells[loop - 1], loop);
    if (loop == 4) game_->SavePicture(std::string("lab12_half_tied_") + c.name);
  }
  EXPECT_EQ(State("P12_MIRROR"), kStateActive);
  game_->RunFor(600);
  EXPECT_EQ(State("P12_BRAID"), kStateNotInScene);
  game_->SavePicture(std::string("lab12_mirror_tied_") + c.name);

  ClickOn("P12_MIRROR");
  EXPECT_EQ(State("P12_MIRRORBEFOREKETTLE"), kStateInventoryHeld);
  EXPECT_EQ(State("P12_BELLTIED01"), kStateNotInScene);
  game_->RunFor(CGameBaseUILayer::kClickToCarryMs);
  ClickOn("LAB_POT");
  // The crystal mirror comes up at the kettle, then rides on the pointer.
  ASSERT_TRUE(game_->RunUntil([&] { return State("P12_MIRRORCRYSTALKETTLE") == kStateInventoryHeld; }, 3000));
  EXPECT_EQ(State("LAB_TABLE"), kStateActive);
  game_->RunFor(CGameBaseUILayer::kClickToCarryMs);
  ClickOn("LAB_TABLE");
  EXPECT_EQ(State("P12_MIRRORCRYSTALTABLE"), kStateActive);
  game_->RunFor(300);
  game_->SavePicture(std::string("lab12_crystal_mirror_") + c.name);
  Carry(kDandelions, "P12_MIRRORCRYSTALTABLE");
  game_->RunFor(500);
  game_->SavePicture(std::string("lab12_crowned_") + c.name);
  // Made and complete in one step, 750 ms after the crown.
  ASSERT_TRUE(game_->RunUntil([&] { return CurrentUser.Progress.Working.PotionAcquired[kNarcissusPotion]; }, 2000));
  EXPECT_EQ(State("LAB_MAP"), kStateActive);
  EXPECT_EQ(CurrentUser.ResumePlace, story::kResumeMap);
  TalkThroughAndLeave("LAB12_CONVO_OUTRO", std::string("lab12_done_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Visit, MirrorWalk,
                         ::testing::Values(Case{"straight", Spoil::kNever},
                                           Case{"hair_on_the_kettle", Spoil::kHairOnTheKettle},
                                           Case{"bell_on_the_braid", Spoil::kBellOnTheBraid}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
