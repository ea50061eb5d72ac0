// The potion shelf of the play screen on a copy of the data set with a
// story and a scene script of the test's own (tests/support/potion_script.h):
// a timeline of mouse moves and presses on the manual clock, the potion
// dragged or carried onto the mill wheel, a potion nothing takes, the drink
// of the stream's visit, the hints and the sticky shelf.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "game_folder.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/zandric_scene.h"
#include "play/effects/effects_layer.h"
#include "play/hints/blink_highlight.h"
#include "play/hints/hint_text_effect.h"
#include "play/scripts/script_table.h"
#include "play_route.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "support/potion_script.h"
#include "ui/animation/animation_effect.h"
#include "ui/particles/particle_engine.h"

namespace {

using game_test::GameDriver;
using game_test::GameFolder;
using potion_test::PotionScriptLayer;
using potion_test::PotionScriptScreen;
namespace shelf = potion_shelf;

constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kShrink = 1;
constexpr int32_t kBrightIdea = 2;
constexpr int32_t kLuckyBunny = 6;
// The middle of the tab, and a place of the scene far from the shelf.
constexpr POINT kOnTab{59, 714};
constexpr POINT kAway{600, 200};

class PotionShelfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder_.path() / "Data" / "SceneVisits.xml") << potion_test::kStory;
    game_ = std::make_unique<GameDriver>(folder_.Options());
    ASSERT_TRUE(game_->Start());
    ASSERT_TRUE(game_->PassSplashScreens());
    game_test::MakeCurrentPlayer("Ada");
    for (int32_t potion : {kResolveDissolve, kShrink, kBrightIdea, kLuckyBunny})
      CurrentUser.Progress.Working.PotionAcquired[potion] = true;
  }
  // The visit (0-based) of the scene, with the shelf faded in.
  void Open(int32_t scene = potion_test::kBrambleby, int32_t visit = 0) {
    screen_ = game_test::OpenVisit(*game_, scene, visit, new PotionScriptScreen());
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
    shelf_ = screen_->potion_inventory_;
    ASSERT_NE(shelf_, nullptr);
    ASSERT_TRUE(game_->RunUntil([&] { return shelf_->IsVisible() && shelf_->alpha_ == 255; }, 2000));
  }
  PotionScriptLayer& Script() { return screen_->script(); }
  int Now() { return shelf_->GetTime(); }
  // The pointer on the tab until the shelf has slid open.
  void OpenByTab() {
    game_->MoveMouse(kOnTab.x, kOnTab.y);
    ASSERT_TRUE(game_->RunUntil([&] { return shelf_->IsOpen() && !shelf_->IsSliding(); }, 2000));
  }
  POINT SlotMiddle(int32_t potion) const {
    const RECT& r = shelf_->slots_[potion].rect;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // A point of the wheel where a potion's picture centred there touches it.
  POINT OnWheel() {
    const CAdventureObject* wheel =
        Script().scene()->FindAdventureObject(CSMResourceManager::GetResourceId("BMB_MILLWHEEL"));
    EXPECT_NE(wheel, nullptr);
    if (wheel == nullptr) return kAway;
    return POINT{(wheel->rect_.left + wheel->rect_.right) / 2, (wheel->rect_.top + wheel->rect_.bottom) / 2};
  }
  int Period() { return game_->Manager().FramePeriod; }

  GameFolder folder_{{"Data/SceneVisits.xml"}};
  std::unique_ptr<GameDriver> game_;
  PotionScriptScreen* screen_ = nullptr;
  CPotionInventoryLayer* shelf_ = nullptr;
};

