// Animation effects on a settable game time: key frames and their reports,
// easing, the start delay, starting part way, pausing, pivots, sprite
// sheets, flicker, copies of templates, texts and numbers.
#include "ui/animation/animation_effect.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/box_glyph_rasterizer.h"
#include "runtime/core/matrix.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "tests/ui/animation/animation_world.h"
#include "ui/animation/countdown.h"

namespace animation_test {
namespace {

AnimationKeyFrame Frame(int x, int y, int alpha, int duration) {
  AnimationKeyFrame frame;
  frame.x = x;
  frame.y = y;
  frame.alpha = alpha;
  frame.duration = duration;
  return frame;
}

// Where the effect puts the point (x, y) of its drawn thing.
CSMVector2 Placed(const CSMAnimationEffect& effect, float x = 0, float y = 0) {
  return effect.transform_.Map(x, y);
}

constexpr int kStarted = kNotifyStarted;
constexpr int kKey = kNotifyKeyFrame;

TEST(AnimationEffect, KeyFramesMoveFadeAndReportEachFrameReached) {
  ProcessorWorld world;
  AnimationKeyFrame frames[4] = {Frame(0, 0, 0, 100), Frame(100, 50, 255, 200), Frame(100, 50, 255, 0),
                                 Frame(0, 0, 0, 100)};
  frames[3].ease_x = 1;  // accelerates from rest
  auto* effect = world.Attach(new CSMAnimationEffect);
  effect->id_ = 77;
  effect->SetKeyFrames(frames, 4, false, false);
  effect->Start();
  struct Step {
    int now;
    float x, y;
    int alpha;
    std::vector<Report> reports;
  };
  const Step steps[] = {
      {1000, 0, 0, 0, {{77, kStarted, 0, 0}}},  // the first update starts the clock
      {1099, 0, 0, 0, {}},                      // key frame 0 holds for 100 ms
      {1100, 0, 0, 0, {{77, kKey, 0, 0}}},
      {1200, 50, 25, 128, {}},
      // Key frame 2 lasts 0 ms: both are reached in one update.
      {1300, 100, 50, 255, {{77, kKey, 1, 0}, {77, kKey, 2, 0}}},
      {1350, 75, 25, 127, {}},              // x eases, y does not
      {1400, 0, 0, 0, {{77, kKey, 3, 1}}},  // the last one
      {1500, 0, 0, 0, {}},                  // it stays there
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.now);
    world.Tick(*effect, step.now);
    EXPECT_FLOAT_EQ(Placed(*effect).x, step.x);
    EXPECT_FLOAT_EQ(Placed(*effect).y, step.y);
    EXPECT_EQ(effect->alpha_, step.alpha);
    EXPECT_EQ(world.layer->Take(), step.reports);
  }
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_FALSE(effect->finished_);

