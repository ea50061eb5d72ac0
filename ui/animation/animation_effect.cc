/*
 * Plays a list of key frames over an image, a sprite-sheet cell or a text. Update turns the clock
 * into the time elapsed since key_frame_start_ and passes it to ApplyFrame, which moves key_index_
 * past the key frames that have run out and blends the previous one into the current one. The
 * result stays in transform_, alpha_ and visible_, which Draw reads without touching the clock. A
 * key_index_ equal to key_frame_count_ means the list has been played to its end. Key frames and
 * images may be owned or borrowed, and a flag beside each pointer decides whether it is deleted.
 * The flicker variant loops over one static list that its instances share, and draws new random
 * values into it at the end of each pass.
 */
#include "ui/animation/animation_effect.h"

#include <algorithm>
#include <cstdint>

#include "platform/numbers.h"
#include "runtime/draw/draw_state.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/text/image_text.h"
#include "ui/animation/countdown.h"
#include "ui/layers/layer.h"

namespace {

constexpr float kPi = 3.1415927f;

}  // namespace

// Equal ends return at once, so a scale that stays 1 is exactly 1 and ApplyFrame's comparisons
// with 1.0f and 0.0f hold. With different ends d must not be 0. From 10 to 20 at t 50 of d 200
// gives 12.5.
float LerpFloat(float from, float to, int t, int d) {
  if (from == to) return to;
  return from + (to - from) * static_cast<float>(t) / static_cast<float>(d);
}

// A positive ease starts slowly (u squared), any other value ends slowly. Halfway through, the
// first has covered 0.25 of the way and the second 0.75. Ease 0 would also take the second curve,
// so ApplyFrame sends it to LerpFloat instead.
float EaseFloat(float from, float to, int t, int d, int ease) {
  if (from == to) return to;
  const float u = static_cast<float>(t) / static_cast<float>(d);
  if (ease > 0) return from + (to - from) * (u * u);
  return from + (to - from) * (2.0f * u - u * u);
}

// ---- Life ------------------------------------------------------------------

CSMAnimationEffect::CSMAnimationEffect() {
  kind_ = kProcessorAnimationEffect;
}

// The countdown and the rendered text image are left out of this list: the destructor deletes
// both, so a copied pointer would be deleted twice. position_output_ is copied as a pointer, so
// the copy writes its position to the same place as its source.
CSMAnimationEffect::CSMAnimationEffect(const CSMAnimationEffect& other)
    : CSMFrameProcessor(other),
      text_(other.text_),
      number_shown_(other.number_shown_),
      width_(other.width_),
      height_(other.height_),
      font_(other.font_),
      line_height_(other.line_height_),
      anchor_(other.anchor_),
      custom_anchor_x_(other.custom_anchor_x_),
      custom_anchor_y_(other.custom_anchor_y_),
      key_frames_(other.key_frames_),
      key_frame_count_(other.key_frame_count_),
      key_index_(other.key_index_),
      base_x_(other.base_x_),
      base_y_(other.base_y_),
      paused_(other.paused_),
      suspended_(other.suspended_),
      playing_(other.playing_),
      hidden_(other.hidden_),
      start_delay_pending_(other.start_delay_pending_),
      start_delay_(other.start_delay_),
      frames_applied_(other.frames_applied_),
      loop_(other.loop_),
      key_frame_start_(other.key_frame_start_),
      pause_start_(other.pause_start_),
      pause_clock_running_(other.pause_clock_running_),
      source_kind_(other.source_kind_),
      image_id_(other.image_id_),
      image_(other.image_),
      sheet_cells_(other.sheet_cells_),
      sheet_columns_(other.sheet_columns_),
      sheet_rows_(other.sheet_rows_),
      current_cell_(other.current_cell_),
      render_text_image_(other.render_text_image_),
      text_fill_colour_(other.text_fill_colour_),
      transform_(other.transform_),
      alpha_(other.alpha_),
      visible_(other.visible_),
      position_output_(other.position_output_),
      position_output_base_x_(other.position_output_base_x_),
      position_output_base_y_(other.position_output_base_y_),
      source_rect_(other.source_rect_),
      has_source_rect_(other.has_source_rect_),
      align_locked_(other.align_locked_),
      speed_factor_(other.speed_factor_),
      use_speed_factor_(other.use_speed_factor_),
      draws_itself_(other.draws_itself_),
      remove_when_done_(other.remove_when_done_),
      owns_key_frames_(other.owns_key_frames_),
      owns_image_(other.owns_image_),
      clip_rect_(other.clip_rect_ != nullptr ? std::make_unique<RECT>(*other.clip_rect_) : nullptr),
      start_offset_(other.start_offset_),
      glow_(other.glow_),
      glow_colour_(other.glow_colour_),
      glow_size_(other.glow_size_),
      glow_weight_(other.glow_weight_),
      keep_snapshot_(other.keep_snapshot_),
      cell_width_(other.cell_width_),
      cell_height_(other.cell_height_) {
  // What the template owns stays the template's: the copy must be given
  // key frames (and an image) of its own.
  if (owns_key_frames_) {
    // With a null list ApplyFrame returns false and Draw shows nothing until SetKeyFrames is
    // called. A borrowed list skips this branch and is used by both effects.
    key_frames_ = nullptr;
    key_frame_count_ = 0;
    owns_key_frames_ = false;
  }
  if (owns_image_) {
    image_ = nullptr;
    owns_image_ = false;
  }
}

