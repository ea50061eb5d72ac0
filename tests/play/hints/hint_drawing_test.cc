// The two drawing aids of hints: the pieces of the speech frame behind a
// line of text, and the blinking highlight's pulses.
#include <gtest/gtest.h>

#include <vector>

#include "play/hints/blink_highlight.h"
#include "play/hints/hint_text_effect.h"
#include "play/play_fixture.h"
#include "ui/animation/animation_effect.h"

namespace {

TEST(SpeechFrameTest, PiecesCoverTheLineFromTenPixelsBeforeIt) {
  using Pieces = std::vector<SpeechFramePiece>;
  struct Case {
    int width;
    Pieces pieces;
  };
  const Case cases[] = {
      // Up to 40 pixels: the two ends alone.
      {0, {{0, 30, -10}, {220, 250, 20}}},
      {40, {{0, 30, -10}, {220, 250, 20}}},
      // Beyond: middle pieces over all but 40 pixels, the last cut.
      {41, {{0, 30, -10}, {30, 31, 20}, {220, 250, 21}}},
      {230, {{0, 30, -10}, {30, 220, 20}, {220, 250, 210}}},
      {231, {{0, 30, -10}, {30, 220, 20}, {30, 31, 210}, {220, 250, 211}}},
      {500, {{0, 30, -10}, {30, 220, 20}, {30, 220, 210}, {30, 110, 400}, {220, 250, 480}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const Pieces pieces = SpeechFramePieces(c.width);
    EXPECT_TRUE(pieces == c.pieces);
    // The frame ends 10 pixels after the text, whatever its width beyond 40.
    if (c.width > 40) {
      EXPECT_EQ(pieces.back().x + 30, c.width + 10);
    }
  }
}

class BlinkTest : public play_test::PlayTest {
 protected:
  BlinkTest() {
    layer_ = AddTop(new CSMLayer);
    // A 20 x 10 picture to blink around.
    const std::vector<uint8_t> spot = play_test::BoxTga(20, 10, 0xFFFFFFFF);
    spot_ = renderer_.LoadImageFromMemory(Id("TEST_SPOT"), spot.data(), spot.size(), 3, -1) != nullptr;
  }
  CSMLayer* layer_ = nullptr;
  bool spot_ = false;
};

TEST_F(BlinkTest, ThreePulsesOfOneSecondThenItEnds) {
  ASSERT_TRUE(spot_);
  BlinkHighlight blink(layer_);
  blink.StartWithImage(Id("TEST_SPOT"), 3, 100, 50);
  ASSERT_TRUE(blink.IsRunning());
  CSMAnimationEffect* effect = blink.current_effect();
  ASSERT_EQ(effect->key_frame_count_, 8);
  // The halo is 10 pixels wider on every side.
  EXPECT_EQ(effect->base_x_, 90);
  EXPECT_EQ(effect->base_y_, 40);
  EXPECT_EQ(effect->width_, 40);
  EXPECT_EQ(effect->height_, 30);
  std::vector<int> alphas;
  for (int k = 0; k < 8; ++k) alphas.push_back(effect->key_frames_[k].alpha);
  EXPECT_EQ(alphas, (std::vector<int>{0, 255, 0, 255, 0, 255, 0, 0}));
  EXPECT_EQ(effect->key_frames_[0].visible, 0);
  EXPECT_EQ(effect->key_frames_[7].visible, 0);

  // The effect starts with the layer's next update.
  RunFor(520);
  EXPECT_GE(effect->alpha_, 245) << "at its brightest after half a second";
  RunFor(2450);
  EXPECT_TRUE(blink.IsRunning());
  RunFor(80);
  EXPECT_FALSE(blink.IsRunning()) << "the layer deleted it after three seconds";
  EXPECT_TRUE(layer_->frame_processors_.empty());
}

TEST_F(BlinkTest, ANegativeCountPulsesUntilReplacedOrStopped) {
  ASSERT_TRUE(spot_);
  BlinkHighlight blink(layer_);
  blink.StartWithImage(Id("TEST_SPOT"), -1, 0, 0);
  EXPECT_EQ(blink.current_effect()->key_frame_count_, 4);
  RunFor(10000);
  ASSERT_TRUE(blink.IsRunning());
  // Another blink replaces it.
  blink.StartWithImage(Id("TEST_SPOT"), -1, 200, 200);
  EXPECT_EQ(blink.current_effect()->base_x_, 190);
  RunFor(16);
  EXPECT_EQ(layer_->frame_processors_.size(), 1u);
  blink.Stop();
  EXPECT_FALSE(blink.IsRunning());
  RunFor(16);
  EXPECT_TRUE(layer_->frame_processors_.empty());
}

TEST_F(BlinkTest, ARecordOutlivesItsLayersEffects) {
  ASSERT_TRUE(spot_);
  BlinkHighlight blink(layer_);
  blink.StartWithImage(Id("TEST_SPOT"), -1, 0, 0);
  // The layer drops its processors: the record no longer points at one.
  layer_->ResetFrameProcessors();
  RunFor(16);
  EXPECT_FALSE(blink.IsRunning());
  // Without a picture there is nothing to blink.
  blink.StartWithImage(Id("NO_SUCH_PICTURE"), 2, 0, 0);
  EXPECT_FALSE(blink.IsRunning());
}

}  // namespace