TEST_F(PotionShelfTest, TheTabOpensAfterItsHoverDelayAndTheShelfClosesAfterTheLeaveDelay) {
  Open();
  EXPECT_FALSE(shelf_->IsOpen());
  EXPECT_EQ(shelf_->SlideOffset(), shelf::kBuiltOffset);
  game_->SavePicture("shelf_closed");
  // A pass over the tab shorter than the delay opens nothing.
  game_->MoveMouse(kOnTab.x, kOnTab.y);
  const int hovered_at = shelf_->tab_hover_start_;
  EXPECT_TRUE(shelf_->tab_hovered_);
  game_->MoveMouse(kAway.x, kAway.y);
  game_->RunFor(200);
  EXPECT_FALSE(shelf_->IsOpen());
  EXPECT_TRUE(Script().opened_at.empty());

  // Resting on it opens the shelf just after the delay, and the script hears.
  game_->MoveMouse(kOnTab.x, kOnTab.y);
  const int rest_from = shelf_->tab_hover_start_;
  EXPECT_GT(rest_from, hovered_at);
  ASSERT_TRUE(game_->RunUntil([&] { return shelf_->IsOpen(); }, 1000));
  ASSERT_EQ(Script().opened_at.size(), 1u);
  EXPECT_GT(Script().opened_at[0] - rest_from, shelf::kTabHoverMs);
  EXPECT_LE(Script().opened_at[0] - rest_from, shelf::kTabHoverMs + Period());
  EXPECT_EQ(Script().events.back(), "POTION_INVENTORY_OPENING");
  // It slides up in 500 ms, the offset falling all the way.
  game_->RunFor(250);
  const int half_way = shelf_->SlideOffset();
  EXPECT_GT(half_way, shelf::kOpenOffset);
  EXPECT_LT(half_way, shelf::kClosedOffset);
  game_->RunFor(300);
  EXPECT_EQ(shelf_->SlideOffset(), shelf::kOpenOffset);
  game_->SavePicture("shelf_open");

  // Away for less than the leave delay and back onto the shelf: it stays.
  game_->MoveMouse(kAway.x, kAway.y);
  game_->RunFor(shelf::kLeaveMs - 2 * Period());
  game_->MoveMouse(500, 720);
  game_->RunFor(400);
  EXPECT_TRUE(shelf_->IsOpen());
  EXPECT_TRUE(Script().closed_at.empty());
  // Away for good: it closes just after the delay.
  game_->MoveMouse(kAway.x, kAway.y);
  const int left_at = shelf_->pointer_left_time_;
  ASSERT_TRUE(game_->RunUntil([&] { return !shelf_->IsOpen(); }, 1000));
  ASSERT_EQ(Script().closed_at.size(), 1u);
  EXPECT_GT(Script().closed_at[0] - left_at, shelf::kLeaveMs);
  EXPECT_LE(Script().closed_at[0] - left_at, shelf::kLeaveMs + Period());
  EXPECT_EQ(Script().events.back(), "POTION_INVENTORY_CLOSING");
  game_->RunFor(600);
  EXPECT_EQ(shelf_->SlideOffset(), shelf::kClosedOffset);
}

TEST_F(PotionShelfTest, LabelsFadeInOverTheRestedSlotAndOutWhenThePointerMovesOn) {
  struct Case {
    int offset, alpha;
  };
  for (const Case& c : {Case{0, 0}, Case{250, 0}, Case{350, 127}, Case{450, 255}})
    EXPECT_EQ(PotionLabelAlpha(c.offset), c.alpha) << c.offset;
  // Labels stay 10 pixels inside the picture.
  EXPECT_EQ(PotionLabelLeft(60, 200), 10);
  EXPECT_EQ(PotionLabelLeft(1000, 200), 814);
  EXPECT_EQ(PotionLabelLeft(500, 200), 400);

  Open();
  OpenByTab();
  const POINT first = SlotMiddle(kResolveDissolve);
  game_->MoveMouse(first.x, first.y + 1);
  EXPECT_EQ(shelf_->hovered_slot_, kResolveDissolve);
  EXPECT_TRUE(shelf_->slots_[kResolveDissolve].hovered);
  game_->RunFor(shelf::kLabelShowMs - 2 * Period());
  EXPECT_EQ(PotionLabelAlpha(shelf_->slots_[kResolveDissolve].label_offset), 0);
  ASSERT_TRUE(game_->RunUntil([&] { return shelf_->slots_[kResolveDissolve].label_offset >= 350; }, 400));
  const int half = PotionLabelAlpha(shelf_->slots_[kResolveDissolve].label_offset);
  EXPECT_GE(half, 127);
  EXPECT_LT(half, 127 + 255 * Period() / 200 + 1);
  game_->SavePicture("shelf_label_half_way");
  game_->RunFor(200);
  EXPECT_EQ(shelf_->slots_[kResolveDissolve].label_offset, shelf::kLabelFullMs);
  game_->SavePicture("shelf_label");

  // On to the next flask: the first fades out at the rate the next fades in.
  const POINT next = SlotMiddle(kShrink);
  game_->MoveMouse(next.x, next.y);
  EXPECT_EQ(shelf_->hovered_slot_, kShrink);
  game_->RunFor(160);
  const int out = shelf::kLabelFullMs - shelf_->slots_[kResolveDissolve].label_offset;
  const int in = shelf_->slots_[kShrink].label_offset;
  EXPECT_GT(in, 0);
  EXPECT_NEAR(out, in, Period());
  // An empty slot takes no hover.
  const POINT empty = SlotMiddle(3);
  game_->MoveMouse(empty.x, empty.y);
  EXPECT_EQ(shelf_->hovered_slot_, kNoPotion);
  EXPECT_EQ(shelf_->FindSlotAt(empty.x, empty.y), kNoPotion);
}