CSMAnimationEffect::~CSMAnimationEffect() {
  delete countdown_;
  DropTextImage();
  FreeKeyFrames();
  FreeImage();
}

// An owned list must come from new[]; a borrowed one is only forgotten. key_frame_count_ keeps its
// old value, so code that uses the list has to test the pointer as well.
void CSMAnimationEffect::FreeKeyFrames() {
  if (owns_key_frames_) delete[] key_frames_;
  owns_key_frames_ = false;
  key_frames_ = nullptr;
}

void CSMAnimationEffect::FreeImage() {
  if (owns_image_) delete image_;
  owns_image_ = false;
  image_ = nullptr;
}

void CSMAnimationEffect::DropTextImage() {
  delete text_image_;
  text_image_ = nullptr;
}

// Hook called by NotifyKeyFrame just before the outside report, so an override can change the key
// frames first, as the flicker does.
void CSMAnimationEffect::OnKeyFrame(int, bool) {}

// Hook that Draw calls in place of its own image and text drawing when draws_itself_ is set; the
// matrix already includes the base offset.
void CSMAnimationEffect::DrawCustom(const CSMMatrix3&, int) {}

void CSMAnimationEffect::OnFrameApplied(const CSMMatrix3&, int, int) {}

// ---- Set-up ----------------------------------------------------------------

void CSMAnimationEffect::SetKeyFrames(const AnimationKeyFrame* frames, int count, bool apply_now,
                                      bool owned) {
  // The same array may be set again, for example with another count, and must then survive this
  // call.
  if (frames != key_frames_) FreeKeyFrames();
  key_frames_ = frames;
  key_frame_count_ = frames != nullptr ? std::max(count, 0) : 0;
  owns_key_frames_ = owned && frames != nullptr;
  key_index_ = 0;
  playing_ = false;
  hidden_ = false;
  // The first list is applied at once so that there is a pose before Start. A later list leaves
  // the old pose in place unless apply_now asks for the new one. Either way the effect is now
  // stopped at key frame 0.
  if (!frames_applied_ || apply_now) ApplyFrame(GameTimeNow(), 0, false);
  frames_applied_ = true;
}

// The list belongs to the owner and is therefore passed as not owned. Without an owner the effect
// ends up with no key frames.
void CSMAnimationEffect::SetKeyFramesFromConstant(int constant_id, bool apply_now) {
  int count = 0;
  const AnimationKeyFrame* frames =
      owner_ != nullptr ? owner_->GetAnimationSequence(constant_id, count) : nullptr;
  SetKeyFrames(frames, count, apply_now, false);
}

void CSMAnimationEffect::SetImageId(int image_id) {
  // The kind has to be set before SetSourceRect, which reads it to choose where the width and
  // height come from.
  source_kind_ = kEffectSourceImageId;
  image_id_ = image_id;
  SetSourceRect(nullptr);
}

// Fewer than one cell is refused before anything changes. Otherwise the effect takes the size of
// one cell, which GetPivot then works with, and shows the first cell.
bool CSMAnimationEffect::SetSpriteSheet(int image_id, int cells, int columns) {
  if (cells < 1) return false;
  source_kind_ = kEffectSourceSpriteSheet;
  image_id_ = image_id;
  sheet_cells_ = cells;
  const SheetGrid grid = CutSheet(image_id, cells, columns);
  sheet_columns_ = grid.columns;
  sheet_rows_ = grid.rows;
  cell_width_ = grid.cell_width;
  cell_height_ = grid.cell_height;
  width_ = cell_width_;
  height_ = cell_height_;
  current_cell_ = 0;
  source_rect_ = RECT{0, 0, cell_width_, cell_height_};
  return true;
}

