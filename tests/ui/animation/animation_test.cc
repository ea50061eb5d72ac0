// Tile animations on a settable game time: the tile order of each mode over
// a few cycles with their reports, delays and loops, movement with every
// limit action and edge waits, the move-popup, mirroring and the show flags.
#include "ui/animation/animation.h"

#include <string>
#include <vector>

#include "tests/ui/animation/animation_world.h"

namespace animation_test {
namespace {

constexpr int kSheet = 910;  // six 10 x 8 tiles in one row
constexpr int kStart = kNotifyCycleStarted;
constexpr int kEnd = kNotifyCycleEnded;

struct AnimationTest : ::testing::Test {
  AnimationTest() { world.SolidImage(kSheet, 6 * 10 + 5 * 2, 8, 0xFFFFFFFF); }
  CSMAnimation* Sheet(int tiles = 6, float x = 0, float y = 0) {
    auto* animation = world.Attach(new CSMAnimation);
    animation->SetTileSheet(kSheet, tiles, -1, x, y);
    return animation;
  }
  // The tile after each update from `from`, every `step` ms, `count` times;
  // the cycle reports are appended to `reports` as "6" and "5".
  std::vector<int> Run(CSMAnimation& animation, int from, int step, int count,
                       std::string* reports = nullptr) {
    std::vector<int> tiles;
    for (int i = 0; i < count; ++i) {
      world.Tick(animation, from + i * step);
      tiles.push_back(animation.current_tile_);
      for (const Report& r : world.layer->Take()) {
        if (reports != nullptr) *reports += std::to_string(r.event);
      }
    }
    return tiles;
  }
  ProcessorWorld world;
};

TEST_F(AnimationTest, TheModesTileOrders) {
  struct Case {
    const char* name;
    int mode;
    bool forward;
    int loops;
    int mid_delay;
    std::vector<int> tiles;  // every 100 ms from the first update
    std::string reports;
  };
  const Case cases[] = {
      {"forward",
       kAnimationSimple,
       true,
       kAnimationEndless,
       0,
       {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1},
       "65"
       "65"},
      // Backward from tile 5 round to it.
      {"backward",
       kAnimationSimple,
       false,
       kAnimationEndless,
       0,
       {5, 4, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0, 5},
       "65"
       "65"},
      // To the last tile, 200 ms there, back to tile 0; turning takes a step.
      {"reverse",
       kAnimationReverse,
       true,
       kAnimationEndless,
       200,
       {0, 1, 2, 3, 4, 5, 5, 5, 5, 4, 3, 2, 1, 0, 0, 1},
       "5"
       "65"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.layer->Take();
    CSMAnimation* animation = Sheet();
    if (c.mode == kAnimationSimple) {
      animation->SetUpSimple(100, c.forward ? 0 : 5, c.loops, 0, true, c.forward);
    } else {
      animation->SetUpReverse(100, 0, c.loops, 0, true, c.mid_delay);
    }
    EXPECT_EQ(world.layer->Take(), (std::vector<Report>{{-1, kStart, 0, 0}}));  // the set-up starts a cycle
    std::string reports;
    EXPECT_EQ(Run(*animation, 1000, 100, static_cast<int>(c.tiles.size()), &reports), c.tiles);
    EXPECT_EQ(reports, c.reports);
  }
}

TEST_F(AnimationTest, ALateUpdateTakesWholeStepsAndDropsTheRest) {
  CSMAnimation* animation = Sheet();
  animation->SetUpSimple(100, 0, kAnimationEndless, 0, true, true);
  world.Tick(*animation, 1000);
  world.Tick(*animation, 1250);
  EXPECT_EQ(animation->current_tile_, 2);
  world.Tick(*animation, 1349);  // the 50 ms were dropped
  EXPECT_EQ(animation->current_tile_, 2);
  world.Tick(*animation, 1350);
  EXPECT_EQ(animation->current_tile_, 3);
}

TEST_F(AnimationTest, LoopsDelaysRepeatAndTheTileItEndsOn) {
  struct Case {
    const char* name;
    int loops;
    bool repeat;
    bool end_on_last;
    std::vector<int> tiles;  // every 100 ms
    bool playing;
  };
  const Case cases[] = {
      {"once, ends on the last tile", 1, false, true, {0, 1, 2, 3, 4, 5, 5, 5}, false},
      {"once, ends on tile 0", 1, false, false, {0, 1, 2, 3, 4, 5, 0, 0}, false},
      // Twice, then the delay of 250 ms on the last tile, then again from tile 0.
      {"twice with a delay", 2, true, true, {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 0, 1, 2}, true},
      // Once every delay: the next cycle starts at tile 0 again.
      {"once with a delay",
       1,
       true,
       true,
       {0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 0},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSMAnimation* animation = Sheet();
    animation->end_on_last_frame_ = c.end_on_last;
    animation->SetUpSimple(100, 0, c.loops, c.repeat ? 250 : 0, c.repeat, true);
    animation->delay_left_ = 0;  // the first group starts at once
    EXPECT_EQ(Run(*animation, 1000, 100, static_cast<int>(c.tiles.size())), c.tiles);
    EXPECT_EQ(animation->IsPlaying(), c.playing);
  }
}

TEST_F(AnimationTest, OscillationTurnsInsideTheStripAndEndsACyclePassingTheCentreForward) {
  struct Case {
    int centre, left, right;
  };
  // The second case's offsets reach past both ends of the strip.
  for (const Case& c : {Case{3, 2, 1}, Case{2, 10, 10}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.centre);
    CSMAnimation* animation = Sheet();
    animation->SetUpOscillate(100, kAnimationEndless, 0, true, c.centre, c.left, c.right, 0);
    world.layer->Take();
    int previous = animation->current_tile_;
    int ends = 0, forward_passes = 0;
    for (int i = 0; i < 400; ++i) {
      world.Tick(*animation, 1000 + i * 100);
      const int tile = animation->current_tile_;
      ASSERT_GE(tile, c.centre == 0 ? -1 : 0);
      ASSERT_LE(tile, 5);
      ASSERT_LE(std::abs(tile - previous), 1);
      if (tile == c.centre && previous == c.centre - 1) ++forward_passes;
      for (const Report& r : world.layer->Take()) ends += r.event == kEnd;
      previous = tile;
    }
    EXPECT_GT(ends, 10);
    EXPECT_EQ(ends, forward_passes);
  }
}

TEST_F(AnimationTest, EdgesWrapReverseMirrorStopOrHold) {
  struct Case {
    const char* name;
    int action;
    float x_after;  // two steps from 85 to the right in 0..100
    int direction;
    int mirror;
    bool playing;
    float step;
  };
  const Case cases[] = {
      {"wrap", kLimitWrap, 0, kMoveIncreasing, 0, true, 10},  // at min in the same step
      {"reverse", kLimitReverse, 100, kMoveDecreasing, 0, true, 10},
      {"reverse and mirror", kLimitReverse | kLimitFlip, 100, kMoveDecreasing, 1, true, 10},
      {"stop", kLimitStop, 100, kMoveIncreasing, 0, false, 10},
      {"hold", kLimitHold, 100, kMoveIncreasing, 0, true, 0},
  };
  const RECT area{0, 0, 100, 50};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSMAnimation* animation = Sheet(6, 85, 20);
    animation->move_rect_ = &area;
    animation->x_step_ = 10;
    animation->x_limit_action_ = c.action;
    animation->SetUpSimple(100, 0, kAnimationEndless, 0, true, true);
    world.Tick(*animation, 1000);
    world.Tick(*animation, 1200);
    EXPECT_FLOAT_EQ(animation->x_, c.x_after);
    EXPECT_EQ(animation->x_direction_, c.direction);
    EXPECT_EQ(animation->mirror_, c.mirror);
    EXPECT_EQ(animation->IsPlaying(), c.playing);
    EXPECT_FLOAT_EQ(animation->x_step_, c.step);
  }
}

TEST_F(AnimationTest, AnEdgeWaitRestsTheMoveAndTheTiles) {
  const RECT area{0, 0, 100, 50};
  CSMAnimation* animation = Sheet(6, 80, 0);
  animation->move_rect_ = &area;
  animation->x_step_ = 10;
  animation->x_limit_action_ = kLimitReverse | kLimitFlip;
  animation->SetLimitDelays(200, 0, 0, 0, false);  // an end of 0 takes the start: 200 to 200
  animation->SetUpSimple(100, 0, kAnimationEndless, 0, true, true);
  struct Step {
    int now;
    float x;
    int tile;
  };
  // The edge is hit at 1300: no tile steps until the wait is over at 1500,
  // when the tiles go on and the move starts again with the next step.
  const Step steps[] = {{1000, 80, 0},  {1100, 90, 1},  {1200, 100, 2}, {1300, 100, 2},
                        {1400, 100, 2}, {1500, 100, 3}, {1600, 90, 4},  {1700, 80, 5}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.now);
    world.Tick(*animation, step.now);
    EXPECT_FLOAT_EQ(animation->x_, step.x);
    EXPECT_EQ(animation->current_tile_, step.tile);
  }
  EXPECT_EQ(animation->mirror_, 1);
}

TEST_F(AnimationTest, AMovePopupComesOutPlaysItsTilesGoesBackAndReappearsElsewhere) {
  const RECT area{0, 30, 100, 30};  // no room across: it comes back on the same line
  CSMAnimation* animation = Sheet(4, 80, 30);
  animation->move_rect_ = &area;
  animation->x_step_ = 10;
  animation->x_limit_action_ = kLimitReverse;
  animation->SetUpSimple(50, 0, 1, 0, true, true);
  animation->move_popup_ = animation->popup_phase_ = true;
  animation->kept_tile_period_ = 50;
  animation->step_period_ = animation->move_period_ = 100;
  world.Tick(*animation, 0);
  world.Tick(*animation, 300);  // three moves: the edge at the third
  EXPECT_TRUE(animation->popup_playing_tiles_);
  EXPECT_EQ(animation->step_period_, 50);
  EXPECT_EQ(Run(*animation, 350, 50, 4), (std::vector<int>{1, 2, 3, 3}));  // its tiles, then it goes back
  EXPECT_FALSE(animation->popup_playing_tiles_);
  EXPECT_EQ(animation->step_period_, 100);
  world.Tick(*animation, 650);
  EXPECT_FLOAT_EQ(animation->x_, 90.0f);
  world.Tick(*animation, 1650);  // at the left edge: a new place and the phase again
  EXPECT_FLOAT_EQ(animation->x_, 0.0f);
  EXPECT_FLOAT_EQ(animation->y_, 30.0f);
  EXPECT_TRUE(animation->popup_phase_);
  world.Tick(*animation, 1650 + 1100);  // out again at the right edge: the tiles from the start
  EXPECT_TRUE(animation->popup_playing_tiles_);
  EXPECT_EQ(Run(*animation, 2800, 50, 2), (std::vector<int>{0, 1}));
}

TEST_F(AnimationTest, DrawsItsTileMirroredAsTheShowFlagsAllow) {
  CSMAnimation* animation = Sheet(6, 40, 20);
  animation->SetUpSimple(100, 2, kAnimationEndless, 0, true, true);
  world.DrawProcessors();
  std::vector<Quad> quads = QuadsOf(world.device);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].corners[0].x + 0.5f, 40.0f);  // the tile's left edge on the left
  EXPECT_FLOAT_EQ(quads[0].corners[0].y + 0.5f, 20.0f);
  const float u_left = quads[0].corners[0].u, u_right = quads[0].corners[2].u;
  EXPECT_FLOAT_EQ(u_right - u_left, 10.0f / 128.0f);  // tile 2 of the 70-pixel sheet's texture
  EXPECT_FLOAT_EQ(u_left, 24.0f / 128.0f);

