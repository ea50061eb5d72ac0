/*
 * Turns the bytes of an animation file into tracks of posed images, then plays and draws them by
 * frame number. Load parses and checks everything before it keeps any of it, and ResolveImages
 * must then succeed before Draw shows a thing. Update converts game time into a frame, and each
 * track's SetFrame stores the pose and alpha that Draw later reads, so drawing never computes
 * time. Pausing and suspending work by moving start_time_, the origin from which the frames are
 * counted.
 */
#include "ui/animation/animation_file.h"

#include <cmath>
#include <cstring>

#include "runtime/core/archive.h"
#include "runtime/draw/draw_state.h"
#include "ui/layers/layer.h"

namespace {

constexpr char kMagic[4] = {'M', 'W', 'A', 'N'};
constexpr size_t kHeaderBytes = 12;
constexpr size_t kSmallestTrackBytes = 4;  // no parts, no keys
// An image index of 2 bytes and six floats of 4: 2 + 24 = 26.
constexpr size_t kPartBytes = 26;
// Three single bytes and six floats: 3 + 24 = 27.
constexpr size_t kKeyBytes = 27;

// Reads the file through the serialisation stream, counting what is left so
// that no count can ask for more than the bytes hold.
class MwanReader {
 public:
  MwanReader(const uint8_t* bytes, size_t size) : left_(size) {
    archive_.OpenMemory(bytes, static_cast<int>(size));
  }

  // Takes `bytes` from what is left; false when they are not there.
  bool Take(size_t bytes) {
    // The read methods below check nothing themselves, so each read must be covered by an earlier
    // Take.
    if (bytes > left_) return false;
    left_ -= bytes;
    return true;
  }
  size_t left() const { return left_; }
  uint8_t Byte() { return archive_.ReadByte(); }
  int16_t Int16() {
    // The high byte is read in its own statement because C++ leaves the evaluation order of the
    // operands of | open. Bytes 0x01 0x2C give 300, and 0xFF 0xFE give -2.
    const uint8_t high = archive_.ReadByte();
    return static_cast<int16_t>(high << 8 | archive_.ReadByte());
  }
  // Six floats m11 m12 tx m21 m22 ty; false when one is not finite.
  bool Transform(CSMMatrix3& matrix) {
    // The file holds only the first two rows; the third keeps its identity values.
    matrix.SetIdentity();
    for (int i = 0; i < 6; ++i) {
      float value = 0.0f;
      archive_.SerializeInt32(value);
      if (!std::isfinite(value)) return false;
      matrix.m[i] = value;
    }
    return true;
  }
  bool Exhausted() const { return archive_.AtEnd(); }

 private:
  CSMArchive archive_;
  size_t left_;
};

// Each size is taken before the matching resize, so a false count fails before it can allocate. On
// failure the track may be half filled, and Load throws it away.
bool ReadTrack(MwanReader& in, AnimationFileTrack& track) {
  if (!in.Take(2)) return false;
  const int parts = in.Int16();
  if (parts < 0) return false;
  if (parts == 1) {
    // The only part stores its image index; the track's transform places it.
    if (!in.Take(2)) return false;
    track.parts.resize(1);
    track.parts[0].image_index = in.Int16();
  } else {
    if (!in.Take(static_cast<size_t>(parts) * kPartBytes)) return false;
    track.parts.resize(static_cast<size_t>(parts));
    for (AnimationFilePart& part : track.parts) {
      part.image_index = in.Int16();
      if (!in.Transform(part.transform)) return false;
    }
  }
  if (!in.Take(2)) return false;
  const int keys = in.Int16();
  if (keys < 0 || !in.Take(static_cast<size_t>(keys) * kKeyBytes)) return false;
  track.keys.resize(static_cast<size_t>(keys));
  for (AnimationFileKey& key : track.keys) {
    key.interpolate = in.Byte() == 1;
    key.duration = in.Byte();
    key.alpha = in.Byte();
    if (!in.Transform(key.transform)) return false;
  }
  return true;
}

}  // namespace

// ---- Tracks ----------------------------------------------------------------

