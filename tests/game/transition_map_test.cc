// The transition map on the data set: an ingredient won flies across the
// change of screens onto its line of the map's list; two fly one after the
// other; and its state machine ignores what comes in the wrong state.
#include <gtest/gtest.h>

#include "frontend/transition_map/transition_map.h"
#include "gamedata/resource_name_table.h"
#include "map_game.h"
#include "play/screen_messages.h"
#include "ui/animation/animation_effect.h"
#include "ui/particles/particle_engine.h"

namespace {

using game_test::MapGame;
using Layer = CTransitionGameMapLayer;
constexpr int32_t kBMB = 3;

// Ingredient indexes into the data set. They serve both for crediting the player and as offsets
// from the first ingredient picture's id.
constexpr int32_t kDandelions = 18;
constexpr int32_t kSunflowerSeeds = 55;
constexpr int32_t kHoiPolloi = 3;

// Null when no overlay is up or when it is some other screen, because the cast then fails. The
// tests wait for this null as the sign that the flight is over.
CTransitionGameMapScreen* Overlay(MapGame& game) {
  return dynamic_cast<CTransitionGameMapScreen*>(AsScreen(game->Manager().OverlayScreen()));
}

// The scene's end: the overlay over whatever screen is up.
CTransitionGameMapScreen* WinIngredients(MapGame& game, int32_t first, int32_t second) {
  // The test never deletes the overlay it makes here. The returned pointer is for looking only,
  // and must not be followed once the overlay has gone.
  auto* overlay = new CTransitionGameMapScreen(first, second);
  game->Manager().SetOverlayScreen(overlay);
  return overlay;
}

// Left edge plus half the width, in whole pixels, so an odd width rounds down.
int PictureCentreX(const CSMAnimationEffect* picture) {
  return picture->base_x_ + picture->width_ / 2;
}

TEST(TransitionMap, AnIngredientFliesOntoItsLine) {
  MapGame game;
  ASSERT_TRUE(game.Start(kLabSceneIndex, 5));
  game.SetProgress({{3, 1}}, kHoiPolloi);
  // The credit goes to whichever potion is in progress, so SetProgress has to come first.
  CurrentUser.Progress.AddIngredientToInProgressPotion(kDandelions);
  CTransitionGameMapScreen* overlay = WinIngredients(game, kDandelions, kNoIngredient);
  Layer* layer = overlay->layer_;
  ASSERT_NE(layer->pictures_[0], nullptr);
  // A single picture sits in the middle of the 1024 pixel wide screen: 1024 / 2 = 512.
  EXPECT_EQ(PictureCentreX(layer->pictures_[0]), 512);
  // The ingredient pictures have consecutive ids in index order, so index 18 is the first id plus
  // 18.
  EXPECT_EQ(layer->pictures_[0]->image_id_, rid::IMG_INGREDIENT_PRESENT_ANGELICA + kDandelions);
  EXPECT_EQ(layer->names_[0]->text_, "Dandelions");
  game->RunFor(700);
  game->SavePicture("transition_shown");
  // The map cross-fades in below, and then the flight begins.
  CMapScreen* map = game->WaitForScreen<CMapScreen>(5000);
  ASSERT_NE(map, nullptr) << game->DescribeScreens();
  // The map holds the new ingredient as pending, so that its line is not struck before the picture
  // lands on it.
  EXPECT_EQ(map->pending_ingredients_[0], kDandelions);
  ASSERT_TRUE(game->RunUntil([&] { return layer->state_ == Layer::kFlying; }, 5000));
  const POINT target = map->map_layer_->GetIngredientScrollPosition(kDandelions);
  // The target has to equal the position the map itself gives for the line, which shows that the
  // point came across from one screen to the other unchanged.
  EXPECT_EQ(layer->targets_[0].x, target.x);
  EXPECT_EQ(layer->targets_[0].y, target.y);
  game->RunFor(600);
  game->SavePicture("transition_flying");
  // It arrives: the overlay goes and the map strikes the line.
  ASSERT_TRUE(game->RunUntil([&] { return Overlay(game) == nullptr; }, 5000));
  // The overlay can go before the map has finished with the arrival, so this needs a wait of its
  // own.
  EXPECT_TRUE(game->RunUntil([&] { return !map->map_layer_->arrivals_pending_; }, 3000));
  EXPECT_TRUE(map->map_layer_->IsIngredientCollected(kDandelions));
  game->SavePicture("transition_arrived");
}

TEST(TransitionMap, TwoIngredientsSideBySideFlyTwoSecondsApart) {
  MapGame game;
  ASSERT_TRUE(game.Start(kBMB, 1));
  game.SetProgress({{3, 1}}, kHoiPolloi);
  for (int32_t ingredient : {kDandelions, kSunflowerSeeds}) CurrentUser.Progress.AddIngredientToInProgressPotion(ingredient);
  CTransitionGameMapScreen* overlay = WinIngredients(game, kDandelions, kSunflowerSeeds);
  Layer* layer = overlay->layer_;
  ASSERT_NE(layer->pictures_[1], nullptr);
  EXPECT_NE(layer->pictures_[1], layer->pictures_[0]) << "the second slot has copies of its own";
  // Two pictures stand at the thirds of the screen: 1024 / 3 is about 341 and 2048 / 3 about 683.
  EXPECT_EQ(PictureCentreX(layer->pictures_[0]), 341);
  EXPECT_EQ(PictureCentreX(layer->pictures_[1]), 683);
  // An engine starting to run marks the start of its picture's flight, so the time between the two
  // starts is the delay between the flights.
  ASSERT_TRUE(game->RunUntil([&] { return layer->engines_[0]->running_; }, 8000));
  const uint32_t first = game->Now();
  ASSERT_TRUE(game->RunUntil([&] { return layer->engines_[1]->running_; }, 4000));
  const int gap = static_cast<int>(game->Now() - first);
  EXPECT_GE(gap, 2000);
  // Time is only looked at between steps of the game, so the second start may be seen a little
  // late, but never before the full 2000 ms.
  EXPECT_LE(gap, 2100);
  // The overlay stays until both have arrived.
  EXPECT_TRUE(layer->arrived_[0]);
  EXPECT_EQ(Overlay(game), overlay);
  ASSERT_TRUE(game->RunUntil([&] { return Overlay(game) == nullptr; }, 5000));
  CMapLayer* map = game.Layer();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(game->RunUntil([&] { return !map->arrivals_pending_; }, 3000));
}

// What each message does in each state: the state after it, and whether
// the overlay is still up.
TEST(TransitionMap, MessagesInTheWrongStateAreIgnored) {
  enum Message { kNameRevealed, kEngineDone, kNameTimer, kScrollPositions, kAbort };
  struct Case {
    // The state forced on the layer before the message is sent.
    int state;
    Message message;
    int after;
    // Judged straight after the message, before another frame runs.
    bool overlay_stays;
  };
  // Only one ingredient is flying in these rows, so one finished engine is enough to end the
  // flight. In the row that starts in kDone the overlay stays, because the state was set by hand
  // and nothing had taken the overlay down; a repeated ending would show up as its removal.
  const Case cases[] = {
      {Layer::kShown, kNameRevealed, Layer::kNameShown, true},
      {Layer::kNameShown, kNameRevealed, Layer::kNameShown, true},
      {Layer::kMapOpening, kNameRevealed, Layer::kMapOpening, true},
      {Layer::kShown, kEngineDone, Layer::kShown, true},
      {Layer::kMapOpening, kEngineDone, Layer::kMapOpening, true},
      {Layer::kFlying, kEngineDone, Layer::kDone, false},
      {Layer::kShown, kNameTimer, Layer::kShown, true},
      {Layer::kNameShown, kNameTimer, Layer::kMapOpening, true},
      {Layer::kShown, kScrollPositions, Layer::kShown, true},
      {Layer::kFlying, kScrollPositions, Layer::kFlying, true},
      {Layer::kMapOpening, kScrollPositions, Layer::kFlying, true},
      {Layer::kDone, kEngineDone, Layer::kDone, true},
      // Abort, at any time, once.
      {Layer::kShown, kAbort, Layer::kDone, false},
      {Layer::kNameShown, kAbort, Layer::kDone, false},
      {Layer::kMapOpening, kAbort, Layer::kDone, false},
      {Layer::kFlying, kAbort, Layer::kDone, false},
  };
  MapGame game;
  ASSERT_TRUE(game.Start(kBMB, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << ", message " << c.message);
    CTransitionGameMapScreen* overlay = WinIngredients(game, kDandelions, kNoIngredient);
    Layer* layer = overlay->layer_;
    // Written directly, so each row tests one message in one state without playing the steps that
    // normally lead there.
    layer->state_ = c.state;
    switch (c.message) {
      case kNameRevealed:
        layer->OnNotify(rid::ANI_ACQUIRED_INGREDIENT_NAME_REVEAL, kNotifyKeyFrame, 1, 1, 0);
        break;
      case kEngineDone:
        layer->OnNotify(rid::PE_INGREDIENT_TO_LAB, kNotifyParticlesFinished, 0, 0, 0);
        break;
      case kNameTimer:
        // The timer carries the same id as the name's animation; only the entry point, OnTimer or
        // OnNotify, tells the two apart.
        layer->OnTimer(rid::ANI_ACQUIRED_INGREDIENT_NAME_REVEAL, 0, 0);
        break;
      case kScrollPositions:
        // This message and the abort go in through the screen, while the others are given to the
        // layer directly. The point travels as one number: 660 in the high half and 400 in the low
        // half, 0x02940190.
        overlay->OnNotify(msg::kTransitionScrollPositions, kNotifyMessage, 0, PackPoint({400, 660}), 0);
        break;
      case kAbort:
        overlay->OnNotify(msg::kTransitionAbort, kNotifyMessage, 0, 0, 0);
        break;
    }
    EXPECT_EQ(layer->state_, c.after);
    // Compares pointers, so a different overlay in its place would count as gone too.
    EXPECT_EQ(Overlay(game) == overlay, c.overlay_stays);
    if (c.message == kAbort) {
      EXPECT_TRUE(layer->aborted_);
      // Nothing moves it any more.
      layer->OnNotify(rid::ANI_ACQUIRED_INGREDIENT_NAME_REVEAL, kNotifyKeyFrame, 1, 1, 0);
      layer->OnTimer(rid::ANI_ACQUIRED_INGREDIENT_NAME_REVEAL, 0, 0);
      // No frame has run since the first abort, and these calls rely on the overlay and its layer
      // still existing.
      overlay->OnNotify(msg::kTransitionAbort, kNotifyMessage, 0, 0, 0);
      EXPECT_EQ(layer->state_, Layer::kDone);
    }
    // Lets the game run on before the next row puts up a new overlay in the same game.
    game->Frames(2);
  }
}

TEST(TransitionMap, PointsTravelPacked) {
  // The negative points check the sign. An x of -5 is 0xFFFB in 16 bits: it must come back as -5,
  // not 65531, and must not spill into the half that holds y.
  for (POINT point : {POINT{0, 0}, POINT{512, 700}, POINT{1023, 767}, POINT{-5, 40}, POINT{40, -5}}) {
    const POINT back = UnpackPoint(PackPoint(point));
    EXPECT_EQ(back.x, point.x);
    EXPECT_EQ(back.y, point.y);
  }
  // Fixes the layout, which a round trip alone would not: x in the low 16 bits, y in the high 16.
  EXPECT_EQ(PackPoint({0x12, 0x34}), 0x340012);
}

}  // namespace
