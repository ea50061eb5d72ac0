// CSMAnimationFile: the frame processor of an animation file ("MWAN"), a
// picture made of images (parts) grouped in tracks, each track moved and
// faded by its key frames, counted in frames at a frame rate. Layer files
// make one from an "AnimationFile" item, which lists the images the parts
// refer to by index; nothing starts it, so it shows the pose of frame 0.
//
// The file, every number high byte first, 16-bit numbers signed, floats
// IEEE single precision:
//   "MWAN", frame count (2), frames per second (2), track count (2), image
//   count (2), then each track: part count P (2); for P = 1 the part's image
//   index (2), otherwise P parts of an image index (2) and a transform (6
//   floats m11 m12 tx m21 m22 ty); key count K (2); K keys of interpolate
//   (1, only 1 means yes), duration in frames (1), alpha (1) and a
//   transform (6 floats).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rect.h"
#include "runtime/core/matrix.h"
#include "ui/animation/frame_processor.h"

struct AnimationFilePart {
  int image_index = 0;
  int image_id = -1;  // resolved from the layer item's images
  CSMMatrix3 transform;
};

struct AnimationFileKey {
  bool interpolate = false;
  int duration = 0;  // frames
  int alpha = 255;
  CSMMatrix3 transform;
};

struct AnimationFileTrack {
  // The pose at frame f: the key that runs then, with its translation and
  // alpha moved toward the next key's when it interpolates.
  void SetFrame(int frame);

  std::vector<AnimationFilePart> parts;
  std::vector<AnimationFileKey> keys;
  int key_index = 0;
  int key_start = 0;  // the frame at which the current key began
  CSMMatrix3 transform;
  int alpha = 0;
};

class CSMAnimationFile : public CSMFrameProcessor {
 public:
  CSMAnimationFile();

  // Reads a whole file. False, and no tracks, when the bytes are not one:
  // another magic, a count below 0 or beyond what the bytes hold, data that
  // ends early, or a transform that is not finite.
  bool Load(const uint8_t* bytes, size_t size);
  // Every part takes the image id at its index in the list; false, and the
  // file stays not ready, when no file was read, the list's size is not the
  // file's image count or a part's index lies outside it.
  bool ResolveImages(const std::vector<int>& image_ids);
  void SetClipRect(const RECT* clip);

  void Pause(bool paused) override;
  bool RemoveWhenDone() override { return false; }
  // Every track at frame 0.
  void OnAttach() override;
  bool Update(int now) override;
  void Draw() override;
  void Suspend(bool suspended) override;
  // The frame reached; `is_last` at the frame count.
  virtual void OnFrame(int frame, bool is_last);

  // ---- Fields, in the order the engine keeps them --------------------------

  int x_ = 0;
  int y_ = 0;
  std::unique_ptr<RECT> clip_;  // null: the layer's clip
  bool ready_ = false;          // the parts' image ids are resolved
  std::vector<AnimationFileTrack> tracks_;
  int frame_count_ = 0;
  int frames_per_second_ = 0;  // 0 or less: it does not play
  int track_count_ = 0;
  int image_count_ = 0;
  bool show_when_stopped_ = false;
  bool show_when_finished_ = false;
  bool show_while_delayed_ = true;
  int current_frame_ = 0;
  bool paused_ = false;
  bool suspended_ = false;
  bool playing_ = false;
  bool hidden_ = false;
  int start_time_ = 0;
  int pause_start_ = 0;
  bool pause_clock_running_ = false;
  bool start_delay_pending_ = false;
  int start_delay_ = 0;  // ms
  int start_frame_ = 0;

 private:
  void SetAllTracks(int frame);

  bool loaded_ = false;  // a whole file was read
};