  animation->mirror_ = 1;
  world.DrawProcessors();
  quads = QuadsOf(world.device);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].corners[0].x + 0.5f, 50.0f);  // the left edge lands on the right
  EXPECT_FLOAT_EQ(quads[0].corners[2].x + 0.5f, 40.0f);

  struct Case {
    bool stopped, finished, just_started;
    bool drawn;
  };
  const Case cases[] = {{false, false, false, false},
                        {true, false, true, true},
                        {false, true, true, false},
                        {false, true, false, true}};
  for (const Case& c : cases) {
    animation->Stop();
    animation->show_when_stopped_ = c.stopped;
    animation->show_when_finished_ = c.finished;
    animation->just_started_ = c.just_started;
    world.DrawProcessors();
    EXPECT_EQ(QuadsOf(world.device).size(), c.drawn ? 1u : 0u) << c.stopped << c.finished << c.just_started;
  }
  animation->Start();
  animation->delay_left_ = 500;
  animation->show_while_delayed_ = false;
  world.DrawProcessors();
  EXPECT_TRUE(QuadsOf(world.device).empty());
}

TEST_F(AnimationTest, BadSheetsAndPeriodsDoNotDivideByZero) {
  CSMAnimation* animation = Sheet(0);
  EXPECT_EQ(animation->tile_count_, 1);
  EXPECT_EQ(animation->columns_, 1);
  animation->SetUpSimple(0, kAnimationRandom, kAnimationEndless, 0, true, true);
  EXPECT_EQ(animation->current_tile_, 0);  // one tile: the random start is tile 0
  EXPECT_FALSE(world.Tick(*animation, 1000));
  EXPECT_FALSE(world.Tick(*animation, 5000));  // a period of 0 takes no steps
  world.DrawProcessors();
  EXPECT_EQ(QuadsOf(world.device).size(), 1u);
}

TEST_F(AnimationTest, PauseAndSuspensionShiftTheStepClock) {
  CSMAnimation* animation = Sheet();
  animation->SetUpSimple(100, 0, kAnimationEndless, 0, true, true);
  world.Tick(*animation, 1000);
  world.Tick(*animation, 1150);
  EXPECT_EQ(animation->current_tile_, 1);
  animation->Pause(true);
  world.Tick(*animation, 1500);
  EXPECT_EQ(animation->current_tile_, 1);
  world.manager->GameTime = 2000;
  animation->Pause(false);  // 850 ms stood: the last step moves to 2000
  world.Tick(*animation, 2099);
  EXPECT_EQ(animation->current_tile_, 1);
  world.Tick(*animation, 2100);
  EXPECT_EQ(animation->current_tile_, 2);
  world.layer->ResetFrameProcessors();  // a rewind stops it at tile 0
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(animation->current_tile_, 0);
}

}  // namespace
}  // namespace animation_test