TEST_F(PotionShelfTest, APotionDraggedOntoTheWheelIsUsedThereAndGoesBackToItsSlot) {
  Open();
  OpenByTab();
  const POINT from = SlotMiddle(kResolveDissolve);
  const POINT to = OnWheel();
  game_->MoveMouse(from.x, from.y);
  game_->MouseDown(from.x, from.y);
  ASSERT_NE(shelf_->dragged(), nullptr);
  EXPECT_EQ(shelf_->dragged()->potion, kResolveDissolve);
  EXPECT_FALSE(shelf_->IsOpen()) << "the shelf closes when a potion is taken";
  EXPECT_EQ(shelf_->FindSlotAt(from.x, from.y), kNoPotion) << "a potion on its way is not in its slot";
  ASSERT_NE(shelf_->dragging_effect_, nullptr);
  EXPECT_TRUE(shelf_->dragging_effect_->IsPlaying());
  EXPECT_TRUE(game_->audio().plays.size() > 0);
  // Held past the carry time and moved with the button down.
  for (int step = 1; step <= 10; ++step) {
    game_->MoveMouse(from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10);
    game_->RunFor(30);
  }
  EXPECT_EQ(shelf_->dragged()->x, to.x);
  EXPECT_EQ(shelf_->dragging_effect_->base_x_, to.x);
  EXPECT_EQ(Script().rollover_object_,
            Script().scene()->FindAdventureObject(CSMResourceManager::GetResourceId("BMB_MILLWHEEL")))
      << "the wheel lights up under the potion";
  game_->SavePicture("shelf_potion_over_wheel");
  game_->MouseUp(to.x, to.y);
  ASSERT_FALSE(Script().uses.empty());
  EXPECT_EQ(Script().uses.back(), "POTION_RESOLVE_DISSOLVE on BMB_MILLWHEEL");
  EXPECT_EQ(Script().drops.back().x, to.x);
  EXPECT_EQ(Script().drops.back().y, to.y);
  EXPECT_EQ(shelf_->dragged(), nullptr);
  EXPECT_FALSE(shelf_->IsCarrying());
  EXPECT_TRUE(shelf_->attention_);
  EXPECT_FALSE(shelf_->dragging_effect_->IsPlaying());
  EXPECT_TRUE(shelf_->IsPotionPresent(kResolveDissolve));
  EXPECT_EQ(shelf_->FindSlotAt(from.x, from.y), kResolveDissolve);
}

TEST_F(PotionShelfTest, AQuickClickCarriesThePotionAndTheNextPressDropsIt) {
  Open();
  OpenByTab();
  const POINT from = SlotMiddle(kLuckyBunny);
  game_->MoveMouse(from.x, from.y);
  game_->MouseDown(from.x, from.y);
  game_->MouseUp(from.x, from.y);
  ASSERT_NE(shelf_->dragged(), nullptr) << "released within 300 ms: still on the pointer";
  EXPECT_TRUE(shelf_->IsCarrying());
  EXPECT_TRUE(Script().uses.empty());
  // It follows the pointer without the button held.
  game_->MoveMouse(650, 300);
  game_->MoveMouse(670, 310);
  EXPECT_EQ(shelf_->dragged()->x, 670);
  EXPECT_EQ(shelf_->dragged()->y, 310);
  game_->RunFor(1000);
  EXPECT_NE(shelf_->dragged(), nullptr);
  game_->Click(670, 310);
  ASSERT_EQ(Script().uses.size(), 1u);
  EXPECT_EQ(Script().uses[0], "POTION_LUCKY_BUNNY on nothing");
  EXPECT_EQ(shelf_->dragged(), nullptr);
  EXPECT_FALSE(shelf_->IsCarrying());
  EXPECT_EQ(Script().drops[0].x, 670);
  // Carried again as the game ends: the screen goes with the potion on the
  // pointer and its effects let go in order.
  game_->MoveMouse(kOnTab.x, kOnTab.y);
  ASSERT_TRUE(game_->RunUntil([&] { return shelf_->IsOpen() && !shelf_->IsSliding(); }, 2000));
  game_->MoveMouse(from.x, from.y);
  game_->Click(from.x, from.y);
  EXPECT_TRUE(shelf_->IsCarrying());
}