void AnimationFileTrack::SetFrame(int frame) {
  if (keys.empty()) return;
  // The walk below only goes forward, so a frame before the current key restarts it at the first
  // key.
  if (frame < key_start) {
    key_index = 0;
    key_start = 0;
  }
  // Keys of duration 0 pass at once; the walk stops at the last key.
  const int last = static_cast<int>(keys.size()) - 1;
  // With durations 10, 5 and 8, frame 12 passes the first key (key_start 10) and stops in the
  // second, since 12 - 10 = 2 is below 5. Frames beyond the last key's duration hold that key.
  while (key_index < last && frame - key_start >= keys[key_index].duration) {
    key_start += keys[key_index].duration;
    ++key_index;
  }
  const AnimationFileKey& key = keys[key_index];
  transform = key.transform;
  alpha = key.alpha;
  if (key.interpolate && key_index < last) {
    // Only the translation and the alpha move between keys.
    const AnimationFileKey& next = keys[key_index + 1];
    const int t = frame - key_start;
    const int d = key.duration;  // above t, since the walk stopped here
    const float share = static_cast<float>(t) / static_cast<float>(d);
    transform.m[2] += (next.transform.m[2] - key.transform.m[2]) * share;
    transform.m[5] += (next.transform.m[5] - key.transform.m[5]) * share;
    // Integer arithmetic, rounded toward zero: from alpha 100 to 200 with t = 2 and d = 5 this
    // gives 100 + 200 / 5 = 140.
    alpha += (next.alpha - key.alpha) * t / d;
  }
}

// ---- Loading ---------------------------------------------------------------

CSMAnimationFile::CSMAnimationFile() {
  kind_ = kProcessorAnimationFile;
}

bool CSMAnimationFile::Load(const uint8_t* bytes, size_t size) {
  // The old content goes first, so a failed load leaves an empty file that is not ready rather
  // than the previous one.
  tracks_.clear();
  ready_ = loaded_ = false;
  frame_count_ = frames_per_second_ = track_count_ = image_count_ = 0;
  // The size test comes before memcmp, which needs four bytes, and the upper limit keeps the
  // reader's cast to int valid.
  if (bytes == nullptr || size < kHeaderBytes || size > INT32_MAX || std::memcmp(bytes, kMagic, 4) != 0) {
    return false;
  }
  MwanReader in(bytes, size);
  in.Take(kHeaderBytes);
  for (int i = 0; i < 4; ++i) in.Byte();
  const int frames = in.Int16();
  const int rate = in.Int16();
  const int tracks = in.Int16();
  const int images = in.Int16();
  // Checked before the vector is made: 10 tracks need at least 40 bytes after the header. The
  // frame rate may be 0 or less here; Update then refuses to play.
  if (frames < 0 || tracks < 0 || images < 0 ||
      static_cast<size_t>(tracks) * kSmallestTrackBytes > in.left()) {
    return false;
  }
  std::vector<AnimationFileTrack> read(static_cast<size_t>(tracks));
  for (AnimationFileTrack& track : read) {
    if (!ReadTrack(in, track)) return false;
  }
  if (in.Exhausted()) return false;
  tracks_ = std::move(read);
  frame_count_ = frames;
  frames_per_second_ = rate;
  track_count_ = tracks;
  image_count_ = images;
  loaded_ = true;
  SetAllTracks(0);
  return true;
}

// All or nothing: one index out of range leaves every part at -1. The first pass checks all the
// indices, so the second never looks outside the list.
bool CSMAnimationFile::ResolveImages(const std::vector<int>& image_ids) {
  ready_ = false;
  bool fits = loaded_ && static_cast<int>(image_ids.size()) == image_count_;
  for (const AnimationFileTrack& track : tracks_) {
    for (const AnimationFilePart& part : track.parts) {
      if (part.image_index < 0 || part.image_index >= static_cast<int>(image_ids.size())) fits = false;
    }
  }
  for (AnimationFileTrack& track : tracks_) {
    for (AnimationFilePart& part : track.parts) part.image_id = fits ? image_ids[part.image_index] : -1;
  }
  ready_ = fits;
  return fits;
}

