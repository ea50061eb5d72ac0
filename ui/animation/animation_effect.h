// CSMAnimationEffect: a frame processor that moves, scales, turns, skews and
// fades one drawable thing (an image by id, a cell of a sprite sheet, an
// image it is given, a text or a number) along a list of key frames, each
// value interpolated linearly or with a quadratic ease, around a pivot that
// its anchor picks. It reports its start (event 3, after the start delay)
// and every key frame it reaches (event 4). CSMAnimationEffectFlicker is an
// effect whose three key frames are drawn anew at random after every pass.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/rect.h"
#include "runtime/core/matrix.h"
#include "runtime/core/string.h"
#include "ui/animation/frame_processor.h"
#include "ui/animation/key_frame.h"

class CSMCountdown;
class CSMImage;
class CSMImageText;

// What an effect draws.
enum EffectSourceKind : int {
  kEffectSourceNone = 0,
  kEffectSourceImageId = 1,
  kEffectSourceSpriteSheet = 2,
  kEffectSourceImage = 3,
  kEffectSourceText = 4,
  kEffectSourceNumber = 5,  // also a countdown's time
};

// The anchor of a custom pivot point; 0 to 8 are the TextAlign codes.
constexpr int kAnchorCustom = 9;

// From a to b over d at t, in single precision.
float LerpFloat(float from, float to, int t, int d);
// The same with a quadratic ease: above 0 from rest, otherwise to rest.
float EaseFloat(float from, float to, int t, int d, int ease);

// What an effect carries along (a particle engine of its layer, through a
// link that finds the engine again each time): after every interpolation it
// is told where the effect is, its base position plus the key frame's, as
// a position output would be written. The effect owns it.
class CSMEffectFollower {
 public:
  virtual ~CSMEffectFollower() = default;
  virtual void Follow(int x, int y) = 0;
};

class CSMAnimationEffect : public CSMFrameProcessor {
 public:
  CSMAnimationEffect();
  // A copy of a template, state included; a template that owns its key
  // frames or its image gives a copy without them, and the copy has no text
  // image and no countdown of its own.
  CSMAnimationEffect(const CSMAnimationEffect& other);
  CSMAnimationEffect& operator=(const CSMAnimationEffect&) = delete;
  ~CSMAnimationEffect() override;

  // ---- The layer's calls --------------------------------------------------

  void Pause(bool paused) override;
  bool RemoveWhenDone() override { return remove_when_done_; }
  bool Update(int now) override;
  uint32_t RestMs(int now) const override;
  void Draw() override;
  void Suspend(bool suspended) override;
  void Rewind() override { Stop(); }

  // A key frame's transition ended; `index` is the key frame reached.
  virtual void OnKeyFrame(int index, bool is_last);
  // Drawing of effects that draw themselves (draws_itself_).
  virtual void DrawCustom(const CSMMatrix3& transform, int alpha);
  // After every interpolation.
  virtual void OnFrameApplied(const CSMMatrix3& transform, int now, int elapsed);

  // ---- Set-up -------------------------------------------------------------

  // Owned frames come from new[] and go with the effect. Shows key frame 0
  // when frames were never applied or when asked.
  void SetKeyFrames(const AnimationKeyFrame* frames, int count, bool apply_now, bool owned);
  // The owner layer's key-frame sequence constant (not owned).
  void SetKeyFramesFromConstant(int constant_id, bool apply_now);
  void SetImageId(int image_id);
  // Cells with 2-pixel gaps; `columns` of 0 or less puts all in one row.
  // False, and nothing changes, for fewer than 1 cell.
  bool SetSpriteSheet(int image_id, int cells, int columns);
  void SetImage(CSMImage* image, const RECT* source, bool owned);
  void SetSourceRect(const RECT* source);
  void SetText(const char* text);
  // After the text or its layout changed: the text image is made again and
  // the pivot follows the new width.
  void RefreshText();
  void SetClipRect(const RECT* clip);
  // The countdown whose time a number text shows (owned; null: none).
  void SetCountdown(CSMCountdown* countdown);
  // What follows the effect (null: nothing).
  void SetFollower(std::unique_ptr<CSMEffectFollower> follower) { follower_ = std::move(follower); }

  // ---- Playing ------------------------------------------------------------

  void Start();
  // As if it had already run `elapsed_ms`.
  void StartAt(int elapsed_ms);
  // Rewinds to key frame 0, or marks it finished when removed when done.
  void Stop();
  // Interpolates the key frames `elapsed` ms into the current transition
  // and builds the transform; false when there is nothing to apply.
  bool ApplyFrame(int now, int elapsed, bool notify);

