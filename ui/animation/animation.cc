/*
 * Plays a strip of tiles cut from a sheet image and can move the picture about inside a rectangle
 * while it plays. A SetUp method chooses the mode, loops and delay and ends in CommonStart; Update
 * then turns elapsed time into whole steps, and Draw paints the current tile through the owner. A
 * step first moves the picture in MoveStep and then changes the tile in TileStep, or hands both to
 * PopupStep. EndCycle counts the loops. A positive delay_left_ halts the steps until Update has
 * waited it out. SetTileSheet has to come before the set-up, which draws tiles from its count.
 */
#include "ui/animation/animation.h"

#include <algorithm>

#include "platform/numbers.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/draw_state.h"
#include "runtime/screen/screen_manager.h"
#include "ui/animation/animation_items.h"
#include "ui/layers/layer.h"

namespace {

// start + an offset below `span`; a span of 0 or less gives the start.
int RandomFrom(int start, int span) {
  // The test also keeps the remainder from dividing by zero.
  return span > 0 ? start + platform::Rand() % span : start;
}

}  // namespace

CSMAnimation::CSMAnimation() {
  kind_ = kProcessorAnimation;
}

bool CSMAnimation::OnStep() {
  // The step for modes that TileStep does not know itself. False tells PopupStep that the tiles
  // are done.
  return false;
}

void CSMAnimation::OnDrawn() {}

// ---- Set-up ----------------------------------------------------------------

void CSMAnimation::SetTileSheet(int image_id, int tile_count, int columns, float x, float y) {
  image_id_ = image_id;
  // At least one tile, so that the clamps to tile_count_ - 1 always have a valid range.
  tile_count_ = std::max(tile_count, 1);
  const SheetGrid grid = CutSheet(image_id, tile_count_, columns);
  columns_ = grid.columns;
  rows_ = grid.rows;
  tile_width_ = grid.cell_width;
  tile_height_ = grid.cell_height;
  x_ = x;
  y_ = y;
}

int CSMAnimation::DrawRandomDelay() const {
  // The end is not included: 100 and 200 give 100 to 199.
  return RandomFrom(random_delay_start_, random_delay_end_ - random_delay_start_);
}

int CSMAnimation::DrawRandomLoops() const {
  // Here the end is included, hence the + 1: 2 and 4 give 2, 3 or 4.
  return RandomFrom(random_loops_start_, random_loops_end_ - random_loops_start_ + 1);
}

int CSMAnimation::DrawStartTile() const {
  // Eight tiles give 0 to 6, and a strip of one gives 0.
  return RandomFrom(0, tile_count_ - 1);
}

void CSMAnimation::SetLoopsAndDelay(int loops, int delay, bool repeat) {
  // The settings are kept as given, kAnimationRandom included, so that Start and EndCycle can draw
  // new values from them.
  loops_setting_ = loops;
  delay_setting_ = delay;
  // An endless run has no last loop after which it could repeat.
  if (repeat && loops != kAnimationEndless) repeat_ = true;
  loops_left_ = loops == kAnimationRandom ? DrawRandomLoops() : loops;
  delay_left_ = delay == kAnimationRandom ? DrawRandomDelay() : delay;
}

void CSMAnimation::CommonStart() {
  FrameProcessorWalk walk;  // the report may reach a handler that deletes it
  just_started_ = true;
  playing_ = true;
  disabled_ = false;
  resume_at_start_ = false;
  // With a delay the cycle has not begun yet; Update reports it once the delay is over.
  if (delay_left_ == 0) Notify(kNotifyCycleStarted);
}

void CSMAnimation::SetStartTile(int setting) {
  // Kept beside the drawn tile so that a random start can be drawn again when a cycle ends.
  start_tile_setting_ = setting;
  start_tile_ = setting == kAnimationRandom ? DrawStartTile() : setting;
  current_tile_ = start_tile_;
}

void CSMAnimation::SetUpSimple(int period, int start_tile, int loops, int delay, bool repeat, bool forward) {
  step_period_ = period;
  // Must precede CommonStart, which looks at the delay set here.
  SetLoopsAndDelay(loops, delay, repeat);
  mode_ = kAnimationSimple;
  SetStartTile(start_tile);
  forward_ = forward;
  CommonStart();
}