  // Removed when done, the next update finishes it and its layer deletes it.
  effect->remove_when_done_ = true;
  world.manager->GameTime = 1600;
  world.layer->Start(0);
  world.layer->Update(1600);
  EXPECT_TRUE(world.layer->frame_processors_.empty());
}

// Durations divided by a speed factor: a factor near nothing (damaged data)
// makes a key frame last as long as an int can say, never a negative time.
TEST(AnimationEffect, ASpeedFactorNearNothingHoldsTheKeyFrame) {
  ProcessorWorld world;
  AnimationKeyFrame frames[2] = {Frame(0, 0, 255, 100), Frame(100, 0, 255, 100)};
  for (const float factor : {2.0f, 1e-30f}) {
    SCOPED_TRACE(factor);
    auto* effect = world.Attach(new CSMAnimationEffect);
    effect->SetKeyFrames(frames, 2, false, false);
    effect->use_speed_factor_ = true;
    effect->speed_factor_ = factor;
    world.Tick(*effect, 1000);
    effect->Start();
    world.Tick(*effect, 1000);
    world.Tick(*effect, 1075);
    EXPECT_EQ(effect->CurrentKeyFrame(), factor > 1.0f ? 1 : 0) << "50 ms at twice the speed";
    world.Tick(*effect, 100000);
    EXPECT_EQ(effect->CurrentKeyFrame(), factor > 1.0f ? 2 : 0);
  }
}

// Where a follower of the effect was told to go.
struct Follower : CSMEffectFollower {
  explicit Follower(std::vector<POINT>* places) : places(places) {}
  void Follow(int x, int y) override { places->push_back({x, y}); }
  std::vector<POINT>* places;
};

TEST(AnimationEffect, ThePositionOutputAndAFollowerGoWhereTheEffectIs) {
  ProcessorWorld world;
  AnimationKeyFrame frames[2] = {Frame(0, 0, 255, 0), Frame(100, -40, 255, 100)};
  auto* effect = world.Attach(new CSMAnimationEffect);
  effect->base_x_ = 300;
  effect->base_y_ = 200;
  int output[2] = {0, 0};
  effect->position_output_ = output;
  effect->position_output_base_x_ = 5;
  effect->position_output_base_y_ = 6;
  std::vector<POINT> places;
  effect->SetFollower(std::make_unique<Follower>(&places));
  effect->SetKeyFrames(frames, 2, false, false);
  effect->Start();
  world.Tick(*effect, 1000);
  world.Tick(*effect, 1050);
  EXPECT_EQ(output[0], 5 + 300 + 50);
  EXPECT_EQ(output[1], 6 + 200 - 20);
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(places.back(), (POINT{350, 180}));
  CSMAnimationEffect copy(*effect);  // a copy follows nothing
  EXPECT_EQ(copy.follower_, nullptr);
}

TEST(AnimationEffect, EasesAreQuadraticAndOnlyTheirSignCounts) {
  struct Case {
    int ease;
    float at_half;
  };
  for (const Case& c : {Case{1, 25.0f}, Case{7, 25.0f}, Case{-1, 75.0f}, Case{-3, 75.0f}, Case{0, 50.0f}}) {
    SCOPED_TRACE(c.ease);
    EXPECT_FLOAT_EQ(c.ease == 0 ? LerpFloat(0, 100, 50, 100) : EaseFloat(0, 100, 50, 100, c.ease), c.at_half);
  }
  EXPECT_FLOAT_EQ(EaseFloat(3, 3, 10, 0, 1), 3.0f);  // equal ends need no division
  EXPECT_FLOAT_EQ(LerpFloat(-2, -2, 10, 0), -2.0f);
}

TEST(AnimationEffect, LoopsRestartWithTheTransitionToKeyFrameOne) {
  ProcessorWorld world;
  AnimationKeyFrame frames[2] = {Frame(0, 0, 255, 500), Frame(100, 0, 255, 100)};
  auto* effect = world.Attach(new CSMAnimationEffect);
  effect->SetKeyFrames(frames, 2, false, false);
  effect->loop_ = true;
  effect->Start();
  const std::pair<int, float> steps[] = {{0, 0},    {499, 0},   {550, 50}, {600, 100},
                                         {650, 50}, {700, 100}, {720, 20}};
  for (const auto& [now, x] : steps) {
    SCOPED_TRACE(now);
    world.Tick(*effect, now);
    EXPECT_FLOAT_EQ(Placed(*effect).x, x);
  }
  // Every pass ends with a report of the last key frame.
  std::vector<Report> lasts;
  for (const Report& r : world.layer->Take()) {
    if (r.event == kKey && r.value2 == 1) lasts.push_back(r);
  }
  EXPECT_EQ(lasts.size(), 2u);
}

TEST(AnimationEffect, AStartDelayHoldsKeyFrameZeroAndReportsTheStartOnce) {
  ProcessorWorld world;
  AnimationKeyFrame frames[2] = {Frame(0, 0, 255, 100), Frame(50, 0, 255, 100)};
  frames[0].visible = 0;
  auto* effect = world.Attach(new CSMAnimationEffect);
  effect->SetKeyFrames(frames, 2, false, false);
  effect->start_delay_ = 300;
  effect->Start();
  EXPECT_FALSE(effect->visible_);  // key frame 0's visibility while waiting
  world.Tick(*effect, 1000);
  world.Tick(*effect, 1299);
  EXPECT_TRUE(world.layer->Take().empty());
  world.Tick(*effect, 1300);
  EXPECT_EQ(world.layer->Take(), (std::vector<Report>{{-1, kStarted, 0, 0}}));
  world.Tick(*effect, 1450);
  EXPECT_FLOAT_EQ(Placed(*effect).x, 25.0f);
  EXPECT_TRUE(effect->visible_);
  for (const Report& r : world.layer->Take()) EXPECT_NE(r.event, kStarted);
}

TEST(AnimationEffect, StartAtSkipsTheDelayAndWholeKeyFrames) {
  struct Case {
    int delay;
    int elapsed;
    bool pending;
    int index;
    float x_at_first_update;
  };
  const Case cases[] = {
      {100, 150, false, 0, 0},   // 50 ms into key frame 0's hold
      {100, 250, false, 1, 25},  // 150 ms: the hold passed, 50 ms into the move
      {100, 60, true, 0, 0},     // 40 ms of the delay are left
      {0, 1000, false, 2, 100},  // past the end: the last key frame, whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    ProcessorWorld world;
    AnimationKeyFrame frames[2] = {Frame(0, 0, 255, 100), Frame(100, 0, 255, 200)};
    auto* effect = world.Attach(new CSMAnimationEffect);
    effect->SetKeyFrames(frames, 2, false, false);
    effect->start_delay_ = c.delay;
    world.manager->GameTime = 5000;
    effect->StartAt(c.elapsed);
    EXPECT_EQ(effect->start_delay_pending_, c.pending);
    EXPECT_EQ(effect->CurrentKeyFrame(), c.index);
    world.Tick(*effect, 5000);
    EXPECT_FLOAT_EQ(Placed(*effect).x, c.x_at_first_update);
  }
}

TEST(AnimationEffect, APauseShowsTheTransitionsStartAndResumesWhereItWas) {
  ProcessorWorld world;
  AnimationKeyFrame frames[2] = {Frame(0, 0, 255, 0), Frame(100, 0, 255, 100)};
  auto* effect = world.Attach(new CSMAnimationEffect);
  effect->SetKeyFrames(frames, 2, false, false);
  effect->Start();
  world.Tick(*effect, 0);
  world.Tick(*effect, 50);
  EXPECT_FLOAT_EQ(Placed(*effect).x, 50.0f);
  effect->Pause(true);
  EXPECT_FLOAT_EQ(Placed(*effect).x, 0.0f);
  world.Tick(*effect, 80);
  EXPECT_FLOAT_EQ(Placed(*effect).x, 0.0f);
  world.manager->GameTime = 90;
  RedrawNeeded = 0;
  effect->Pause(false);
  EXPECT_EQ(RedrawNeeded, 1);
  world.Tick(*effect, 100);
  EXPECT_FLOAT_EQ(Placed(*effect).x, 60.0f);

  // The layer's disabling suspends it in the same way.
  world.layer->SetEnabled(false);
  world.Tick(*effect, 130);
  EXPECT_FLOAT_EQ(Placed(*effect).x, 60.0f);
  world.manager->GameTime = 200;
  world.layer->SetEnabled(true);
  world.Tick(*effect, 210);
  EXPECT_FLOAT_EQ(Placed(*effect).x, 70.0f);
}

TEST(AnimationEffect, PivotsOfEveryAnchor) {
  CSMAnimationEffect effect;
  effect.width_ = 41;
  effect.height_ = 21;
  effect.custom_anchor_x_ = 7;
  effect.custom_anchor_y_ = -3;
  const POINT expected[] = {{20, 10}, {0, 10}, {41, 10}, {20, 0}, {20, 21}, {0, 0},
                            {41, 0},  {0, 21}, {41, 21}, {7, -3}, {0, 0}};
  for (int anchor = 0; anchor <= 10; ++anchor) {
    SCOPED_TRACE(anchor);
    effect.anchor_ = anchor;
    EXPECT_EQ(effect.GetPivot(), expected[anchor]);
  }
}

TEST(AnimationEffect, ScalingTurnsAboutTheAnchorAndAlignLockPutsTheAnchorOnThePosition) {
  ProcessorWorld world;
  world.SolidImage(900, 40, 20, 0xFFFFFFFF);
  AnimationKeyFrame frame = Frame(100, 50, 255, 0);
  frame.scale_x = frame.scale_y = 2.0f;
  struct Case {
    bool locked;
    float centre_x, centre_y;  // where the image's centre lands
    float corner_x, corner_y;  // where its top-left corner lands
  };
  for (const Case& c : {Case{false, 120, 60, 80, 40}, Case{true, 100, 50, 60, 30}}) {
    SCOPED_TRACE(c.locked);
    auto* effect = world.Attach(new CSMAnimationEffect);
    effect->SetImageId(900);
    EXPECT_EQ(effect->width_, 40);
    effect->anchor_ = ALIGN_CENTER;
    effect->align_locked_ = c.locked;
    effect->SetKeyFrames(&frame, 1, true, false);
    EXPECT_FLOAT_EQ(Placed(*effect, 20, 10).x, c.centre_x);
    EXPECT_FLOAT_EQ(Placed(*effect, 20, 10).y, c.centre_y);
    EXPECT_FLOAT_EQ(Placed(*effect).x, c.corner_x);
    EXPECT_FLOAT_EQ(Placed(*effect).y, c.corner_y);
  }
  // Rotation follows the layer files' degrees: 90 turns clockwise on screen.
  frame.scale_x = frame.scale_y = 1.0f;
  frame.rotation = 90.0f;
  auto* turned = world.Attach(new CSMAnimationEffect);
  turned->SetImageId(900);
  turned->anchor_ = ALIGN_LEFT_TOP;
  turned->SetKeyFrames(&frame, 1, true, false);
  EXPECT_NEAR(Placed(*turned, 10, 0).x, 100.0f, 1e-4);
  EXPECT_NEAR(Placed(*turned, 10, 0).y, 60.0f, 1e-4);
}

TEST(AnimationEffect, DrawsAtItsBasePositionWithItsAlphaAndClip) {
  ProcessorWorld world;
  world.SolidImage(900, 40, 20, 0xFFFFFFFF);
  AnimationKeyFrame frame = Frame(10, 20, 128, 0);
  auto* effect = world.Attach(new CSMAnimationEffect);
  effect->SetImageId(900);
  effect->SetKeyFrames(&frame, 1, true, false);
  effect->base_x_ = 300;
  effect->base_y_ = 200;
  world.DrawProcessors();
  std::vector<Quad> quads = QuadsOf(world.device);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].left() + 0.5f, 310.0f);
  EXPECT_FLOAT_EQ(quads[0].top() + 0.5f, 220.0f);
  EXPECT_EQ(quads[0].alpha, 128);

  // A clip that leaves nothing of it, then hidden, invisible and transparent.
  const RECT away{0, 0, 5, 5};
  effect->SetClipRect(&away);
  world.DrawProcessors();
  EXPECT_TRUE(QuadsOf(world.device).empty());
  effect->SetClipRect(nullptr);
  for (int what = 0; what < 3; ++what) {
    AnimationKeyFrame changed = frame;
    if (what == 1) changed.visible = 0;
    if (what == 2) changed.alpha = 0;
    effect->SetKeyFrames(&changed, 1, true, false);
    effect->hidden_ = what == 0;
    world.DrawProcessors();
    EXPECT_TRUE(QuadsOf(world.device).empty()) << what;
  }
}

