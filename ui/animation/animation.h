// CSMAnimation: a frame processor that plays a sprite sheet, tiles of equal
// size with 2-pixel gaps, one after another at a fixed period: forward or
// backward, forward and back, or back and forth around a centre tile. It
// counts its passes (cycles), waits a fixed or random delay between groups
// of them and reports the start (event 5) and end (event 6) of each cycle.
// It can move across a rectangle while it plays, wrapping, reversing (with
// a mirror image), stopping or holding at the edges, resting a while at
// each; a move-popup alternates moving with playing its tiles, for
// creatures that pop out at random places.
#pragma once

#include "platform/rect.h"
#include "ui/animation/frame_processor.h"

class CSMLayerItemAnimation;

enum AnimationMode : int {
  kAnimationCustom = 0,     // the tile step is OnStep's
  kAnimationSimple = 1,     // one direction, wrapping around
  kAnimationReverse = 2,    // to the last tile, a mid delay, back to tile 0
  kAnimationOscillate = 3,  // back and forth around the centre tile
};

// Directions of movement; 20 and 21 were drawn at random.
enum MoveDirection : int {
  kMoveIncreasing = 0,
  kMoveDecreasing = 1,
  kMoveRandomIncreasing = 20,
  kMoveRandomDecreasing = 21,
};

// What happens at an edge of the move rectangle; the flip bit mirrors the
// image each time the direction reverses.
enum LimitAction : int {
  kLimitWrap = 0,
  kLimitReverse = 1,
  kLimitFlip = 2,
  kLimitStop = 4,
  kLimitHold = 8,
};

// Values of the random settings (delay, loops, start tile).
constexpr int kAnimationRandom = -1;
constexpr int kAnimationEndless = -2;

class CSMAnimation : public CSMFrameProcessor {
 public:
  CSMAnimation();

  void Pause(bool paused) override;
  bool Update(int now) override;
  uint32_t RestMs(int now) const override;
  void Draw() override;
  void Suspend(bool suspended) override;
  void Rewind() override { Stop(); }

  // The tile step of mode 0; nothing in this class.
  virtual bool OnStep();
  // After the tile was drawn.
  virtual void OnDrawn();

  // ---- Set-up -------------------------------------------------------------

  // A tile count below 1 counts as 1; columns of 0 or less put every tile
  // in one row.
  void SetTileSheet(int image_id, int tile_count, int columns, float x, float y);
  void SetLoopsAndDelay(int loops, int delay, bool repeat);
  void SetUpSimple(int period, int start_tile, int loops, int delay, bool repeat, bool forward);
  void SetUpReverse(int period, int start_tile, int loops, int delay, bool repeat, int mid_delay);
  void SetUpOscillate(int period, int loops, int delay, bool repeat, int centre_tile, int left_start_offset,
                      int right_start_offset, int change_delay);
  void SetLimitDelays(int x_wait_start, int x_wait_end, int y_wait_start, int y_wait_end, bool together);
  // As a layer file's animation item says; its clip and move rectangles
  // are used in place.
  void SetUpFromItem(const CSMLayerItemAnimation& item);

  void Start();
  void Stop();

  bool IsPlaying() const { return playing_; }

  // ---- Fields, in the order the engine keeps them --------------------------

  int step_period_ = 0;  // ms per step: the tile period, or a moving popup's move period
  int current_tile_ = 0;
  int delay_left_ = 0;  // above 0 while waiting before the next cycle
  int mid_delay_ = 0;
  int delay_setting_ = 0;
  int loops_setting_ = 0;
  int start_tile_ = 0;
  int start_tile_setting_ = 0;
  bool popup_playing_tiles_ = false;
  bool move_popup_ = false;
  bool popup_phase_ = false;  // the next edge starts the tiles
  int move_period_ = 0;
  int kept_tile_period_ = 0;
  const RECT* clip_ = nullptr;  // null: the layer's clip
  float x_ = 0.0f;              // the tile's top-left corner in the layer
  float y_ = 0.0f;
  const RECT* move_rect_ = nullptr;
  int x_direction_ = kMoveIncreasing;
  int y_direction_ = kMoveIncreasing;
  float x_step_ = 0.0f;  // pixels per step; 0: no movement on that axis
  float y_step_ = 0.0f;
  int x_limit_action_ = kLimitWrap;
  int y_limit_action_ = kLimitWrap;
  int mirror_ = 0;  // 1 horizontal, 2 vertical
  int turning_tile_ = -1;
  int loops_left_ = 0;
  int centre_tile_ = 0;
  int left_start_offset_ = 0;
  int right_start_offset_ = 0;
  bool forward_ = false;
  bool end_on_last_frame_ = true;
  bool playing_ = false;
  bool disabled_ = true;  // neither updated nor drawn until set up or started
  int last_step_time_ = 0;
  int pause_start_ = 0;
  bool pause_clock_running_ = false;
  int image_id_ = -1;
  int mode_ = kAnimationCustom;
  bool paused_ = false;
  bool suspended_ = false;
  bool show_when_stopped_ = false;
  bool show_when_finished_ = false;
  bool show_while_delayed_ = true;
  int random_delay_start_ = 250;
  int random_delay_end_ = 1250;
  int random_loops_start_ = 1;
  int random_loops_end_ = 3;
  int tile_width_ = 0;
  int tile_height_ = 0;
  int tile_count_ = 1;
  int columns_ = 1;
  int rows_ = 1;
  int alpha_ = 255;
  bool stop_after_cycle_ = false;  // the next cycle end or delay end stops it
  int oscillate_change_delay_ = 0;
  int x_wait_start_time_ = 0;
  int x_wait_left_ = 0;
  int x_wait_range_start_ = 0;
  int x_wait_range_end_ = 0;
  int y_wait_start_time_ = 0;
  int y_wait_left_ = 0;
  int y_wait_range_start_ = 0;
  int y_wait_range_end_ = 0;
  bool edge_waits_together_ = false;
  bool repeat_ = false;

 private:
  struct Axis {
    int bit;
    int action;
    int& direction;
    float& position;
    float step;
    int min;
    int max;
    int& wait_left;
    int& wait_start_time;
    int wait_range_start;
    int wait_range_end;
  };
  Axis XAxis();
  Axis YAxis();

  void CommonStart();
  // The start tile setting, the start tile it gives, and the tile there.
  void SetStartTile(int setting);
  bool TileStep();
  bool EndCycle();
  bool StepSimple();
  bool StepReverse();
  bool StepOscillate();
  int DrawRandomDelay() const;
  int DrawRandomLoops() const;
  int DrawStartTile() const;
  void RandomizeDirections();
  bool MoveStep(int now);
  bool MoveAxis(Axis axis);
  void PopupStep(bool edge_hit);

  // A forward or backward cycle ended on its last tile: the next step
  // begins the next cycle at the start tile instead of ending one at once.
  bool resume_at_start_ = false;
};