void CSMAnimation::SetUpReverse(int period, int start_tile, int loops, int delay, bool repeat,
                                int mid_delay) {
  step_period_ = period;
  SetLoopsAndDelay(loops, delay, repeat);
  mode_ = kAnimationReverse;
  mid_delay_ = mid_delay;
  SetStartTile(start_tile);
  forward_ = true;
  CommonStart();
}

void CSMAnimation::SetUpOscillate(int period, int loops, int delay, bool repeat, int centre_tile,
                                  int left_start_offset, int right_start_offset, int change_delay) {
  step_period_ = period;
  SetLoopsAndDelay(loops, delay, repeat);
  mode_ = kAnimationOscillate;
  centre_tile_ = std::clamp(centre_tile, 0, tile_count_ - 1);
  left_start_offset_ = left_start_offset;
  right_start_offset_ = right_start_offset;
  oscillate_change_delay_ = change_delay;
  // No turning tile is chosen until the strip first passes the centre; up to then only the ends of
  // the strip turn it.
  turning_tile_ = -1;
  const int first = DrawStartTile();
  if (first == centre_tile_) {
    // One tile before the centre, so that the first step lands on it and picks a turning tile.
    // This can be -1 when the centre is 0; Draw clamps it.
    current_tile_ = first - 1;
    forward_ = true;
  } else {
    current_tile_ = first;
    // Runs towards the centre from either side.
    forward_ = first < centre_tile_;
  }
  CommonStart();
}

void CSMAnimation::SetLimitDelays(int x_wait_start, int x_wait_end, int y_wait_start, int y_wait_end,
                                  bool together) {
  x_wait_range_start_ = x_wait_start;
  // An end of 0 with a positive start means a fixed wait: 500 and 0 become 500 and 500, which
  // MoveAxis takes as exactly 500.
  x_wait_range_end_ = x_wait_end == 0 && x_wait_start > 0 ? x_wait_start : x_wait_end;
  y_wait_range_start_ = y_wait_start;
  y_wait_range_end_ = y_wait_end == 0 && y_wait_start > 0 ? y_wait_start : y_wait_end;
  edge_waits_together_ = together;
  x_wait_left_ = y_wait_left_ = 0;
}

void CSMAnimation::SetUpFromItem(const CSMLayerItemAnimation& item) {
  SetTileSheet(item.image_id_, item.tile_count_, item.tile_columns_, static_cast<float>(item.x_),
               static_cast<float>(item.y_));
  id_ = item.id_;
  // The random ranges have to be in place before the SetUp call below, which may draw from them.
  random_delay_start_ = item.random_delay_start_;
  random_delay_end_ = item.random_delay_end_;
  random_loops_start_ = item.random_loops_start_;
  random_loops_end_ = item.random_loops_end_;
  // Points into the item, as move_rect_ does below, so the item must outlive the animation's use
  // of it.
  if (IsClipRectGiven(item.clip_)) clip_ = &item.clip_;
  if (item.x_per_frame_ != 0.0f || item.y_per_frame_ != 0.0f) {
    x_step_ = item.x_per_frame_;
    y_step_ = item.y_per_frame_;
    x_limit_action_ = item.x_limit_action_;
    y_limit_action_ = item.y_limit_action_;
    move_rect_ = &item.move_;
    x_direction_ = item.x_direction_ == -1 ? kMoveRandomIncreasing : item.x_direction_;
    y_direction_ = item.y_direction_ == -1 ? kMoveRandomIncreasing : item.y_direction_;
    // Has to follow the steps and directions, because it leaves an axis with a step of 0 alone.
    RandomizeDirections();
    SetLimitDelays(item.x_limit_start_delay_, item.x_limit_end_delay_, item.y_limit_start_delay_,
                   item.y_limit_end_delay_, item.limit_delay_both_);
  }
  switch (item.mode_) {
    case kAnimationReverse:
      SetUpReverse(item.tile_period_, 0, item.loops_, item.delay_, item.repeat_, item.mid_delay_);
      break;
    case kAnimationOscillate:
      SetUpOscillate(item.tile_period_, item.loops_, item.delay_, item.repeat_, item.centre_tile_,
                     item.left_start_offset_, item.right_start_offset_, item.oscillate_change_delay_);
      break;
    default:
      // Only a backward run takes the item's start tile; a forward one begins at 0.
      SetUpSimple(item.tile_period_, item.backward_ ? item.start_tile_ : 0, item.loops_, item.delay_,
                  item.repeat_, !item.backward_);
      break;
  }
  if (item.move_popup_) {
    move_popup_ = true;
    popup_phase_ = true;
    // Taken after the set-up has stored the tile period. The popup first travels at the move
    // period, and PopupStep swaps the two periods between its phases.
    kept_tile_period_ = step_period_;
    step_period_ = move_period_ = item.move_period_;
  }
  show_while_delayed_ = item.show_delayed_;
  show_when_stopped_ = item.show_stopped_;
  show_when_finished_ = item.show_finished_;
  if (item.end_on_last_frame_given_) end_on_last_frame_ = item.end_on_last_frame_;
  // The set-up above has already started the animation, so an item that is not running is halted
  // again here.
  if (!item.running_) {
    if (mode_ != kAnimationOscillate) current_tile_ = 0;
    playing_ = false;
    stop_after_cycle_ = false;
  }
}