TEST(AnimationEffect, SpriteSheetsCutCellsWithGapsAndStepByTheImageRate) {
  ProcessorWorld world;
  world.SolidImage(901, 4 * 10 + 3 * 2, 10, 0xFFFFFFFF);  // four cells in one row
  world.SolidImage(902, 2 * 10 + 2, 3 * 10 + 2 * 2, 0xFFFFFFFF);
  auto* effect = world.Attach(new CSMAnimationEffect);
  ASSERT_TRUE(effect->SetSpriteSheet(901, 4, 0));
  EXPECT_EQ(effect->sheet_columns_, 4);
  EXPECT_EQ(effect->sheet_rows_, 1);
  EXPECT_EQ(effect->width_, 10);
  ASSERT_TRUE(effect->SetSpriteSheet(902, 5, 2));
  EXPECT_EQ(effect->sheet_rows_, 3);
  EXPECT_EQ(effect->height_, 10);
  EXPECT_FALSE(effect->SetSpriteSheet(901, 0, 0));  // refused: nothing changes
  EXPECT_EQ(effect->image_id_, 902);

  ASSERT_TRUE(effect->SetSpriteSheet(901, 4, 0));
  AnimationKeyFrame frames[2] = {Frame(0, 0, 255, 0), Frame(0, 0, 255, 1000)};
  frames[1].image_rate = 100;
  effect->SetKeyFrames(frames, 2, false, false);
  effect->Start();
  world.Tick(*effect, 0);
  const std::pair<int, int> steps[] = {{1, 0}, {100, 0}, {101, 1}, {250, 2}, {350, 3}, {450, 0}};
  for (const auto& [now, cell] : steps) {
    SCOPED_TRACE(now);
    world.Tick(*effect, now);
    EXPECT_EQ(effect->CurrentCell(), cell);
    EXPECT_EQ(effect->source_rect_, (RECT{cell * 12, 0, cell * 12 + 10, 10}));
  }

  // A negative rate runs the cells backwards, and they stay on the sheet
  // however long it runs.
  frames[1].image_rate = -1;
  frames[1].duration = 100000;
  effect->SetKeyFrames(frames, 2, false, false);
  world.Tick(*effect, 1000);
  effect->Start();
  world.Tick(*effect, 1000);
  const std::pair<int, int> backwards[] = {{1002, 3}, {1003, 2}, {6000, 1}, {6001, 0}, {6002, 3}};
  for (const auto& [now, cell] : backwards) {
    SCOPED_TRACE(now);
    world.Tick(*effect, now);
    EXPECT_EQ(effect->CurrentCell(), cell);
    EXPECT_EQ(effect->source_rect_, (RECT{cell * 12, 0, cell * 12 + 10, 10}));
  }
}

