// The animated items of layer files: sprite-sheet animations
// ("AnimationSimple", "AnimationBackward", "AnimationReverse",
// "AnimationOscillate"), animation effects ("AnimationEffect" with an image,
// sprite-sheet, text, number or flicker source) and animation files
// ("AnimationFile" with the images its parts use). Their readers fill these
// items in the shared content; their builders turn each into its frame
// processor on every layer made from the file.
#pragma once

#include <vector>

#include "platform/rect.h"
#include "runtime/core/string.h"
#include "ui/animation/key_frame.h"
#include "ui/content/layer_items.h"
#include "ui/content/layer_readers.h"

class CSMImageText;

// Every animation element; ints unless marked, with their defaults.
class CSMLayerItemAnimation : public CSMLayerItemPos {
 public:
  CSMLayerItemAnimation() : CSMLayerItemPos(kItemAnimation) {}

  int image_id_ = -1;
  int mode_ = 1;  // an AnimationMode
  bool backward_ = false;
  bool running_ = true;
  bool show_delayed_ = true;
  bool show_stopped_ = false;
  bool show_finished_ = false;
  bool end_on_last_frame_given_ = false;
  bool end_on_last_frame_ = false;
  int tile_count_ = 0;
  int tile_columns_ = -1;
  int tile_period_ = 0;  // ms
  int start_tile_ = 0;
  int loops_ = -2;
  bool repeat_ = true;
  int delay_ = 0;
  int mid_delay_ = 0;
  int random_delay_start_ = 0;
  int random_delay_end_ = 0;
  int random_loops_start_ = 1;
  int random_loops_end_ = 3;
  int centre_tile_ = 0;
  int left_start_offset_ = 0;
  int right_start_offset_ = 0;
  int oscillate_change_delay_ = 0;
  RECT clip_{kNoClip, kNoClip, kNoClip, kNoClip};
  RECT move_{0, 0, 0, 0};
  int x_direction_ = 0;  // -1 random
  int y_direction_ = 0;
  float x_per_frame_ = 0.0f;
  float y_per_frame_ = 0.0f;
  int x_limit_action_ = 1;
  int y_limit_action_ = 1;
  int x_limit_start_delay_ = 0;
  int x_limit_end_delay_ = 0;
  int y_limit_start_delay_ = 0;
  int y_limit_end_delay_ = 0;
  bool limit_delay_both_ = false;
  bool move_popup_ = false;
  int move_period_ = 100;  // ms
};

// What effects and animation files share: the sounds of their start.
class CSMLayerItemFrameProcessor : public CSMLayerItemPos {
 public:
  using CSMLayerItemPos::CSMLayerItemPos;

  StartSounds sounds_;
};

class CSMLayerItemAnimationEffect : public CSMLayerItemFrameProcessor {
 public:
  CSMLayerItemAnimationEffect() : CSMLayerItemFrameProcessor(kItemAnimationEffect) {}

  // Each flicker value, -1 when not given.
  enum Flicker {
    kAlphaLowerStart,
    kAlphaLowerEnd,
    kAlphaUpperStart,
    kAlphaUpperEnd,
    kIntervalStart,
    kIntervalEnd
  };
  bool IsFlicker() const;

  bool running_ = false;
  int anchor_ = 1;  // a TextAlign code, or 9 for the custom point
  int custom_anchor_x_ = 0;
  int custom_anchor_y_ = 0;
  bool align_locked_ = false;
  int start_delay_ = 0;                            // ms
  const AnimationKeyFrame* key_frames_ = nullptr;  // into a sequence constant
  int key_frame_count_ = 0;
  RECT clip_{kNoClip, kNoClip, kNoClip, kNoClip};
  bool loop_ = false;
  int source_kind_ = 0;  // an EffectSourceKind
  int image_id_ = -1;
  int tile_count_ = 0;
  int tile_columns_ = -1;
  CSMImageText* font_ = nullptr;
  CSMString text_;
  int number_ = 0;
  int line_height_ = 0;
  int glow_size_ = 0;
  int glow_weight_ = 2;
  int32_t glow_colour_ = 0;
  CSMString particle_engine_;  // the engine the effect carries along
  int flicker_[6] = {-1, -1, -1, -1, -1, -1};
};

class CSMLayerItemAnimationFile : public CSMLayerItemFrameProcessor {
 public:
  CSMLayerItemAnimationFile() : CSMLayerItemFrameProcessor(kItemAnimationFile) {}

  int frame_rate_ = -1;  // -1: the file's own
  bool show_delayed_ = true;
  bool show_stopped_ = false;
  bool show_finished_ = true;
  CSMString file_;  // a full path; empty when refused
  RECT clip_{kNoClip, kNoClip, kNoClip, kNoClip};
  std::vector<int> image_ids_;  // in document order: the file's images 0, 1, ...
};

// "ANIMATION_MOVE_RANDOM" -1, "..._FORWARD" 0, "..._BACKWARD" 1; any other
// text or none leaves the direction.
void ReadMoveDirection(const CSMXMLNode& element, const char* name, int& direction);
// "ANIMATION_LIMIT_REPEAT" 0, "..._REVERSE" 1, "..._STOP" 4, "..._HOLD" 8
// (other text or none leaves it); a flip attribute of "true" then adds 2.
void ReadLimitAction(const CSMXMLNode& element, const char* action, const char* flip, int& limit_action);

// Registers the readers and builders of the three kinds with the layer
// files (start-up, through InstallLayerFiles).
void RegisterAnimationItems();