void CSMAnimation::Start() {
  FrameProcessorWalk walk;
  playing_ = true;
  disabled_ = false;
  resume_at_start_ = false;
  if (mode_ != kAnimationOscillate) current_tile_ = start_tile_;
  // Begins again with the full loops and delay, drawing random ones anew.
  SetLoopsAndDelay(loops_setting_, delay_setting_, repeat_);
  if (delay_left_ == 0) Notify(kNotifyCycleStarted);
  // Makes the next Update count from its own time, so the time spent stopped brings no steps.
  just_started_ = true;
}

void CSMAnimation::Stop() {
  playing_ = false;
  stop_after_cycle_ = false;
  resume_at_start_ = false;
  // An oscillating strip stays where it is; the other modes go back to the first tile.
  if (mode_ != kAnimationOscillate) current_tile_ = 0;
}

// ---- Cycles ----------------------------------------------------------------

bool CSMAnimation::EndCycle() {
  // Returns true when the next cycle follows at once. False means that the animation has stopped,
  // or that a repeat has set new loops and a delay.
  NotifyValues(kNotifyCycleEnded, 0, 0);
  // A requested stop takes effect here, so the running cycle is shown to its end.
  if (stop_after_cycle_) {
    if (mode_ != kAnimationOscillate) current_tile_ = 0;
    playing_ = false;
    stop_after_cycle_ = false;
    return false;
  }
  if (loops_left_ != kAnimationEndless) {
    const int was = loops_left_--;
    // Compares the value from before the decrement: with 3 loops the ends see 3, 2 and 1, and the
    // third is the last.
    if (was == 1) {
      RandomizeDirections();
      if (!repeat_) {
        playing_ = false;
        return false;
      }
      loops_left_ = loops_setting_ == kAnimationRandom ? DrawRandomLoops() : loops_setting_;
      delay_left_ = delay_setting_ == kAnimationRandom ? DrawRandomDelay() : delay_setting_;
      return false;
    }
  }
  Notify(kNotifyCycleStarted);
  return true;
}

bool CSMAnimation::TileStep() {
  switch (mode_) {
    case kAnimationSimple:
      return StepSimple();
    case kAnimationReverse:
      return StepReverse();
    case kAnimationOscillate:
      return StepOscillate();
    default:
      return OnStep();
  }
}

bool CSMAnimation::StepSimple() {
  const int last = tile_count_ - 1;
  // With >= and <= a tile outside the strip wraps back into it as well.
  int next = forward_ ? (current_tile_ >= last ? 0 : current_tile_ + 1)
                      : (current_tile_ <= 0 ? last : current_tile_ - 1);
  if (resume_at_start_) {
    // The last cycle ended on its last tile; this one begins at the start.
    resume_at_start_ = false;
    next = start_tile_;
  } else if (next == start_tile_ && !EndCycle()) {
    // Reaching the start tile again ends a cycle: four tiles from 0 show 0, 1, 2, 3, and the step
    // back to 0 calls EndCycle. A new random start is drawn only if the animation goes on.
    if (playing_ && start_tile_setting_ == kAnimationRandom) start_tile_ = DrawStartTile();
    if (end_on_last_frame_) {
      // The last tile stays on show. If a repeat follows, the next step goes to the start tile
      // without counting another cycle.
      resume_at_start_ = playing_;
      return false;
    }
  }
  current_tile_ = next;
  return true;
}