TEST(AnimationEffect, FlickersDrawTheirSharedKeyFramesAnewAfterEveryPass) {
  CSMAnimationEffectFlicker::ResetSharedKeyFrames();
  ProcessorWorld world;
  auto* first = world.Attach(new CSMAnimationEffectFlicker);
  auto* second = world.Attach(new CSMAnimationEffectFlicker);
  first->SetUp(10, 20, 200, 250, 50, 80);
  second->SetUp(10, 20, 200, 250, 50, 80);
  EXPECT_EQ(first->key_frames_, second->key_frames_);
  EXPECT_FALSE(first->visible_);  // invisible until its first pass ends
  first->Start();
  second->Start();
  const AnimationKeyFrame* table = CSMAnimationEffectFlicker::SharedKeyFrames();
  int passes = 0;
  for (int now = 0; now <= 5000; now += 10) {
    world.Tick(*first, now);
    if (passes > 0) {  // from the first drawn pass on, the alpha keeps to the ranges
      EXPECT_GE(first->alpha_, 10);
      EXPECT_LT(first->alpha_, 250);
    }
    for (const Report& r : world.layer->Take()) {
      if (r.event != kKey || r.value2 != 1) continue;
      ++passes;
      EXPECT_EQ(table[0].visible, 1);
      EXPECT_EQ(table[0].alpha, table[1].alpha);
      EXPECT_GE(table[1].alpha, 10);
      EXPECT_LT(table[1].alpha, 20);
      EXPECT_GE(table[2].alpha, 200);
      EXPECT_LT(table[2].alpha, 250);
      EXPECT_GE(table[1].duration, 50);
      EXPECT_LT(table[1].duration, 80);
      EXPECT_EQ(table[1].duration, table[2].duration);
    }
  }
  EXPECT_GT(passes, 25);
  // The second one, never updated, plays what the first one drew.
  EXPECT_EQ(second->key_frames_[2].alpha, table[2].alpha);
  CSMAnimationEffectFlicker::ResetSharedKeyFrames();
}