// An owned image is deleted with the effect or when another replaces it, so it must come from new.
// Setting the same image again keeps it alive and only updates the ownership and the rectangle.
void CSMAnimationEffect::SetImage(CSMImage* image, const RECT* source, bool owned) {
  if (image != image_) FreeImage();
  image_ = image;
  owns_image_ = owned && image != nullptr;
  source_kind_ = kEffectSourceImage;
  SetSourceRect(source);
}

// A null rectangle means the whole image. If there is no image to measure either, the previous
// width and height stay.
void CSMAnimationEffect::SetSourceRect(const RECT* source) {
  if (source != nullptr) {
    source_rect_ = *source;
    has_source_rect_ = true;
    width_ = source->Width();
    height_ = source->Height();
    return;
  }
  has_source_rect_ = false;
  if (source_kind_ == kEffectSourceImageId) {
    const auto info = ImageSizeOf(image_id_);
    width_ = info.width;
    height_ = info.height;
  } else if (image_ != nullptr) {
    width_ = image_->width_;
    height_ = image_->height_;
  }
}

// Null counts as an empty text. The size is measured only if font_ is already set, and for a
// single line only the width changes, so the height must be set elsewhere.
void CSMAnimationEffect::SetText(const char* text) {
  text_ = text != nullptr ? text : "";
  if (font_ != nullptr) {
    if (line_height_ != 0) {
      width_ = font_->MeasureMultilineWidth(text_);
      height_ = font_->MeasureMultilineHeight(text_, line_height_);
    } else {
      width_ = font_->MeasureText(text_);
    }
  }
  RefreshText();
}

void CSMAnimationEffect::RefreshText() {
  // Dropping the image is enough: Draw renders a new one when it finds none. The lock makes
  // ApplyFrame put the pivot of that image, rather than its top-left corner, at the key frame's
  // position.
  if (render_text_image_) {
    align_locked_ = true;
    DropTextImage();
  }
  // Anchors on the left edge do not move with the width.
  const bool left_anchor = anchor_ == ALIGN_LEFT || anchor_ == ALIGN_LEFT_TOP || anchor_ == ALIGN_LEFT_BOTTOM;
  if (key_frames_ != nullptr && key_index_ < key_frame_count_ && !left_anchor)
    ApplyFrame(GameTimeNow(), 0, false);
}

void CSMAnimationEffect::SetClipRect(const RECT* clip) {
  clip_rect_ = clip != nullptr ? std::make_unique<RECT>(*clip) : nullptr;
}

// Takes ownership and deletes the countdown held before. The owner is handed over as it is now, so
// the effect needs its own owner first.
void CSMAnimationEffect::SetCountdown(CSMCountdown* countdown) {
  if (countdown == countdown_) return;
  delete countdown_;
  countdown_ = countdown;
  if (countdown_ != nullptr) countdown_->owner_ = owner_;
  number_shown_ = -1;  // the first draw shows the time whatever it is
}

// ---- Playing ---------------------------------------------------------------

int CSMAnimationEffect::Duration(int k) const {
  // The factor is a speed: 300 ms at factor 2 lasts 150 ms. A factor of 0 is ignored. k must be a
  // valid index into a list that is not null.
  const int duration = key_frames_[k].duration;
  if (!use_speed_factor_ || speed_factor_ == 0.0f) return duration;
  // A factor near nothing makes the longest duration an int holds.
  const float scaled = static_cast<float>(duration) / speed_factor_;
  // 2147483520 is the largest float below 2^31, so the cast below cannot overflow. Written as a
  // negated test, it also catches a result that is not a number.
  if (!(scaled < 2147483520.0f)) return INT32_MAX;
  return scaled > -2147483648.0f ? static_cast<int>(scaled) : INT32_MIN;
}

// A key frame 0 of duration 0 has already been passed by ApplyFrame, which then took the
// visibility of key frame 1. While the start delay runs, key frame 0 must decide instead.
void CSMAnimationEffect::ShowDelayedVisibility() {
  if (start_delay_pending_ && key_frames_ != nullptr && key_frame_count_ > 0)
    visible_ = key_frames_[0].visible != 0;
}

void CSMAnimationEffect::Start() {
  FrameProcessorWalk walk;  // a report may reach a handler that deletes the effect
  playing_ = true;
  hidden_ = false;
  key_index_ = 0;
  start_delay_pending_ = start_delay_ > 0;
  // The clock starts with the first Update, so time between this call and that one is not counted.
  just_started_ = true;
  start_offset_ = 0;
  // The time 0 does no harm because the first Update sets key_frame_start_ again. Key frames of
  // zero duration are passed and reported here, before the started report that Update sends.
  ApplyFrame(0, 0, true);
  ShowDelayedVisibility();
}