bool CSMAnimation::StepReverse() {
  // At either end the step turns instead of moving the tile.
  if (forward_) {
    if (current_tile_ >= tile_count_ - 1) {
      forward_ = false;
      // Only the turn at the last tile waits; the one at tile 0 does not.
      delay_left_ = mid_delay_ == kAnimationRandom ? DrawRandomDelay() : mid_delay_;
    } else {
      ++current_tile_;
    }
  } else if (current_tile_ <= 0) {
    forward_ = true;
  } else {
    --current_tile_;
  }
  // Counts the start tile only on the way up, so each cycle ends once. Four tiles from 0 take
  // eight steps: 1, 2, 3, turn, 2, 1, 0, turn, and the second turn ends the cycle.
  if (forward_ && current_tile_ == start_tile_ && !EndCycle()) {
    if (start_tile_setting_ == kAnimationRandom) start_tile_ = DrawStartTile();
    return false;
  }
  return true;
}

bool CSMAnimation::StepOscillate() {
  current_tile_ += forward_ ? 1 : -1;
  const int last = tile_count_ - 1;
  if (current_tile_ == centre_tile_) {
    // The next turn lies between the offset from the centre, kept inside
    // the strip, and the strip's end.
    if (!forward_) {
      // Passing the centre backwards picks a turning tile from 0 to b. With ten tiles, centre 5
      // and offset 2, b is 3 and the turn comes at 0 to 3.
      const int b = std::clamp(centre_tile_ - left_start_offset_, 0, last);
      turning_tile_ = b - RandomFrom(0, b + 1);
    } else {
      const int b = std::clamp(centre_tile_ + right_start_offset_, 0, last);
      // In the same example an offset of 2 to the right gives b = 7 and a span of 10 - 7 = 3, so
      // the turn comes at 7, 8 or 9.
      turning_tile_ = RandomFrom(b, tile_count_ - b);
      // Only the forward pass through the centre counts as the end of a cycle.
      if (!EndCycle()) return false;
    }
  } else if (current_tile_ == turning_tile_ || (forward_ && current_tile_ >= last) ||
             (!forward_ && current_tile_ <= 0)) {
    // A turn on the turning tile, or at the end of the strip at the latest.
    forward_ = !forward_;
    delay_left_ = oscillate_change_delay_;
  }
  return true;
}

void CSMAnimation::RandomizeDirections() {
  if (x_step_ != 0.0f && (x_direction_ == kMoveRandomIncreasing || x_direction_ == kMoveRandomDecreasing)) {
    // Gives kMoveRandomIncreasing or the value after it, so the two random directions must stay
    // neighbours in this order. Fixed directions are not touched.
    x_direction_ = kMoveRandomIncreasing + platform::Rand() % 2;
  }
  if (y_step_ != 0.0f && (y_direction_ == kMoveRandomIncreasing || y_direction_ == kMoveRandomDecreasing)) {
    y_direction_ = kMoveRandomIncreasing + platform::Rand() % 2;
  }
}

// ---- Movement --------------------------------------------------------------

CSMAnimation::Axis CSMAnimation::XAxis() {
  // Without a rectangle both limits are 0, which would pin a moving axis to 0.
  const RECT area = move_rect_ != nullptr ? *move_rect_ : RECT{};
  // The 1 is the axis's bit in mirror_, where Draw reads 1 as a horizontal and 2 as a vertical
  // flip. MoveAxis takes the Axis by value, so the fields it changes must refer to the members.
  return Axis{1,
              x_limit_action_,
              x_direction_,
              x_,
              x_step_,
              area.left,
              area.right,
              x_wait_left_,
              x_wait_start_time_,
              x_wait_range_start_,
              x_wait_range_end_};
}

CSMAnimation::Axis CSMAnimation::YAxis() {
  const RECT area = move_rect_ != nullptr ? *move_rect_ : RECT{};
  return Axis{2,
              y_limit_action_,
              y_direction_,
              y_,
              y_step_,
              area.top,
              area.bottom,
              y_wait_left_,
              y_wait_start_time_,
              y_wait_range_start_,
              y_wait_range_end_};
}