TEST_F(PotionShelfTest, APotionNothingTakesFizzlesAndStaysOnTheShelf) {
  Open();
  OpenByTab();
  const POINT from = SlotMiddle(kBrightIdea);
  game_->MoveMouse(from.x, from.y);
  game_->MouseDown(from.x, from.y);
  // Bright Idea travels with a burning match over its mouth.
  ASSERT_NE(shelf_->match_fire_, nullptr);
  EXPECT_TRUE(shelf_->match_fire_->running_);
  game_->MoveMouse(kAway.x, kAway.y);
  EXPECT_EQ(shelf_->match_fire_->x_, kAway.x);
  EXPECT_LT(shelf_->match_fire_->y_, kAway.y);
  game_->RunFor(400);
  game_->SavePicture("shelf_bright_idea_on_its_way");
  CSMParticleEngine* match = shelf_->match_fire_;
  game_->MouseUp(kAway.x, kAway.y);
  EXPECT_EQ(shelf_->match_fire_, nullptr);
  EXPECT_FALSE(match->running_);
  ASSERT_EQ(Script().uses.size(), 1u);
  EXPECT_EQ(Script().uses[0], "POTION_BRIGHT_IDEA on nothing");
  CGameEffectsLayer& effects = *screen_->effects_;
  ASSERT_NE(effects.fizzle_, nullptr);
  EXPECT_TRUE(effects.fizzle_->running_);
  EXPECT_EQ(effects.fizzle_->x_, kAway.x);
  ASSERT_NE(effects.text_popup_, nullptr);
  EXPECT_EQ(effects.text_popup_->text_.str(), "The potion fizzles away. It does nothing here.");
  game_->RunFor(300);
  game_->SavePicture("shelf_fizzle");
  EXPECT_TRUE(shelf_->IsPotionPresent(kBrightIdea));
  EXPECT_EQ(shelf_->slot_in_use_, kNoPotion);
}

TEST_F(PotionShelfTest, TheShrinkingPotionIsDrunkByTheStreamAndItsSlotShowsEmpty) {
  Open(potion_test::kStream, 2);
  OpenByTab();
  const POINT at = SlotMiddle(kShrink);
  game_->MoveMouse(at.x, at.y);
  game_->Click(at.x, at.y);
  EXPECT_EQ(shelf_->dragged(), nullptr) << "drunk, not dragged";
  ASSERT_EQ(Script().uses.size(), 1u);
  EXPECT_EQ(Script().uses[0], "POTION_SHRINK_SHRANK_SHRUNK on nothing");
  EXPECT_EQ(shelf_->slot_in_use_, kShrink);
  EXPECT_FALSE(shelf_->IsOpen());
  auto* puff = dynamic_cast<CSMAnimationEffect*>(shelf_->FindFrameProcessor(rid::ANI_SHRINKSHRANKSHRUNK));
  ASSERT_NE(puff, nullptr);
  EXPECT_TRUE(puff->IsPlaying());
  // Open again: the drunk potion's slot is empty and takes no press.
  game_->MoveMouse(kAway.x, kAway.y);
  game_->RunFor(700);
  OpenByTab();
  EXPECT_EQ(shelf_->FindSlotAt(at.x, at.y), kNoPotion);
  game_->MoveMouse(at.x, at.y);
  game_->SavePicture("shelf_drunk_slot");
  game_->Click(at.x, at.y);
  EXPECT_EQ(Script().uses.size(), 1u);
  EXPECT_EQ(shelf_->dragged(), nullptr);
  // Other potions still leave their slots.
  const POINT other = SlotMiddle(kResolveDissolve);
  game_->MoveMouse(other.x, other.y);
  game_->MouseDown(other.x, other.y);
  EXPECT_NE(shelf_->dragged(), nullptr);
  game_->MouseUp(other.x, other.y);
}

TEST_F(PotionShelfTest, ADrinkNothingTakesFizzlesAndLeavesThePotionInItsSlot) {
  // Nor the stream's own script, which takes this drink.
  const ScopedScriptRows no_scripts{std::span<const ScriptRow>()};
  Open(potion_test::kStream, 2);
  Script().takes_shrinking = false;
  OpenByTab();
  const POINT at = SlotMiddle(kShrink);
  game_->MoveMouse(at.x, at.y);
  game_->Click(at.x, at.y);
  ASSERT_EQ(Script().uses.size(), 1u);
  EXPECT_TRUE(screen_->effects_->fizzle_->running_);
  EXPECT_EQ(shelf_->slot_in_use_, kNoPotion);
  EXPECT_TRUE(shelf_->IsPotionPresent(kShrink));
}