void CSMAnimationEffect::StartAt(int elapsed_ms) {
  if (elapsed_ms == 0) {
    Start();
    return;
  }
  FrameProcessorWalk walk;
  playing_ = true;
  hidden_ = false;
  int t = elapsed_ms;
  start_delay_pending_ = false;
  if (start_delay_ > 0) {
    const int delay = start_delay_;
    // The unused rest replaces the start delay. With a delay of 500, starting at 200 leaves 300 to
    // wait and t at 0; starting at 700 leaves no wait and puts t at 200 in the key frames.
    start_delay_ -= t;
    if (start_delay_ > 0) {
      start_delay_pending_ = true;
      t = 0;
    } else {
      t -= delay;
    }
  }
  key_index_ = 0;
  if (key_frames_ != nullptr && key_frame_count_ > 0) {
    // Skipped key frames are not reported. With durations 0, 100 and 200, t 150 ends at key_index_
    // 2 with 50 ms elapsed.
    while (key_index_ < key_frame_count_ && t >= Duration(key_index_)) {
      t -= Duration(key_index_);
      ++key_index_;
    }
    if (key_index_ >= key_frame_count_) {
      key_index_ = key_frame_count_ - 1;
      // A time beyond the list gives the full duration of the last key frame, so ApplyFrame below
      // runs straight to the end and reports that one. A looping effect is not wrapped here
      // either.
      t = Duration(key_index_);
    }
  }
  start_offset_ = t;
  just_started_ = true;
  const int now = GameTimeNow();
  key_frame_start_ = now - t;
  ApplyFrame(now, t, true);
  ShowDelayedVisibility();
}

void CSMAnimationEffect::Stop() {
  playing_ = false;
  if (RemoveWhenDone()) {
    finished_ = true;
    return;
  }
  // Rewinds to the pose of key frame 0. playing_ is already false, which makes ApplyFrame take the
  // visibility of that key frame too.
  key_index_ = 0;
  ApplyFrame(GameTimeNow(), 0, false);
}

// Gives 0 while key frames are running, otherwise what the countdown asks for, or the largest
// value without one. The conditions mirror the early returns of Update and have to change together
// with them.
uint32_t CSMAnimationEffect::RestMs(int now) const {
  const uint32_t rest = countdown_ != nullptr ? countdown_->RestMs(now) : UINT32_MAX;
  if (!playing_ || hidden_ || paused_ || suspended_) return rest;
  // Played to its end, it holds its last key frame.
  if (!just_started_ && key_index_ >= key_frame_count_ && !loop_ && !remove_when_done_) return rest;
  return 0;
}

bool CSMAnimationEffect::Update(int now) {
  bool answer = false;
  // The countdown comes before the checks below, so it keeps running while the effect is hidden,
  // paused or stopped.
  if (countdown_ != nullptr) answer = countdown_->Update(now);
  if (!playing_ || hidden_ || paused_ || suspended_) return answer;
  if (just_started_) {
    // Backdating by start_offset_ lets StartAt's position survive the restart of the clock; after
    // Start the offset is 0.
    key_frame_start_ = now - start_offset_;
    just_started_ = false;
    if (!start_delay_pending_) {
      Notify(kNotifyStarted);
      if (!playing_) return true;  // the handler stopped it
    }
  }
  if (key_index_ >= key_frame_count_) {
    if (loop_) {
      key_index_ = 1;  // key frame 0's hold runs only on the first pass
    } else if (RemoveWhenDone()) {
      finished_ = true;
      return true;
    } else {
      return answer;
    }
  }
  int elapsed = now - key_frame_start_;
  if (start_delay_pending_) {
    if (elapsed < start_delay_) return answer;
    // Adding the delay, rather than taking the present time, keeps the overshoot: with a delay of
    // 300 reached at 320 ms, the key frames begin 20 ms in.
    key_frame_start_ += start_delay_;
    elapsed -= start_delay_;
    start_delay_pending_ = false;
    Notify(kNotifyStarted);
    if (!playing_) return true;
  }
  return ApplyFrame(now, elapsed, true) || answer;
}