TEST(AnimationEffect, CopiesOfTemplatesKeepTheirOwnClipAndLeaveOwnedFramesBehind) {
  ProcessorWorld world;
  AnimationKeyFrame shared[2] = {Frame(0, 0, 255, 0), Frame(40, 0, 255, 100)};
  CSMAnimationEffect base;
  base.SetKeyFrames(shared, 2, false, false);
  const RECT clip{1, 2, 3, 4};
  base.SetClipRect(&clip);
  base.base_x_ = 9;
  CSMAnimationEffect copy(base);
  EXPECT_EQ(copy.key_frames_, shared);
  EXPECT_EQ(copy.base_x_, 9);
  ASSERT_NE(copy.clip_rect_, nullptr);
  EXPECT_NE(copy.clip_rect_.get(), base.clip_rect_.get());
  EXPECT_EQ(*copy.clip_rect_, clip);

  CSMAnimationEffect owner;
  owner.SetKeyFrames(new AnimationKeyFrame[2]{shared[0], shared[1]}, 2, false, true);
  owner.SetImage(world.manager->Renderer->CreateImage(4, 4), nullptr, true);
  CSMAnimationEffect orphan(owner);
  EXPECT_EQ(orphan.key_frames_, nullptr);
  EXPECT_EQ(orphan.key_frame_count_, 0);
  EXPECT_EQ(orphan.image_, nullptr);
  orphan.Start();  // without frames it does nothing
  EXPECT_FALSE(orphan.ApplyFrame(0, 0, false));
}