bool CSMAnimation::MoveAxis(Axis axis) {
  if (axis.direction == kMoveIncreasing || axis.direction == kMoveRandomIncreasing) {
    axis.position += axis.step;
  } else if (axis.direction == kMoveDecreasing || axis.direction == kMoveRandomDecreasing) {
    axis.position -= axis.step;
  }
  // The limits hold for the top left corner, where Draw places the picture; the tile's size is not
  // taken off.
  const float min = static_cast<float>(axis.min);
  const float max = static_cast<float>(axis.max);
  // Landing exactly on a limit is no hit, only passing it is. With max 100 and a step of 30, 90
  // becomes 120, is set back to 100 and counts.
  if (axis.position > max) {
    axis.position = max;
  } else if (axis.position < min) {
    axis.position = min;
  } else {
    return false;
  }
  const bool at_max = axis.position == max;
  if ((axis.action & kLimitReverse) != 0) {
    switch (axis.direction) {
      case kMoveIncreasing:
        axis.direction = kMoveDecreasing;
        break;
      case kMoveDecreasing:
        axis.direction = kMoveIncreasing;
        break;
      case kMoveRandomIncreasing:
        axis.direction = kMoveRandomDecreasing;
        break;
      case kMoveRandomDecreasing:
        axis.direction = kMoveRandomIncreasing;
        break;
      default:
        break;
    }
    // Flipping works only together with reversing. The xor makes a second hit undo the first.
    if ((axis.action & kLimitFlip) != 0) mirror_ ^= axis.bit;
  }
  // Stop, hold and wrap are compared as whole values, while reverse and flip above are tested as
  // bits that can be combined.
  if (axis.action == kLimitStop) {
    Stop();
    return true;
  }
  if (axis.action == kLimitHold) {
    // Stops both axes, whichever of them hit. Unlike Stop it leaves playing_ set.
    x_step_ = y_step_ = 0.0f;
    return true;
  }
  // Moves to the opposite limit. Resting exactly on it is no new hit, so the picture goes on from
  // there.
  if (axis.action == kLimitWrap) axis.position = at_max ? min : max;
  if (axis.wait_range_start != axis.wait_range_end) {
    axis.wait_left = RandomFrom(axis.wait_range_start, axis.wait_range_end - axis.wait_range_start);
  } else {
    axis.wait_left = axis.wait_range_start > 0 ? axis.wait_range_start : 0;
  }
  // MoveStep measures the wait from this moment.
  axis.wait_start_time = GameTimeNow();
  return true;
}

bool CSMAnimation::MoveStep(int now) {
  // A popup stands still while its tiles play.
  if (popup_playing_tiles_) return false;
  // Fixed before the loop, so a wait that x begins in this step holds y back only from the next
  // step on.
  const bool together = edge_waits_together_ && (x_wait_left_ > 0 || y_wait_left_ > 0);
  bool hit = false;
  // The x axis first; the y axis sees what it did.
  for (int bit = 1; bit <= 2; bit <<= 1) {
    const float step = bit == 1 ? x_step_ : y_step_;
    if (step == 0.0f) continue;
    int& wait_left = bit == 1 ? x_wait_left_ : y_wait_left_;
    const int wait_start = bit == 1 ? x_wait_start_time_ : y_wait_start_time_;
    if (wait_left > 0) {
      // The step that ends a wait does not move the axis yet; the next one does.
      if (now - wait_start >= wait_left) wait_left = 0;
    } else if (!together) {
      if (MoveAxis(bit == 1 ? XAxis() : YAxis())) hit = true;
    }
  }
  return hit;
}

void CSMAnimation::PopupStep(bool edge_hit) {
  // The popup has come all the way out: it stays there and plays its tiles at their own period.
  if (edge_hit && popup_phase_) {
    popup_playing_tiles_ = true;
    popup_phase_ = false;
    step_period_ = kept_tile_period_;
  } else if (edge_hit) {
    // Gone back: wait, then come out somewhere else along the edge.
    delay_left_ = delay_setting_ == kAnimationRandom ? DrawRandomDelay() : delay_setting_;
    const RECT area = move_rect_ != nullptr ? *move_rect_ : RECT{};
    // A popup that slides along x gets a new y, and the other way round, so it keeps to its edge
    // but changes its place on it.
    if (x_step_ != 0.0f) {
      y_ = static_cast<float>(RandomFrom(area.top, area.bottom - area.top));
    } else {
      x_ = static_cast<float>(RandomFrom(area.left, area.right - area.left));
    }
    popup_phase_ = true;
  } else if (popup_playing_tiles_ && !TileStep()) {
    // The tiles are done, so the way back begins at the move period. The tile period is put aside
    // again for the next time.
    popup_playing_tiles_ = false;
    kept_tile_period_ = step_period_;
    step_period_ = move_period_;
    // Drops a delay that EndCycle may have set, so the popup goes back at once and waits only when
    // it is there.
    delay_left_ = 0;
  }
}

// ---- The frame -------------------------------------------------------------