  // The pivot of the anchor in the drawn thing.
  POINT GetPivot() const;
  int CurrentCell() const { return current_cell_; }
  int CurrentKeyFrame() const { return key_index_; }
  bool IsPlaying() const { return playing_; }

  // ---- Fields, in the order the engine keeps them --------------------------

  CSMString text_;
  int number_shown_ = 0;
  int width_ = 0;
  int height_ = 0;
  CSMImageText* font_ = nullptr;  // the renderer's
  int line_height_ = 0;           // 0: one line
  int anchor_ = 0;
  int custom_anchor_x_ = 0;
  int custom_anchor_y_ = 0;
  const AnimationKeyFrame* key_frames_ = nullptr;
  int key_frame_count_ = 0;
  int key_index_ = 0;
  int base_x_ = 0;
  int base_y_ = 0;
  bool paused_ = false;
  bool suspended_ = false;
  bool playing_ = false;
  bool hidden_ = true;  // neither updated nor drawn while set
  bool start_delay_pending_ = false;
  int start_delay_ = 0;  // ms
  bool frames_applied_ = false;
  bool loop_ = false;
  int key_frame_start_ = 0;  // game time at which the current transition began
  int pause_start_ = 0;
  bool pause_clock_running_ = false;
  int source_kind_ = kEffectSourceNone;
  int image_id_ = -1;
  CSMImage* image_ = nullptr;
  int sheet_cells_ = 0;
  int sheet_columns_ = 0;
  int sheet_rows_ = 0;
  int current_cell_ = 0;
  bool render_text_image_ = true;
  CSMImage* text_image_ = nullptr;  // owned
  uint32_t text_fill_colour_ = 0;   // 0xAABBGGRR
  CSMMatrix3 transform_;
  int alpha_ = 255;
  bool visible_ = true;
  // When set, every interpolation writes the current position there (two
  // ints), offset by the output's own base.
  int* position_output_ = nullptr;
  int position_output_base_x_ = 0;
  int position_output_base_y_ = 0;
  CSMCountdown* countdown_ = nullptr;  // owned
  RECT source_rect_{};
  bool has_source_rect_ = false;
  bool align_locked_ = false;  // the anchor point itself lands on the position
  float speed_factor_ = 1.0f;
  bool use_speed_factor_ = false;  // durations divided by the factor
  bool draws_itself_ = false;
  bool remove_when_done_ = false;
  bool owns_key_frames_ = false;
  bool owns_image_ = false;
  std::unique_ptr<RECT> clip_rect_;  // null: the layer's clip only
  int start_offset_ = 0;             // ms already elapsed at the start
  bool glow_ = false;
  uint32_t glow_colour_ = 0;
  int glow_size_ = 0;
  int glow_weight_ = 0;
  bool keep_snapshot_ = false;
  AnimationKeyFrame snapshot_;                   // the interpolated values while keep_snapshot_
  std::unique_ptr<CSMEffectFollower> follower_;  // a copy has none

 private:
  // Duration of key frame k, scaled by the speed factor when asked.
  int Duration(int k) const;
  void NotifyKeyFrame();
  bool UpdateSheetCell(int elapsed);
  void RenderTextImage();
  void DropTextImage();
  void FreeImage();
  void FreeKeyFrames();
  // Key frame 0's visibility while the start delay is pending.
  void ShowDelayedVisibility();
  int cell_width_ = 0;
  int cell_height_ = 0;
};

class CSMAnimationEffectFlicker : public CSMAnimationEffect {
 public:
  // The six ranges, start inclusive and end exclusive; installs the shared
  // key frames and loops.
  void SetUp(int alpha_lower_start, int alpha_lower_end, int alpha_upper_start, int alpha_upper_end,
             int interval_start, int interval_end);
  void OnKeyFrame(int index, bool is_last) override;

  // Every flicker plays the same three key frames, so the values one draws
  // apply to all of them. Tests put the table back between cases.
  static AnimationKeyFrame* SharedKeyFrames();
  static void ResetSharedKeyFrames();

  int alpha_lower_start_ = 0;
  int alpha_lower_end_ = 0;
  int alpha_upper_start_ = 0;
  int alpha_upper_end_ = 0;
  int interval_start_ = 0;
  int interval_end_ = 0;
};