bool CSMAnimationEffect::ApplyFrame(int now, int elapsed, bool notify) {
  if (key_frames_ == nullptr || key_index_ >= key_frame_count_) return false;
  const int count = key_frame_count_;
  while (key_index_ < count && elapsed >= Duration(key_index_)) {
    elapsed -= Duration(key_index_);
    // The remainder is carried into the next key frame, so late updates do not slow the animation.
    // With durations 0, 100 and 200, 330 ms at key_index_ 1 passes both and leaves the start 30 ms
    // ago, which a loop counts towards its next pass.
    key_frame_start_ = now - elapsed;
    ++key_index_;
    if (key_index_ >= count) {
      // Past the end the full last duration is used, so the pose comes out exactly as the last key
      // frame. Its report waits until the pose is stored, further down.
      elapsed = Duration(count - 1);
      break;
    }
    if (frames_applied_ && notify) NotifyKeyFrame();
  }

  transform_.SetIdentity();
  // A key frame's duration is the time of the transition into it: prev is where it comes from, cur
  // where it goes. At index 0 both are key frame 0, which is simply held.
  const AnimationKeyFrame& prev = key_frames_[key_index_ > 0 ? key_index_ - 1 : 0];
  const AnimationKeyFrame& cur = key_frames_[std::min(key_index_, count - 1)];
  const int d = Duration(std::min(key_index_, count - 1));
  // A clock behind the start, or a negative duration, gives 0 instead of a pose outside the two
  // key frames.
  elapsed = std::clamp(elapsed, 0, std::max(d, 0));

  // From 100 to 200 at 50 of 200 ms this gives 125. A duration of 0 goes straight to the target
  // and avoids the division.
  alpha_ = d != 0 && cur.alpha != prev.alpha
               ? platform::MulDiv(cur.alpha - prev.alpha, elapsed, d) + prev.alpha
               : cur.alpha;
  // Visibility cannot be blended: it switches to cur as soon as the transition runs. At rest with
  // 0 elapsed the other values equal prev, so the visibility has to come from prev as well.
  const bool moving = (playing_ && !paused_) || elapsed > 0 || key_index_ >= count;
  visible_ = (moving ? cur.visible : prev.visible) != 0;

  auto value = [&](float from, float to, int ease) {
    if (d == 0) return to;
    return ease != 0 ? EaseFloat(from, to, elapsed, d, ease) : LerpFloat(from, to, elapsed, d);
  };
  const float scale_x = value(prev.scale_x, cur.scale_x, cur.ease);
  const float scale_y = value(prev.scale_y, cur.scale_y, cur.ease);
  const float rotation = value(prev.rotation, cur.rotation, cur.ease);
  const float skew_x = value(prev.skew_x, cur.skew_x, cur.ease);
  const float skew_y = value(prev.skew_y, cur.skew_y, cur.ease);
  float x = value(static_cast<float>(prev.x), static_cast<float>(cur.x), cur.ease_x);
  float y = value(static_cast<float>(prev.y), static_cast<float>(cur.y), cur.ease_y);
  if (glow_) {
    // The text image with its halo is larger by the glow on every side.
    x -= static_cast<float>(glow_size_);
    y -= static_cast<float>(glow_size_);
  }

  float px = 0.0f;
  float py = 0.0f;
  const bool drawn_as_image = source_kind_ == kEffectSourceImageId ||
                              source_kind_ == kEffectSourceSpriteSheet ||
                              source_kind_ == kEffectSourceImage || render_text_image_;
  const bool transformed =
      scale_x != 1.0f || scale_y != 1.0f || rotation != 0.0f || skew_x != 0.0f || skew_y != 0.0f;
  // Moves the pivot to the origin so that scale, skew and rotation act around it. Text drawn
  // directly is left out because Draw gives the font its anchor.
  if (drawn_as_image && (align_locked_ || transformed)) {
    const POINT pivot = GetPivot();
    px = static_cast<float>(pivot.x);
    py = static_cast<float>(pivot.y);
    transform_.Translate(-px, -py);
    // Without the lock the last translation adds the pivot back. For a 40 by 20 image with a
    // centred anchor at position 100, 50, the unscaled top-left corner lands at 100, 50 unlocked
    // and at 80, 40 locked.
    if (align_locked_) px = py = 0.0f;
  }
  if (scale_x != 1.0f || scale_y != 1.0f) transform_.Scale(scale_x, scale_y);
  if (skew_x != 0.0f) transform_.SkewDegrees(skew_x, 0.0f);
  if (skew_y != 0.0f) transform_.SkewDegrees(0.0f, skew_y);
  // Key frames hold degrees; the matrix gets radians with the sign turned, so 90 becomes about
  // -1.571. The translation must follow, or the position itself would be rotated.
  if (rotation != 0.0f) transform_.Rotate(rotation * -kPi / 180.0f);
  transform_.Translate(px + x, py + y);

  if (keep_snapshot_) {
    snapshot_ = AnimationKeyFrame{};
    snapshot_.x = static_cast<int32_t>(x);
    snapshot_.y = static_cast<int32_t>(y);
    snapshot_.scale_x = scale_x;
    snapshot_.scale_y = scale_y;
    snapshot_.rotation = rotation;
    snapshot_.skew_x = skew_x;
    snapshot_.skew_y = skew_y;
    snapshot_.alpha = alpha_;
    snapshot_.visible = visible_ ? 1 : 0;
    snapshot_.ease_x = snapshot_.ease_y = snapshot_.ease = snapshot_.image_rate = snapshot_.duration = 0;
  }
  // Adding px and py makes this the place of the pivot for a transformed image, not of its
  // top-left corner.
  const int placed_x = base_x_ + static_cast<int>(px + x);
  const int placed_y = base_y_ + static_cast<int>(py + y);
  if (position_output_ != nullptr) {
    position_output_[0] = position_output_base_x_ + placed_x;
    position_output_[1] = position_output_base_y_ + placed_y;
  }
  if (follower_ != nullptr) follower_->Follow(placed_x, placed_y);
  if (source_kind_ == kEffectSourceSpriteSheet && cur.image_rate != 0) UpdateSheetCell(elapsed);
  if (frames_applied_ && notify && key_index_ >= count) NotifyKeyFrame();
  OnFrameApplied(transform_, now, elapsed);
  return true;
}