uint32_t CSMAnimation::RestMs(int) const {
  // The same conditions as at the top of Update, and the two must stay alike: 0 asks for updates,
  // while UINT32_MAX says that none is needed in this state.
  return disabled_ || !playing_ || paused_ || suspended_ ? UINT32_MAX : 0;
}

bool CSMAnimation::Update(int now) {
  if (disabled_ || !playing_ || paused_ || suspended_) return false;
  if (just_started_) {
    // Time that passed between the set-up and the first update is not counted as steps.
    last_step_time_ = now;
    just_started_ = false;
  }
  if (delay_left_ > 0) {
    if (now - last_step_time_ < delay_left_) return false;
    delay_left_ = 0;
    last_step_time_ = now;
    // A stop requested earlier takes effect when the delay runs out, before another cycle is
    // reported.
    if (stop_after_cycle_) {
      Stop();
      return true;
    }
    Notify(kNotifyCycleStarted);
    return false;
  }
  // A period of 0 or less has no steps to count.
  if (step_period_ <= 0 || now - last_step_time_ < step_period_) return false;
  const int steps = (now - last_step_time_) / step_period_;
  // Stops early when a step ends the animation or sets a delay, so the remaining steps do not run
  // into the next cycle.
  for (int i = 0; i < steps && playing_ && delay_left_ == 0; ++i) {
    const bool moved = MoveStep(now);
    if (move_popup_) {
      PopupStep(moved);
      continue;
    }
    // The tiles stand still while every moving axis waits at its edge, or while either one does if
    // the two wait together. If only one of two moving axes waits, they play on.
    const bool x_waits = x_wait_left_ > 0;
    const bool y_waits = y_wait_left_ > 0;
    if ((x_waits && y_waits) || (edge_waits_together_ && (x_waits || y_waits)) ||
        (x_step_ == 0.0f && y_waits) || (y_step_ == 0.0f && x_waits)) {
      continue;
    }
    TileStep();
  }
  // The remainder is not carried over: 130 ms at a period of 40 make 3 steps, and the last 10 ms
  // are dropped. A delay set by a step is counted from here too.
  last_step_time_ = now;
  return true;
}

void CSMAnimation::Draw() {
  if (disabled_ || owner_ == nullptr) return;
  // A halted animation shows if show_when_stopped_ is set, or if show_when_finished_ is set and it
  // has had an update since it was started.
  if (!playing_ && !show_when_stopped_ && (just_started_ || !show_when_finished_)) return;
  if (delay_left_ > 0 && !show_while_delayed_) return;
  // The tile can lie outside the strip, through a given start tile or the oscillating start before
  // the centre.
  current_tile_ = std::clamp(current_tile_, 0, tile_count_ - 1);
  const int column = current_tile_ % columns_;
  const int row = current_tile_ / columns_;
  // Cells lie 2 pixels apart in the sheet. With 32-pixel tiles, column 3 runs from 3 * 34 = 102 to
  // 134.
  const RECT source{column * (tile_width_ + 2), row * (tile_height_ + 2),
                    column * (tile_width_ + 2) + tile_width_, row * (tile_height_ + 2) + tile_height_};
  CSMMatrix3 transform;
  if (mirror_ != 0) {
    const float half_width = static_cast<float>(tile_width_) / 2.0f;
    const float half_height = static_cast<float>(tile_height_) / 2.0f;
    // Moves the tile's centre to the origin for the flip and back afterwards, so the picture is
    // mirrored in place. In a 32-pixel tile, x = 0 goes to -16, 16 and then 32.
    transform.Translate(-half_width, -half_height);
    transform.Scale((mirror_ & 1) != 0 ? -1.0f : 1.0f, (mirror_ & 2) != 0 ? -1.0f : 1.0f);
    transform.Translate(half_width, half_height);
  }
  transform.Translate(x_, y_);
  owner_->DrawImageById(image_id_, 0, 0, &source, &transform, alpha_, clip_);
  OnDrawn();
}

// ---- Pause and suspension --------------------------------------------------

void CSMAnimation::Pause(bool paused) {
  // Pause and Suspend share one start time and one clock flag, and each passes the other's state
  // along. Whatever is added to last_step_time_ is taken off the time that Update sees as elapsed.
  last_step_time_ += SetHeld(paused_, paused, suspended_, pause_start_, pause_clock_running_);
}

void CSMAnimation::Suspend(bool suspended) {
  last_step_time_ += SetHeld(suspended_, suspended, paused_, pause_start_, pause_clock_running_);
}