void CSMAnimationFile::SetClipRect(const RECT* clip) {
  clip_ = clip != nullptr ? std::make_unique<RECT>(*clip) : nullptr;
}

// ---- Playing ---------------------------------------------------------------

void CSMAnimationFile::SetAllTracks(int frame) {
  for (AnimationFileTrack& track : tracks_) track.SetFrame(frame);
}

void CSMAnimationFile::OnAttach() {
  SetAllTracks(0);
  current_frame_ = 0;
}

void CSMAnimationFile::OnFrame(int, bool) {}

bool CSMAnimationFile::Update(int now) {
  if (!playing_ || hidden_ || paused_ || suspended_) return false;
  if (frames_per_second_ <= 0) return false;  // no frame rate: it does not play
  if (just_started_) {
    // Moves the origin back so that playing begins at start_frame_: frame 30 at 25 frames per
    // second is 1200 ms, and 1200 * 25 / 1000 gives 30 again below.
    start_time_ = now - static_cast<int>(static_cast<int64_t>(start_frame_) * 1000 / frames_per_second_);
    just_started_ = false;
    if (!start_delay_pending_) Notify(kNotifyStarted);
  }
  if (current_frame_ >= frame_count_) return false;
  if (start_delay_pending_) {
    if (now - start_time_ < start_delay_) return false;
    // Shifts the origin by the delay, so the wait itself does not count as frames.
    start_time_ += start_delay_;
    start_delay_pending_ = false;
    Notify(kNotifyStarted);
  }
  // The product is 64 bits wide because at 30 frames per second it would overflow an int after
  // about 20 hours.
  const int64_t reached = static_cast<int64_t>(now - start_time_) * frames_per_second_ / 1000;
  // Capped, so a late update that jumps past the end still lands on frame_count_ and reports the
  // end. The test of current_frame_ above then stops further updates.
  const int frame = static_cast<int>(std::min<int64_t>(reached, frame_count_));
  if (frame == current_frame_) return false;
  SetAllTracks(frame);
  if (frame >= frame_count_) {
    OnFrame(frame, true);
    NotifyValues(kNotifyKeyFrame, frame, 1);
  }
  // Set after the notification, so a handler still sees the previous frame in current_frame_.
  current_frame_ = frame;
  return true;
}

void CSMAnimationFile::Draw() {
  if (hidden_ || !ready_ || owner_ == nullptr) return;
  if (!playing_) {
    if (!show_when_stopped_) return;
  } else if (current_frame_ >= frame_count_ && !show_when_finished_) {
    return;
  }
  if (start_delay_pending_ && start_delay_ > 0 && !show_while_delayed_) return;
  for (const AnimationFileTrack& track : tracks_) {
    if (track.keys.empty() || track.alpha <= 0) continue;  // a track without keys draws nothing
    CSMMatrix3 placed = track.transform;
    if (x_ != 0 || y_ != 0) placed.Translate(static_cast<float>(x_), static_cast<float>(y_));
    // The first part lies on top.
    for (auto part = track.parts.rbegin(); part != track.parts.rend(); ++part) {
      CSMMatrix3 combined;
      // A single part has no transform in the file, so the track's alone places it.
      if (track.parts.size() > 1) {
        CSMMatrix3::Multiply(combined, placed, part->transform);
      } else {
        combined = placed;
      }
      owner_->DrawImageById(part->image_id, 0, 0, nullptr, &combined, track.alpha, clip_.get());
    }
  }
}

// ---- Pause and suspension --------------------------------------------------

void CSMAnimationFile::Pause(bool paused) {
  // Pause and suspension share one pause clock, so each passes the other's flag along with its
  // own. The result is added to start_time_, which keeps held time out of the frame count.
  start_time_ += SetHeld(paused_, paused, suspended_, pause_start_, pause_clock_running_);
}

void CSMAnimationFile::Suspend(bool suspended) {
  start_time_ += SetHeld(suspended_, suspended, paused_, pause_start_, pause_clock_running_);
}