void CSMAnimationEffect::NotifyKeyFrame() {
  // key_index_ has already moved on when this is called, so the key frame just reached is the one
  // before it.
  const int reached = key_index_ - 1;
  const bool last = key_index_ >= key_frame_count_;
  OnKeyFrame(reached, last);
  NotifyValues(kNotifyKeyFrame, static_cast<uint16_t>(reached), last ? 1 : 0);
}

// Counts the cell steps from the start of the list at each call, so a skipped update loses none.
// image_rate is the milliseconds per cell and 0 holds the cell. With 8 cells, a finished 500 ms
// key frame at rate 100 gives 4 steps and 250 ms of the next gives 2: cell 6. Returns whether the
// cell changed.
bool CSMAnimationEffect::UpdateSheetCell(int elapsed) {
  if (sheet_cells_ < 1 || sheet_columns_ < 1) return false;
  const int current = std::min(key_index_, key_frame_count_ - 1);
  // A multiple of the cell count does not alter the remainder; it only keeps the sum positive for
  // moderate backward runs.
  long long steps = static_cast<long long>(sheet_cells_) * 1000;
  for (int k = 0; k < current; ++k) {
    const int rate = key_frames_[k].image_rate;
    if (rate != 0) steps += (key_frames_[k].duration - 1) / rate;
  }
  const int rate = key_frames_[current].image_rate;
  // The minus 1 keeps a cell for its full time: at rate 100, 100 ms is still step 0 and 101 ms is
  // step 1.
  if (rate != 0) steps += (elapsed - 1) / rate;
  // A negative rate runs the cells backwards: the cell stays on the sheet.
  const int cell = static_cast<int>((steps % sheet_cells_ + sheet_cells_) % sheet_cells_);
  if (cell == current_cell_) return false;
  current_cell_ = cell;
  const int column = cell % sheet_columns_;
  const int row = cell / sheet_columns_;
  // Cells lie 2 pixels apart. With 4 columns of 32 by 32 cells, cell 6 is column 2, row 1, and
  // starts at 68, 34.
  source_rect_.left = column * (cell_width_ + 2);
  source_rect_.top = row * (cell_height_ + 2);
  source_rect_.right = source_rect_.left + cell_width_;
  source_rect_.bottom = source_rect_.top + cell_height_;
  return true;
}

// The point is in unscaled pixels of the current width and height, so a change of size takes
// effect when ApplyFrame next runs. Unknown anchors count as the top-left corner.
POINT CSMAnimationEffect::GetPivot() const {
  const int w = width_;
  const int h = height_;
  switch (anchor_) {
    case ALIGN_CENTER:
      return {w / 2, h / 2};
    case ALIGN_LEFT:
      return {0, h / 2};
    case ALIGN_RIGHT:
      return {w, h / 2};
    case ALIGN_TOP:
      return {w / 2, 0};
    case ALIGN_BOTTOM:
      return {w / 2, h};
    case ALIGN_LEFT_TOP:
      return {0, 0};
    case ALIGN_RIGHT_TOP:
      return {w, 0};
    case ALIGN_LEFT_BOTTOM:
      return {0, h};
    case ALIGN_RIGHT_BOTTOM:
      return {w, h};
    case kAnchorCustom:
      return {custom_anchor_x_, custom_anchor_y_};
    default:
      return {0, 0};
  }
}

