// The caves' walk-throughs, played by clicks at drawn pixels: the hands on
// a cave's screen (conversations clicked through once the face is up, the
// bar, the shelf, the gathering) and the swifts' puzzle of the lit cave, for
// the caves' own test and the story run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/overlay/effects_overlay_screen.h"
#include "game/play_route.h"
#include "game/scene_walk.h"
#include "gamedata/players/user_data.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_text_effect.h"
#include "play/stand_ins/next_screens.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"

namespace game_test::caves {

constexpr int32_t kDarkCave = 4;
constexpr int32_t kLitCave = 5;
constexpr int32_t kResolveDissolve = 0;
constexpr int32_t kShrink = 1;
constexpr int32_t kBrightIdea = 2;
// The shelf's tab, a dark place of the cave, and a place to click a line on.
constexpr POINT kOnTab{59, 714};
constexpr POINT kInTheDark{600, 260};
constexpr POINT kLinePoint{512, 120};

inline int32_t Id(const char* name) {
  return CSMResourceManager::GetResourceId(name);
}

// The player's hands on a cave's screen.
class CaveHands {
 public:
  CaveHands() = default;
  CaveHands(GameDriver& game, CGameZandricScreen& screen) : game_(&game), screen_(&screen) {}

  CGameZandricLayer& Layer() { return *screen_->main_layer_; }
  int State(const char* name) { return Layer().GetObjectState(name); }
  void Open(int32_t scene, int32_t visit) {
    screen_ = OpenVisit(*game_, scene, visit);
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
    ASSERT_TRUE(Layer().ActivityRunning);
  }
  // Every line of the conversation, clicked away once its face is up.
  void ClickThroughConversation() {
    CGameEffectsLayer& effects = *screen_->effects_;
    ASSERT_TRUE(
        game_->RunUntil([&] { return effects.IsShowingLine() && effects.FacePanelProgress() == 255; }, 5000))
        << "no conversation: " << effects.conversation_active_ << " " << effects.conversation_id_.str() << " "
        << effects.IsShowingLine() << " " << effects.FacePanelProgress();
    for (int line = 0; line < 10 && effects.conversation_active_; ++line) {
      game_->RunUntil([&] { return effects.FacePanelProgress() == 255; }, 3000);
      game_->Click(kLinePoint.x, kLinePoint.y);
      game_->RunFor(300);
    }
    EXPECT_FALSE(effects.conversation_active_);
  }
  void ClickOn(const char* name) {
    const CGameBaseObject* object = Layer().scene()->FindObject(Id(name));
    ASSERT_NE(object, nullptr) << name;
    std::optional<POINT> at = PointOn(Layer(), *object);
    ASSERT_TRUE(at.has_value()) << name << " takes no click";
    game_->Click(at->x, at->y);
    game_->Frame();
  }
  // The pixels drawn where the object's picture lies.
  std::vector<uint32_t> Drawn(const char* name) {
    const RECT& r = Layer().scene()->FindAdventureObject(Id(name))->rect_;
    std::vector<uint32_t> pixels;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) pixels.push_back(game_->PixelAt(x, y));
    }
    return pixels;
  }
  // The item, landed in the bar, is taken onto the pointer by a click.
  void TakeFromBar(const char* name) {
    CGameAdventureUILayer& bar = *screen_->bar_;
    const InventorySlot* slot = bar.FindItemSlot(Id(name));
    ASSERT_NE(slot, nullptr) << name << " is not in the bar";
    ASSERT_TRUE(game_->RunUntil([&] { return slot->shown; }, 3000)) << name << " never lands";
    const POINT origin = bar.GetScreenPosition();
    const int x = (slot->bar_rect.left + slot->bar_rect.right) / 2 + origin.x;
    const int y = (slot->bar_rect.top + slot->bar_rect.bottom) / 2 + origin.y;
    game_->Click(x, y);
    game_->RunFor(400);
    ASSERT_EQ(bar.HeldItem(), Id(name));
  }
  // The potion taken from the opened shelf and dragged to the point.
  void DragPotion(int32_t potion, POINT to) {
    CPotionInventoryLayer& shelf = *screen_->potion_inventory_;
    game_->MoveMouse(kOnTab.x, kOnTab.y);
    ASSERT_TRUE(game_->RunUntil([&] { return shelf.IsOpen() && !shelf.IsSliding(); }, 3000));
    const RECT& r = shelf.slots_[potion].rect;
    const POINT from{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    game_->MoveMouse(from.x, from.y);
    game_->MouseDown(from.x, from.y);
    ASSERT_NE(shelf.dragged(), nullptr);
    for (int step = 1; step <= 10; ++step) {
      game_->MoveMouse(from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10);
      game_->RunFor(30);
    }
    game_->MouseUp(to.x, to.y);
    game_->Frame();
  }
  // Every piece of the visit's gathering, clicked where it is drawn; then
  // the map comes.
  void Gather() {
    ASSERT_EQ(CurrentUser.GetCurrentActivity()->GetKind(), kIngredientCollectionActivity);
    std::vector<CCollectionObject*> pieces;
    SceneObjectWalk walk;
    for (CCollectionObject* piece = Layer().scene()->FirstCollectionObject(walk); piece != nullptr;
         piece = Layer().scene()->NextCollectionObject(walk)) {
      if (piece->IsClickable()) pieces.push_back(piece);
    }
    ASSERT_GE(pieces.size(), 3u);
    for (CCollectionObject* piece : pieces) {
      std::optional<POINT> at = PointOn(Layer(), *piece);
      ASSERT_TRUE(at.has_value()) << piece->display_name_.c_str() << " takes no click";
      game_->Click(at->x, at->y);
      game_->Frame();
      game_->RunFor(300);
    }
    ASSERT_NE(game_->WaitForScreen<CMapScreen>(), nullptr) << game_->DescribeScreens();
  }

  // The swifts' puzzle of the second visit, with its gating and probes.
  void FeedTheSwifts() {
    ASSERT_NO_FATAL_FAILURE(ClickThroughConversation());
    CGameZandricLayer& layer = Layer();
    // Probes: the door would open, the rug would not lift; nothing changes.
    EXPECT_TRUE(layer.TestObjectClick(Id("BDL_DOORCLOSED"), 0, 0, 0));
    EXPECT_FALSE(layer.TestObjectClick(Id("BDL_RUGFLAT"), 0, 0, 0));
    EXPECT_FALSE(layer.TestObjectClick(Id("BDL_BINLOCK"), 0, 0, 0));
    EXPECT_EQ(State("BDL_DOORCLOSED"), 0);
    EXPECT_EQ(State("BDL_DOGSLEEPING"), 0);
    EXPECT_TRUE(layer.pending_callbacks_.empty());

    // The rug stays under the sleeping dog, and the layer's own text follows.
    ASSERT_NO_FATAL_FAILURE(ClickOn("BDL_RUGFLAT"));
    EXPECT_EQ(State("BDL_RUGFLAT"), 0);
    {
      auto* said = dynamic_cast<CHintTextAniEffect*>(
          layer.scene()->FindAdventureObject(Id("BDL_RUGFLAT"))->attached_effect_);
      ASSERT_NE(said, nullptr);
      EXPECT_EQ(said->text_.str(), "The dog is lying on it.");
    }
    EXPECT_EQ(State("BDL_KEY"), 9);
    game_->RunFor(1500);
    // The door opens once, lighting the rabbit; the dog wakes two seconds on.
    ASSERT_NO_FATAL_FAILURE(ClickOn("BDL_DOORCLOSED"));
    EXPECT_EQ(State("BDL_DOORCLOSED"), 9);
    EXPECT_EQ(State("BDL_RABBIT"), 8);
    game_->RunFor(400);
    EXPECT_EQ(State("BDL_DOOROPEN"), 8);
    EXPECT_FALSE(Layer().scene()->FindObject(Id("BDL_DOORCLOSED"))->IsClickable());
    game_->SavePicture("cave_BDL2_door_open");
    game_->RunFor(1000);
    ASSERT_NO_FATAL_FAILURE(ClickOn("BDL_RUGFLAT"));
    EXPECT_EQ(State("BDL_RUGFLAT"), 0) << "the dog still sleeps";
    game_->RunFor(1500);
    EXPECT_EQ(State("BDL_DOGSLEEPING"), 9);
    EXPECT_EQ(State("BDL_DOGWALKING"), 8);

    // The rug curls up on the key, which goes into the bar.
    ASSERT_NO_FATAL_FAILURE(ClickOn("BDL_RUGFLAT"));
    EXPECT_EQ(State("BDL_RUGCURLED"), 8);
    EXPECT_EQ(State("BDL_KEY"), 0);
    ASSERT_NO_FATAL_FAILURE(ClickOn("BDL_KEY"));
    EXPECT_EQ(State("BDL_KEY"), 5);
    // The key unlocks the bin; the scoop is usable once the lock's turn ends.
    ASSERT_NO_FATAL_FAILURE(TakeFromBar("BDL_KEY"));
    ASSERT_NO_FATAL_FAILURE(ClickOn("BDL_BINLOCK"));
    // The padlock is drawn as it drops off the bin.
    game_->RunFor(450);
    EXPECT_TRUE(Walk(*game_, *screen_).Drawing("BDL_ANI_UNLOCK_BIN"));
    game_->SavePicture("adventure_BDL2_padlock_drops");
    EXPECT_EQ(State("BDL_KEY"), 10);
    EXPECT_EQ(screen_->bar_->HeldItem(), -1);
    EXPECT_NE(State("BDL_SEEDSCOOP"), 0);
    ASSERT_TRUE(game_->RunUntil([&] { return State("BDL_SEEDSCOOP") == 0; }, 5000));
    game_->RunFor(600);
    EXPECT_EQ(State("BDL_LIDOPEN"), 8);
    EXPECT_EQ(State("BDL_BINLOCK"), 9);
    ASSERT_NO_FATAL_FAILURE(ClickOn("BDL_SEEDSCOOP"));
    EXPECT_EQ(State("BDL_SCOOPOFSEEDS"), 5);
    // The seed poured into the feeder; the birds leave their nests.
    const std::vector<uint32_t> unfed = Drawn("BDL_SWIFTFEEDER08");
    ASSERT_NO_FATAL_FAILURE(TakeFromBar("BDL_SCOOPOFSEEDS"));
    EXPECT_TRUE(layer.TestObjectClick(Id("BDL_BIRDFEADER"), Id("BDL_SCOOPOFSEEDS"), 0, 0));
    EXPECT_EQ(State("BDL_SCOOPOFSEEDS"), 5);
    ASSERT_NO_FATAL_FAILURE(ClickOn("BDL_BIRDFEADER"));
    EXPECT_EQ(State("BDL_SCOOPOFSEEDS"), 10);
    // The seed pours for 1.4 s; a second later the swifts come down.
    ASSERT_TRUE(game_->RunUntil([&] { return State("BDL_SWIFTNEST01") == 9; }, 4000));
    game_->RunFor(600);
    EXPECT_EQ(State("BDL_NEST18ADV"), 9);
    EXPECT_EQ(State("BDL_SWIFTFEEDER08"), 8);
    // The faded-in bird stays drawn once its fade has ended.
    const std::vector<uint32_t> fed = Drawn("BDL_SWIFTFEEDER08");
    int changed = 0;
    for (size_t i = 0; i < fed.size(); ++i) changed += fed[i] != unfed[i];
    EXPECT_GT(changed, static_cast<int>(fed.size()) / 10) << "the bird at the feeder is not drawn";
    EXPECT_EQ(CurrentActivityIndex, 0);
    game_->SavePicture("cave_BDL2_swifts_fed");
    ASSERT_TRUE(game_->RunUntil([&] { return CurrentActivityIndex == 1; }, 3000));
    game_->RunFor(1000);
    game_->SavePicture("cave_BDL2_gathering");
  }
 protected:
  GameDriver* game_ = nullptr;
  CGameZandricScreen* screen_ = nullptr;
};

// The dark cave's visit as the story plays it: the hermit's greeting, and
// the bright idea poured into the dark.
inline void LightTheDarkCave(Walk& walk) {
  CaveHands hands(walk.game(), walk.Screen());
  ASSERT_NO_FATAL_FAILURE(hands.ClickThroughConversation());
  walk.game().RunFor(500);
  ASSERT_NO_FATAL_FAILURE(hands.DragPotion(kBrightIdea, kInTheDark));
}
// The lit cave's second visit: the swifts fed, up to its gathering.
inline void FeedTheSwifts(Walk& walk) {
  CaveHands hands(walk.game(), walk.Screen());
  ASSERT_NO_FATAL_FAILURE(hands.FeedTheSwifts());
}

}  // namespace game_test::caves