// Texts and numbers are drawn from an image made once per text; its edges
// are not darkened a second time when it is drawn.
class EffectTextTest : public ::testing::Test {
 protected:
  EffectTextTest() : world_(false) {
    // An 'I' of one opaque column and one half-covered column.
    platform::GlyphImage glyph = platform::BoxGlyphRasterizer::Box(2, 10, 0, 10, 3);
    for (int y = 0; y < 10; ++y)
      glyph.coverage[static_cast<size_t>(y) * glyph.pitch + 1] = platform::kGlyphCoverageLevels / 2;
    world_.platform.glyphs.SetGlyph('I', glyph);
    EXPECT_TRUE(world_.manager->Renderer->CreateFont("Box", 12, 0, false, false, false, 0xFFFFFF, 0, 950));
    font_ = world_.manager->Renderer->GetFont(950);
  }
  CSMAnimationEffect* TextEffect(const char* text) {
    auto* effect = world_.Attach(new CSMAnimationEffect);
    effect->source_kind_ = kEffectSourceText;
    effect->font_ = font_;
    effect->height_ = font_->line_height();
    effect->SetText(text);
    effect->SetKeyFrames(&frame_, 1, true, false);
    return effect;
  }
  const uint8_t* Pixel(int x, int y) {
    return SoftwareBackBuffer.pixels + y * SoftwareBackBuffer.pitch + x * 4;
  }

  ProcessorWorld world_;
  CSMImageText* font_ = nullptr;
  AnimationKeyFrame frame_ = Frame(100, 100, 255, 0);
};

TEST_F(EffectTextTest, ATextImageIsPremultipliedOnceAndMadeOnlyWhenTheTextChanges) {
  CSMAnimationEffect* effect = TextEffect("I");
  EXPECT_TRUE(effect->align_locked_);  // rendered texts place their anchor point
  world_.DrawFrame();
  ASSERT_NE(effect->text_image_, nullptr);
  EXPECT_TRUE(effect->text_image_->premultiplied_pixels_);
  CSMImage* made = effect->text_image_;
  // Find the text's columns on the black picture: the full one is white, the
  // half-covered one half white (a second premultiplication made it a quarter).
  int full = -1;
  for (int x = 90; x < 120 && full < 0; ++x) {
    if (Pixel(x, 98)[1] == 255) full = x;
  }
  ASSERT_GE(full, 0);
  EXPECT_NEAR(Pixel(full + 1, 98)[1], 128, 2);
  world_.DrawFrame();
  EXPECT_EQ(effect->text_image_, made);  // kept while the text stays
  effect->SetText("II");
  EXPECT_EQ(effect->text_image_, nullptr);
}

TEST_F(EffectTextTest, NumbersAndCountdownsShowTheirTexts) {
  CSMAnimationEffect* number = TextEffect("");
  number->source_kind_ = kEffectSourceNumber;
  CSMString grouped;
  grouped.FormatGrouped(1234567);
  EXPECT_STREQ(grouped, "1,234,567");

  auto* countdown = new CSMCountdown;
  number->SetCountdown(countdown);
  world_.manager->GameTime = 1000;
  countdown->Start(65500);
  world_.DrawFrame();
  EXPECT_STREQ(number->text_, "1:05");
  EXPECT_GT(number->width_, 0);
  world_.Tick(*number, 1000 + 6000);
  world_.DrawFrame();
  EXPECT_STREQ(number->text_, "0:59");
  countdown->Stop();
  world_.manager->GameTime = 90000;
  EXPECT_EQ(countdown->Remaining(), 59500);  // a stop keeps the time left
  world_.layer->ResetFrameProcessors();      // a rewind stops the effect
  EXPECT_FALSE(number->IsPlaying());
}

TEST(Countdown, RemainingTimeStandsWhilePausedSuspendedOrRunOut) {
  ProcessorWorld world;
  auto* countdown = world.Attach(new CSMCountdown);
  world.manager->GameTime = 100;
  countdown->Start(1000);
  EXPECT_EQ(countdown->kind_, kProcessorCountdown);
  world.Tick(*countdown, 400);
  EXPECT_EQ(countdown->Remaining(), 700);
  countdown->Pause(true);
  world.manager->GameTime = 900;
  EXPECT_EQ(countdown->Remaining(), 700);
  countdown->Pause(false);
  countdown->Suspend(true);
  world.manager->GameTime = 1500;
  EXPECT_EQ(countdown->Remaining(), 700);
  countdown->Suspend(false);
  world.Tick(*countdown, 2000);
  EXPECT_EQ(countdown->Remaining(), 200);
  world.Tick(*countdown, 2300);
  EXPECT_EQ(countdown->Remaining(), 0);
  world.manager->GameTime = 2100;  // run out: it stays at 0
  EXPECT_EQ(countdown->Remaining(), 0);
}

}  // namespace
}  // namespace animation_test