// ---- Pause and suspension --------------------------------------------------

void CSMAnimationEffect::Pause(bool paused) {
  const bool was = paused_;
  // Moving the start forward keeps held time from counting as elapsed. Pause and Suspend share one
  // hold clock, so each passes the other's flag along.
  key_frame_start_ += SetHeld(paused_, paused, suspended_, pause_start_, pause_clock_running_);
  // The pose at the start of the transition until it resumes.
  if (paused_ && !was) ApplyFrame(GameTimeNow(), 0, false);
}

void CSMAnimationEffect::Suspend(bool suspended) {
  // A suspension reaches the countdown as well; a pause does not.
  if (countdown_ != nullptr) countdown_->Suspend(suspended);
  key_frame_start_ += SetHeld(suspended_, suspended, paused_, pause_start_, pause_clock_running_);
}

// ---- Drawing ---------------------------------------------------------------

void CSMAnimationEffect::RenderTextImage() {
  // If one of the early returns below is taken, text_image_ stays null and the next Draw tries
  // again.
  DropTextImage();
  CSMScreenManager* manager = Manager();
  CSMRenderer* renderer = manager != nullptr ? manager->Renderer : nullptr;
  if (renderer == nullptr || font_ == nullptr || owner_ == nullptr) return;
  CSMImage* image = renderer->CreateImage(width_ + font_->end_adjust(), height_);
  if (image == nullptr) return;
  if (image->pixels_ == nullptr) {
    delete image;
    return;
  }
  // The glyphs are composed into it with the premultiplied over, so its
  // pixels are premultiplied: drawing must not multiply them again.
  image->Fill(text_fill_colour_);
  image->premultiplied_pixels_ = true;
  font_->SetTargetImage(image);
  if (line_height_ != 0) {
    // Only the horizontal part of the anchor matters here, for lining up lines of different
    // widths. The text always starts at the top, since ApplyFrame applies the vertical part
    // through the pivot.
    switch (anchor_) {
      case ALIGN_CENTER:
      case ALIGN_TOP:
      case ALIGN_BOTTOM:
        font_->DrawMultilineTextAt(owner_, width_ / 2, ALIGN_TOP, text_, line_height_);
        break;
      case ALIGN_RIGHT:
      case ALIGN_RIGHT_TOP:
      case ALIGN_RIGHT_BOTTOM:
        font_->DrawMultilineTextAt(owner_, width_, ALIGN_RIGHT_TOP, text_, line_height_);
        break;
      default:
        font_->DrawMultilineTextAt(owner_, 0, ALIGN_LEFT_TOP, text_, line_height_);
        break;
    }
  } else {
    font_->DrawText(owner_, 0, 0, ALIGN_LEFT_TOP, text_, -1, 255);
  }
  // The font would otherwise go on drawing into this image instead of the screen.
  font_->SetTargetImage(nullptr);
  if (glow_) {
    CSMImage* halo = owner_->CreateHaloImage(image, glow_colour_, glow_size_, glow_weight_, 0);
    if (halo != nullptr) {
      halo->PremultiplyPixels();
      // The halo image is larger by glow_size_ on every side, so the text goes in at that offset;
      // ApplyFrame shifts the position back by as much. Without a halo the plain text image is
      // kept.
      BlitImageAt(halo, glow_size_, glow_size_, image);
      delete image;
      image = halo;
    }
  }
  text_image_ = image;
}

