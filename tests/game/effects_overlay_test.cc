// The effects overlay and the flash on the data set: an overlay effect plays
// above the screens and over a change of the whole stack, and goes when it
// has finished (at once when the data has no such effect); a flash over the
// main menu rises, holds and falls, never stronger than its colour's alpha.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "front_door.h"
#include "frontend/overlay/effects_overlay_screen.h"
#include "frontend/overlay/flash_layer.h"
#include "gamedata/app/front_end_screens.h"
#include "runtime/resources/resource_manager.h"
#include "ui/particles/particle_engine.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::OpenOver;
using game_test::Settle;

CSMParticleEngine* EngineOf(CEffectsOverlayScreen* overlay) {
  return FindParticleEngine(*overlay->layer_, CSMResourceManager::GetResourceId(overlay->item_name_));
}

// The brightness of a pixel (0..765).
int Brightness(uint32_t argb) {
  return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

TEST(EffectsOverlay, PlaysOverAChangeOfScreensAndGoesWhenItHasFinished) {
  for (const char* effect : {"PE_BRIGHTIDEA", "PE_ROSE_COLORED_GLASSES"}) {
    SCOPED_TRACE(effect);
    FrontDoorGame game;
    ASSERT_TRUE(game.Start());
    auto* overlay = new CEffectsOverlayScreen(effect, 512, 384);
    game->Manager().SetOverlayScreen(overlay);
    CSMParticleEngine* engine = EngineOf(overlay);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->running_);
    EXPECT_EQ(engine->x_, 512);
    game->RunFor(500);
    EXPECT_GT(engine->ParticleCount(), 10);
    game->SavePicture(std::string("effects_overlay_") + effect);
    // The whole stack changes under it; it goes on.
    CSMScreen* menu = game->TopScreen();
    game->Manager().ChangeScreen(MakeMainMenu());
    ASSERT_TRUE(game->RunUntil([&] { return game->Manager().TransitionState() == kTransitionAtBlack; }));
    EXPECT_EQ(game->Manager().OverlayScreen(), overlay);
    ASSERT_TRUE(game->RunUntil([&] { return game->TopScreen() != menu; }));
    EXPECT_EQ(game->Manager().OverlayScreen(), overlay);
    EXPECT_TRUE(engine->running_);
    ASSERT_TRUE(game->RunUntil([&] { return game->Manager().OverlayScreen() == nullptr; }, 6000))
        << "the overlay did not go";
    EXPECT_TRUE(Settle(*game));
  }
}

TEST(EffectsOverlay, AnEffectTheDataLacksClosesTheOverlayAtOnce) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  testing::internal::CaptureStderr();
  game->Manager().SetOverlayScreen(new CEffectsOverlayScreen("PE_NOT_IN_THE_FILE", 300, 300));
  game->Frame();
  EXPECT_EQ(game->Manager().OverlayScreen(), nullptr);
  game->Manager().SetOverlayScreen(new CEffectsOverlayScreen("PE_NOT_IN_THE_FILE", 300, 300));
  game->Frame();
  EXPECT_EQ(game->Manager().OverlayScreen(), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "zandric: Data\\EffectsOverlay.xml has no item PE_NOT_IN_THE_FILE\n");
}

// A screen with nothing but a flash, over the main menu.
class FlashScreen : public CSMScreen {
 public:
  void CreateLayers() override {
    flash = new CFlashLayer;
    flash->AttachTo(manager_, 0, 0, this, nullptr);
    layers_.push_back(flash);
  }
  CFlashLayer* flash = nullptr;
};

TEST(Flash, RisesHoldsAndFallsNeverStrongerThanItsAlpha) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  auto* screen = OpenOver(*game, new FlashScreen);
  const int unlit = Brightness(game->PixelAt(300, 600));
  CFlashLayer* flash = screen->flash;
  flash->colour_ = 0x80FFFFFF;  // white at half strength
  flash->durations_[kFlashFadingIn] = 200;
  flash->durations_[kFlashHolding] = 1500;
  flash->durations_[kFlashFadingOut] = 200;
  flash->SetPhase(kFlashFadingIn);
  int strongest = 0;
  bool saved = false;
  // (phase, its time, alpha) over the whole flash, one frame at a time.
  while (flash->phase_ != kFlashOff) {
    const int t = flash->GetPhaseTime();
    const int alpha = flash->CurrentAlpha();
    strongest = std::max(strongest, alpha);
    switch (flash->phase_) {
      case kFlashFadingIn:
        EXPECT_NEAR(alpha, 0x80 * std::min(t, 200) / 200, 2) << "fading in at " << t;
        break;
      case kFlashHolding:
        EXPECT_EQ(alpha, 0x80);
        if (!saved && t > 500) {
          game->Frame();
          saved = true;
          game->SavePicture("flash_holding");
          // The menu shows through, lighter.
          EXPECT_GT(Brightness(game->PixelAt(300, 600)), unlit + 150);
        }
        break;
      case kFlashFadingOut:
        EXPECT_NEAR(alpha, std::max(0, 0x80 * (200 - t) / 200), 2) << "fading out at " << t;
        break;
      default:
        break;
    }
    ASSERT_LT(game->Now(), 60000u);
    game->Frame();
  }
  EXPECT_EQ(strongest, 0x80);
  EXPECT_TRUE(saved);
  game->Frame();
  EXPECT_EQ(Brightness(game->PixelAt(300, 600)), unlit) << "the flash leaves nothing behind";
}

}  // namespace