TEST_F(PotionShelfTest, AHintOpensTheShelfStickyUntilItsSlotHasBlinked) {
  Open();
  game_->MoveMouse(kAway.x, kAway.y);
  // The wheel takes Resolve Dissolve: the hint points at its slot.
  int32_t slot = kNoPotion;
  CAdventureObject* target = shelf_->FindUsablePotion(*Script().scene(), &slot);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(slot, kResolveDissolve);
  EXPECT_TRUE(Script().uses.empty()) << "finding it only probes the script";
  const int hinted_at = Now();
  ASSERT_TRUE(Script().ShowAdventureHint());
  EXPECT_TRUE(shelf_->IsOpen());
  EXPECT_TRUE(shelf_->IsSticky());
  // The pointer is away, yet the shelf stays open; the slot blinks after
  // 1500 ms and the shelf may close 3500 ms after that.
  game_->RunFor(shelf::kHintBlinkMs + Period());
  EXPECT_TRUE(shelf_->IsOpen());
  ASSERT_NE(shelf_->blink_, nullptr);
  EXPECT_TRUE(shelf_->blink_->IsRunning());
  game_->SavePicture("shelf_hint_blink");
  ASSERT_TRUE(game_->RunUntil([&] { return !shelf_->IsOpen(); }, 5000));
  EXPECT_GE(Now() - hinted_at, shelf::kHintBlinkMs + shelf::kStickyEndMs);
  EXPECT_LE(Now() - hinted_at, shelf::kHintBlinkMs + shelf::kStickyEndMs + shelf::kLeaveMs + 3 * Period());

  // Drinking: Lucky Bunny would act with no target.
  EXPECT_TRUE(Script().TestPotionWithoutTarget(kLuckyBunny));
  EXPECT_FALSE(Script().TestPotionWithoutTarget(kBrightIdea));
  EXPECT_TRUE(Script().uses.empty());
}

TEST_F(PotionShelfTest, TheTabFlashesAndTheCrowFlashClosesTheShelf) {
  Open();
  shelf_->FlashTab();
  EXPECT_TRUE(shelf_->blink_->IsRunning());
  EXPECT_TRUE(shelf_->attention_);
  game_->RunFor(400);
  game_->SavePicture("shelf_tab_flash");
  OpenByTab();
  EXPECT_FALSE(shelf_->blink_->IsRunning()) << "opening ends the flash";
  // Opened from the code, sticky: the pointer away does not close it.
  shelf_->SetOpen(true, true);
  game_->MoveMouse(kAway.x, kAway.y);
  game_->RunFor(600);
  EXPECT_TRUE(shelf_->IsOpen());
  shelf_->FlashCrowFace();
  game_->RunFor(shelf::kCrowCloseMs - 2 * Period());
  EXPECT_TRUE(shelf_->IsOpen());
  game_->RunFor(4 * Period());
  EXPECT_FALSE(shelf_->IsOpen());
}

TEST(PotionUse, OutsideAnAdventureEveryPotionFizzles) {
  game_test::FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  game_test::MakeCurrentPlayer("Ada");
  CurrentUser.Progress.Working.PotionAcquired[kResolveDissolve] = true;
  CGameZandricScreen* screen = game_test::OpenVisit(*game, game_test::kBrambleby, 0);
  ASSERT_NE(screen, nullptr) << game->DescribeScreens();
  // The mill's search: the shelf stays hidden, and a potion used all the
  // same does nothing but fizzle.
  EXPECT_FALSE(screen->potion_inventory_->IsVisible());
  EXPECT_FALSE(screen->main_layer_->UsePotionAt(nullptr, kResolveDissolve, 400, 300, 420, 330));
  CGameEffectsLayer& effects = *screen->effects_;
  EXPECT_TRUE(effects.fizzle_->running_);
  EXPECT_EQ(effects.fizzle_->x_, 420);
  ASSERT_NE(effects.text_popup_, nullptr);
  EXPECT_EQ(effects.text_popup_->text_.str(), "The potion fizzles away. It does nothing here.");
  // No such potion: nothing at all.
  effects.fizzle_->SetRunning(false);
  EXPECT_FALSE(screen->main_layer_->UsePotionAt(nullptr, kPotionCount, 400, 300, 420, 330));
  EXPECT_FALSE(effects.fizzle_->running_);
}

}  // namespace