void CSMAnimationEffect::Draw() {
  if (hidden_ || key_frames_ == nullptr || !visible_ || alpha_ == 0 || owner_ == nullptr) return;
  if (countdown_ != nullptr) {
    // Whole seconds, rounded down: 59999 ms shows as 59. Measuring and rebuilding the text happens
    // only when this number changes.
    const int seconds = countdown_->Remaining() / 1000;
    if (seconds != number_shown_) {
      number_shown_ = seconds;
      text_.FormatDuration(seconds);
      if (font_ != nullptr) width_ = font_->MeasureText(text_);
      RefreshText();
    }
  }
  // Works on a copy, so transform_ stays free of the base offset and repeated draws do not add it
  // up.
  CSMMatrix3 placed = transform_;
  if (base_x_ != 0 || base_y_ != 0)
    placed.Translate(static_cast<float>(base_x_), static_cast<float>(base_y_));
  if (draws_itself_) {
    DrawCustom(placed, alpha_);
    return;
  }
  const RECT* clip = clip_rect_.get();
  switch (source_kind_) {
    case kEffectSourceImageId:
      if (image_id_ != -1) {
        owner_->DrawImageById(image_id_, 0, 0, has_source_rect_ ? &source_rect_ : nullptr, &placed, alpha_,
                              clip);
      }
      break;
    case kEffectSourceSpriteSheet:
      owner_->DrawImageById(image_id_, 0, 0, &source_rect_, &placed, alpha_, clip);
      break;
    case kEffectSourceImage:
      owner_->DrawImage(alpha_, 0, 0, image_, has_source_rect_ ? &source_rect_ : nullptr, &placed, clip);
      break;
    case kEffectSourceText:
    case kEffectSourceNumber:
      if (text_.IsEmpty()) break;
      if (render_text_image_) {
        if (text_image_ == nullptr) RenderTextImage();
        owner_->DrawImage(alpha_, 0, 0, text_image_, nullptr, &placed, clip);
      } else if (font_ != nullptr) {
        if (line_height_ != 0) {
          font_->DrawMultilineText(text_, owner_, placed, anchor_, line_height_, alpha_);
        } else {
          font_->DrawTextWithMatrix(owner_, placed, anchor_, text_, alpha_);
        }
      }
      break;
    default:
      break;
  }
}

// ---- Flicker ---------------------------------------------------------------

namespace {

constexpr AnimationKeyFrame NeutralFrame(uint8_t visible, int32_t duration) {
  AnimationKeyFrame frame;
  frame.visible = visible;
  frame.duration = duration;
  return frame;
}

// One writable list for all flicker effects: the values one of them draws also apply to the others
// that are playing. Key frames 0 to 2 are the start, the hold and the rise of a pass.
constinit AnimationKeyFrame flicker_frames[3] = {NeutralFrame(0, 0), NeutralFrame(1, 100),
                                                 NeutralFrame(1, 100)};

// An offset below `span`, or 0 for an empty span.
int RandomOffset(int span) {
  // Equal range ends give a span of 0, which must not reach the remainder operator.
  return span != 0 ? platform::Rand() % span : 0;
}

}  // namespace

AnimationKeyFrame* CSMAnimationEffectFlicker::SharedKeyFrames() {
  return flicker_frames;
}

// The list is static and keeps the last random values after an effect is gone; this restores the
// initial ones.
void CSMAnimationEffectFlicker::ResetSharedKeyFrames() {
  flicker_frames[0] = NeutralFrame(0, 0);
  flicker_frames[1] = NeutralFrame(1, 100);
  flicker_frames[2] = NeutralFrame(1, 100);
}

void CSMAnimationEffectFlicker::SetUp(int alpha_lower_start, int alpha_lower_end, int alpha_upper_start,
                                      int alpha_upper_end, int interval_start, int interval_end) {
  alpha_lower_start_ = alpha_lower_start;
  alpha_lower_end_ = alpha_lower_end;
  alpha_upper_start_ = alpha_upper_start;
  alpha_upper_end_ = alpha_upper_end;
  interval_start_ = interval_start;
  interval_end_ = interval_end;
  // Key frame 0 starts invisible, which hides the effect during a start delay. The list is passed
  // as not owned because it is static and must not be deleted. Playback still needs a Start.
  flicker_frames[0].visible = 0;
  SetKeyFrames(flicker_frames, 3, false, false);
  loop_ = true;
}

void CSMAnimationEffectFlicker::OnKeyFrame(int, bool is_last) {
  // The last report comes before Update loops back to key frame 1, so the whole next pass runs
  // with the new values. The first pass still uses the initial ones.
  if (!is_last) return;
  flicker_frames[0].visible = 1;
  const int lower = alpha_lower_start_ + RandomOffset(alpha_lower_end_ - alpha_lower_start_);
  // Equal alphas in key frames 0 and 1 make the first interval a hold; the second climbs to the
  // upper value. With 80, 200 and an interval of 60 ms, it stays at 80 for 60 ms, reaches 140
  // after 30 more and 200 at the end, then drops to the next lower value.
  flicker_frames[0].alpha = flicker_frames[1].alpha = lower;
  flicker_frames[2].alpha = alpha_upper_start_ + RandomOffset(alpha_upper_end_ - alpha_upper_start_);
  const int interval = interval_start_ + RandomOffset(interval_end_ - interval_start_);
  flicker_frames[1].duration = flicker_frames[2].duration = interval;
}
