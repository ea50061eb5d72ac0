/*
 * Keeps samples and channels in maps keyed by handle and adds the playing channels together into
 * float frames. Calls from the engine change channel state under mutex_; Mix takes the same lock
 * to read pcm or streams, apply gains, move slides on and queue sync events. DispatchSyncs later
 * takes that queue and runs the procs with the lock released. Init must succeed before anything
 * can be loaded or mixed, and Free closes the output before it clears the maps. The private
 * helpers take no lock themselves and rely on their caller holding it.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Gains and slides move in steps of this many frames (1.5 ms at 44100 Hz).
constexpr size_t kStepFrames = 64;
constexpr int kBytesPerFrame = 4;  // positions count 16-bit stereo bytes

// Clamping turns 150 into 1.0 and the negative marker values into 0.0, so callers test for the
// markers themselves before they use the result.
double VolumeFraction(int volume) { return std::clamp(volume, 0, 100) / 100.0; }
double PanFraction(int pan) { return std::clamp(pan, -100, 100) / 100.0; }

}  // namespace

// Decoded sound shared by its channels, which point back at it; it must therefore outlive them.
// The volume and pan here are only copied into channels created later.
struct MixingAudioDevice::Sample {
  std::vector<int16_t> pcm;  // interleaved stereo
  uint64_t frames = 0;
  int max_playbacks = 1;
  uint32_t flags = 0;
  double volume = 1.0;
  double pan = 0.0;
  // Grows up to max_playbacks and does not shrink; a slot whose channel has stopped is reused
  // under a new handle.
  std::vector<AudioHandle> channels;  // one per playback slot
};

// One playback, fed either by sample or by stream, with the other one null. Code that picks the
// source tests stream first and otherwise uses sample unchecked.
struct MixingAudioDevice::Channel {
  // A linear move of volume, pan or both, counted in output frames. It is active only with total
  // above zero, which keeps the divisions below valid.
  struct Slide {
    bool volume = false, pan = false, stop = false;
    double from_volume = 0, to_volume = 0, from_pan = 0, to_pan = 0;
    uint64_t total = 0, done = 0;
    bool active() const { return volume || pan; }
  };
  struct Sync {
    AudioHandle handle;
    SyncType type;
    uint64_t frame;
    SyncProc proc;
    void* user;
  };

  AudioHandle handle = 0;
  Sample* sample = nullptr;
  std::unique_ptr<SoundDecoder> stream;
  bool loop = false;
  ChannelActivity state = ChannelActivity::kStopped;
  // Makes the next ChannelPlay start from the beginning even without restart; a seek clears it.
  bool ended = false;  // stopped by reaching its end
  // Counted in frames; the public calls convert to and from bytes at 4 bytes a frame.
  uint64_t position = 0;
  uint64_t started = 0;
  double volume = 1.0;
  double pan = 0.0;
  Slide slide;
  std::vector<Sync> syncs;

  // The stored volume is stale while a slide runs, so readers come through here. Sliding from 1.0
  // to 0.0 with 11025 of 22050 frames done gives 0.5.
  double CurrentVolume() const {
    if (!slide.volume) return volume;
    return slide.from_volume + (slide.to_volume - slide.from_volume) * static_cast<double>(slide.done) /
                                   static_cast<double>(slide.total);
  }
  double CurrentPan() const {
    if (!slide.pan) return pan;
    return slide.from_pan +
           (slide.to_pan - slide.from_pan) * static_cast<double>(slide.done) / static_cast<double>(slide.total);
  }
  // Moves the slide on; true when it ended and asks for the channel to stop.
  bool AdvanceSlide(uint64_t frames) {
    if (!slide.active()) return false;
    slide.done = std::min(slide.total, slide.done + frames);
    if (slide.done < slide.total) return false;
    if (slide.volume) volume = slide.to_volume;
    if (slide.pan) pan = slide.to_pan;
    // Copied out first, because resetting the slide clears the flag.
    bool stop = slide.stop;
    slide = Slide();
    return stop;
  }
  // Settles the chosen attributes at the value reached so far. The stop request belongs to the
  // volume, so freezing the volume cancels a fade-out, while freezing pan alone lets it go on.
  void FreezeSlide(bool volume_too, bool pan_too) {
    if (volume_too && slide.volume) {
      volume = CurrentVolume();
      slide.volume = false;
      slide.stop = false;
    }
    if (pan_too && slide.pan) {
      pan = CurrentPan();
      slide.pan = false;
    }
    if (!slide.active()) slide = Slide();
  }
};

MixingAudioDevice::MixingAudioDevice() = default;
// Defined here, where Sample and Channel are complete types, as the unique_ptr maps need. The
// output is not closed at this point, since CloseOutput belongs to the derived class, which is
// already destroyed.
MixingAudioDevice::~MixingAudioDevice() = default;

bool MixingAudioDevice::Init(int device, int frequency) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (ready_) return false;
  if (device != 0 && device != 1 && device != -1) return false;
  // A frequency of zero, below zero or above 192000 falls back to 44100.
  frequency_ = frequency > 0 && frequency <= 192000 ? frequency : 44100;
  if (device != 0) {
    // The lock is held while the output opens, so a Mix that starts early waits until ready_ is
    // settled. On failure ready_ stays false and Init can be tried again.
    if (!OpenOutput(frequency_)) return false;
    output_open_ = true;
  }
  ready_ = true;
  return true;
}

void MixingAudioDevice::Free() {
  bool close = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    close = output_open_;
    // Cleared under the lock, so a second Free does not close the output again.
    output_open_ = false;
  }
  // Closing waits for the output's thread, which may be waiting for the lock.
  if (close) CloseOutput();
  std::lock_guard<std::mutex> lock(mutex_);
  // Channels go before samples because they hold plain pointers into them. next_handle_ is not
  // reset, so handles from before Free do not come back at once after another Init.
  channels_.clear();
  samples_.clear();
  sync_channels_.clear();
  events_.clear();
  ready_ = false;
}

AudioHandle MixingAudioDevice::NewHandle() {
  // Samples, channels and syncs draw on this one counter. Zero means none, so it is skipped when
  // the count wraps.
  if (++next_handle_ == 0) ++next_handle_;
  return next_handle_;
}

MixingAudioDevice::Channel* MixingAudioDevice::FindChannel(AudioHandle handle) {
  auto found = channels_.find(handle);
  return found != channels_.end() ? found->second.get() : nullptr;
}

void MixingAudioDevice::RemoveChannel(AudioHandle handle) {
  auto found = channels_.find(handle);
  if (found == channels_.end()) return;
  // Dropping the index entries makes DispatchSyncs discard events already queued for this channel.
  for (const Channel::Sync& sync : found->second->syncs) sync_channels_.erase(sync.handle);
  channels_.erase(found);
}

AudioHandle MixingAudioDevice::SampleLoad(std::span<const uint8_t> bytes, int max_playbacks, uint32_t flags) {
  int frequency;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_ || max_playbacks < 1 || max_playbacks > 65535) return 0;
    frequency = frequency_;
  }
  auto sample = std::make_unique<Sample>();
  // Decoding can be slow, so it runs without the lock and does not hold up the mixer.
  if (!DecodeSample(bytes, frequency, &sample->pcm)) return 0;
  sample->frames = sample->pcm.size() / 2;
  sample->max_playbacks = max_playbacks;
  sample->flags = flags;
  std::lock_guard<std::mutex> lock(mutex_);
  // Checked again because Free may have run during the decoding.
  if (!ready_) return 0;
  AudioHandle handle = NewHandle();
  samples_[handle] = std::move(sample);
  return handle;
}

bool MixingAudioDevice::SampleFree(AudioHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = samples_.find(handle);
  if (found == samples_.end()) return false;
  // The channels must go first, or the mixer would read pcm that has been freed.
  for (AudioHandle channel : found->second->channels) RemoveChannel(channel);
  samples_.erase(found);
  return true;
}

AudioHandle MixingAudioDevice::SampleGetChannel(AudioHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = samples_.find(handle);
  if (found == samples_.end()) return 0;
  Sample& sample = *found->second;
  // A slot equal to the size means that none has been found yet.
  size_t slot = sample.channels.size();
  for (size_t i = 0; i < sample.channels.size(); ++i) {
    Channel* channel = FindChannel(sample.channels[i]);
    // A slot is free when its channel is gone or stopped. That includes a channel handed out but
    // not yet played, so play one before asking for the next; a paused channel keeps its slot.
    if (channel == nullptr || channel->state == ChannelActivity::kStopped) {
      slot = i;
      break;
    }
  }
  if (slot == sample.channels.size()) {
    if (sample.channels.size() < static_cast<size_t>(sample.max_playbacks)) {
      // The zero is a placeholder, filled in below before the lock is released; slot already
      // points at it.
      sample.channels.push_back(0);
    } else if (sample.flags & kAudioOverPosition) {
      // Take over the playback that has got furthest.
      uint64_t furthest = 0;
      for (size_t i = 0; i < sample.channels.size(); ++i) {
        Channel* channel = FindChannel(sample.channels[i]);
        // The first test accepts the first channel whatever its position. With positions 100, 900
        // and 400 slot 1 is taken, and on a tie the earlier slot wins. No lookup gives null here,
        // because the search above would have taken such a slot.
        if (slot == sample.channels.size() || channel->position > furthest) {
          slot = i;
          furthest = channel->position;
        }
      }
    } else {
      return 0;
    }
  }
  if (sample.channels[slot] != 0) RemoveChannel(sample.channels[slot]);
  auto channel = std::make_unique<Channel>();
  channel->sample = &sample;
  channel->loop = (sample.flags & kAudioLoop) != 0;
  channel->volume = sample.volume;
  channel->pan = sample.pan;
  AudioHandle channel_handle = NewHandle();
  channel->handle = channel_handle;
  channels_[channel_handle] = std::move(channel);
  sample.channels[slot] = channel_handle;
  return channel_handle;
}

bool MixingAudioDevice::SampleStop(AudioHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = samples_.find(handle);
  if (found == samples_.end()) return false;
  for (AudioHandle channel_handle : found->second->channels) {
    if (Channel* channel = FindChannel(channel_handle)) {
      channel->state = ChannelActivity::kStopped;
      channel->slide = Channel::Slide();
    }
  }
  return true;
}

AudioHandle MixingAudioDevice::StreamCreateFile(std::unique_ptr<FileReader> file, uint32_t flags) {
  int frequency;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_) return 0;
    frequency = frequency_;
  }
  // Opening reads the file's header: done without the lock.
  std::unique_ptr<SoundDecoder> decoder = SoundDecoder::Open(std::move(file), frequency);
  if (decoder == nullptr) return 0;
  auto channel = std::make_unique<Channel>();
  channel->stream = std::move(decoder);
  channel->loop = (flags & kAudioLoop) != 0;
  std::lock_guard<std::mutex> lock(mutex_);
  // Free may have run while the header was being read; the decoder is then discarded with the
  // channel.
  if (!ready_) return 0;
  AudioHandle handle = NewHandle();
  channel->handle = handle;
  channels_[handle] = std::move(channel);
  return handle;
}

bool MixingAudioDevice::StreamFree(AudioHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  // A sample's channel is refused, since its sample manages it.
  if (channel == nullptr || channel->stream == nullptr) return false;
  RemoveChannel(handle);
  return true;
}

bool MixingAudioDevice::SeekChannel(Channel& channel, uint64_t frame) {
  if (channel.stream != nullptr) {
    // A failed seek leaves position and ended as they were.
    if (!channel.stream->Seek(frame)) return false;
  } else {
    // Keeps position within the pcm, which MixChannel relies on for its pointer arithmetic.
    // Seeking to 5000 in a sample of 3000 frames lands on 3000.
    frame = std::min(frame, channel.sample->frames);
  }
  channel.position = frame;
  channel.ended = false;
  return true;
}

bool MixingAudioDevice::ChannelPlay(AudioHandle handle, bool restart) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  if (channel == nullptr) return false;
  // Otherwise play goes on from the current position, which is how a paused or stopped channel
  // resumes.
  if (restart || channel->ended) {
    if (!SeekChannel(*channel, 0)) return false;
  }
  if (channel->state != ChannelActivity::kPlaying) channel->started = ++next_start_;
  channel->state = ChannelActivity::kPlaying;
  return true;
}

bool MixingAudioDevice::ChannelPause(AudioHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  // Only a playing channel can be paused. MixChannel then skips it, so its position and slide
  // stand still until it plays again.
  if (channel == nullptr || channel->state != ChannelActivity::kPlaying) return false;
  channel->state = ChannelActivity::kPaused;
  return true;
}

bool MixingAudioDevice::ChannelStop(AudioHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  if (channel == nullptr) return false;
  channel->state = ChannelActivity::kStopped;
  // The volume stays where the fade had got to, and no end sync is queued.
  channel->FreezeSlide(true, true);
  return true;
}

ChannelActivity MixingAudioDevice::ChannelIsActive(AudioHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  return channel != nullptr ? channel->state : ChannelActivity::kStopped;
}

bool MixingAudioDevice::ChannelSetAttributes(AudioHandle handle, int, int volume, int pan) {
  std::lock_guard<std::mutex> lock(mutex_);
  bool set_volume = volume != kAudioVolumeUnchanged;
  bool set_pan = pan != kAudioPanUnchanged;
  auto found = samples_.find(handle);
  // A handle found here sets defaults for future channels; those already created keep their own
  // values.
  if (found != samples_.end()) {
    if (set_volume) found->second->volume = VolumeFraction(volume);
    if (set_pan) found->second->pan = PanFraction(pan);
    return true;
  }
  Channel* channel = FindChannel(handle);
  if (channel == nullptr) return false;
  // Only the attributes being set stop sliding: a new volume ends a fade but leaves a pan slide
  // running.
  channel->FreezeSlide(set_volume, set_pan);
  if (set_volume) channel->volume = VolumeFraction(volume);
  if (set_pan) channel->pan = PanFraction(pan);
  return true;
}

bool MixingAudioDevice::ChannelGetAttributes(AudioHandle handle, int* volume, int* pan) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  if (channel == nullptr) return false;
  // Rounding is needed because the fractions are inexact: 0.29 times 100 comes out just under 29
  // and would be cut to 28.
  if (volume != nullptr) *volume = static_cast<int>(std::lround(channel->CurrentVolume() * 100.0));
  if (pan != nullptr) *pan = static_cast<int>(std::lround(channel->CurrentPan() * 100.0));
  return true;
}

bool MixingAudioDevice::ChannelSlideAttributes(AudioHandle handle, int, int volume, int pan, uint32_t ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  if (channel == nullptr) return false;
  bool slide_volume = volume != kAudioVolumeUnchanged;
  bool slide_pan = pan != kAudioPanUnchanged;
  if (!slide_volume && !slide_pan) return true;
  bool stop = volume == kAudioVolumeFadeStop;
  // An unchanged volume or pan also gets a target here, but it is not used because its slide flag
  // stays false.
  double to_volume = stop ? 0.0 : VolumeFraction(volume);
  double to_pan = PanFraction(pan);
  // In frames: 500 ms at 44100 Hz is 22050. The product is taken in 64 bits, so a long slide does
  // not overflow.
  uint64_t total = static_cast<uint64_t>(ms) * static_cast<uint64_t>(frequency_) / 1000;
  // Values already reached stay where the running slide has them.
  double from_volume = channel->CurrentVolume();
  double from_pan = channel->CurrentPan();
  // Both attributes are frozen, so one that is not part of the new slide stops at the value it has
  // reached.
  channel->FreezeSlide(true, true);
  // A slide shorter than one frame takes effect at once, which also keeps a zero total out of the
  // divisions.
  if (total == 0) {
    if (slide_volume) channel->volume = to_volume;
    if (slide_pan) channel->pan = to_pan;
    if (stop) channel->state = ChannelActivity::kStopped;
    return true;
  }
  Channel::Slide& slide = channel->slide;
  slide.volume = slide_volume;
  slide.pan = slide_pan;
  slide.stop = stop;
  slide.from_volume = from_volume;
  slide.to_volume = to_volume;
  slide.from_pan = from_pan;
  slide.to_pan = to_pan;
  slide.total = total;
  slide.done = 0;
  return true;
}

bool MixingAudioDevice::ChannelIsSliding(AudioHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  return channel != nullptr && channel->slide.active();
}

uint64_t MixingAudioDevice::ChannelSeconds2Bytes(AudioHandle, double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Written this way round so that NaN gives 0 as well as zero and negative times.
  if (!(seconds > 0)) return 0;
  // Cutting to whole frames before multiplying keeps the result a multiple of 4: 0.5 s at 44100 Hz
  // is 22050 frames, or 88200 bytes.
  return static_cast<uint64_t>(seconds * frequency_) * kBytesPerFrame;
}

bool MixingAudioDevice::ChannelSetPosition(AudioHandle handle, uint64_t position) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  // A position inside a frame rounds down, so byte 10 means frame 2.
  return channel != nullptr && SeekChannel(*channel, position / kBytesPerFrame);
}

uint64_t MixingAudioDevice::ChannelGetPosition(AudioHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  return channel != nullptr ? channel->position * kBytesPerFrame : 0;
}

AudioHandle MixingAudioDevice::ChannelSetSync(AudioHandle handle, SyncType type, uint64_t param, SyncProc proc,
                                              void* user) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  if (channel == nullptr || proc == nullptr) return 0;
  AudioHandle sync = NewHandle();
  channel->syncs.push_back({sync, type, param / kBytesPerFrame, proc, user});
  // This index lets DispatchSyncs test whether a sync still exists without searching the channels.
  sync_channels_[sync] = handle;
  return sync;
}

bool MixingAudioDevice::ChannelRemoveSync(AudioHandle handle, AudioHandle sync) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  if (channel == nullptr) return false;
  auto found = std::find_if(channel->syncs.begin(), channel->syncs.end(),
                            [sync](const Channel::Sync& entry) { return entry.handle == sync; });
  if (found == channel->syncs.end()) return false;
  channel->syncs.erase(found);
  // An event already queued for this sync is dropped at dispatch, because its handle is no longer
  // in the index.
  sync_channels_.erase(sync);
  return true;
}

int MixingAudioDevice::DispatchSyncs() {
  std::vector<SyncEvent> events;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taking the whole queue at once lets procs run unlocked; events that fire meanwhile wait for
    // the next call.
    events.swap(events_);
  }
  int ran = 0;
  for (const SyncEvent& event : events) {
    {
      // A proc run before this one may have removed this sync.
      std::lock_guard<std::mutex> lock(mutex_);
      if (sync_channels_.count(event.sync) == 0) continue;
    }
    // The lock must be free here: a proc may call back into the device, and the mutex cannot be
    // locked twice by one thread.
    event.proc(event.sync, event.channel, 0, event.user);
    ++ran;
  }
  return ran;
}

void MixingAudioDevice::FireSyncs(Channel& channel, SyncType type, uint64_t from, uint64_t to) {
  for (const Channel::Sync& sync : channel.syncs) {
    if (sync.type != type) continue;
    // The range includes from but not to, so a sync on the border of two steps fires once: frame
    // 64 belongs to the step 64 to 128, not to 0 to 64.
    if (type == SyncType::kPosition && !(from <= sync.frame && sync.frame < to)) continue;
    events_.push_back({sync.handle, channel.handle, sync.proc, sync.user});
  }
}

// Works in steps of at most kStepFrames, so that gains follow a slide closely. The samples are
// added to out, which Mix has cleared beforehand.
void MixingAudioDevice::MixChannel(Channel& channel, float* out, size_t frames) {
  float source[kStepFrames * 2];
  size_t done = 0;
  while (done < frames && channel.state == ChannelActivity::kPlaying) {
    size_t want = std::min(frames - done, kStepFrames);
    size_t got;
    if (channel.stream != nullptr) {
      got = channel.stream->Read(source, want);
    } else {
      uint64_t left = channel.sample->frames - std::min(channel.position, channel.sample->frames);
      got = static_cast<size_t>(std::min<uint64_t>(want, left));
      const int16_t* pcm = channel.sample->pcm.data() + channel.position * 2;
      for (size_t i = 0; i < got * 2; ++i) source[i] = pcm[i] * (1.0f / 32768.0f);
    }
    double volume = channel.CurrentVolume();
    double pan = channel.CurrentPan();
    // Pan only lowers the opposite side. Volume 0.8 with pan 0.5 gives 0.4 on the left and 0.8 on
    // the right.
    float left_gain = static_cast<float>(volume * (pan > 0 ? 1.0 - pan : 1.0));
    float right_gain = static_cast<float>(volume * (pan < 0 ? 1.0 + pan : 1.0));
    float* to = out + done * 2;
    for (size_t i = 0; i < got; ++i) {
      to[i * 2] += source[i * 2] * left_gain;
      to[i * 2 + 1] += source[i * 2 + 1] * right_gain;
    }
    uint64_t before = channel.position;
    channel.position += got;
    done += got;
    // Position syncs are queued before the slide is handled, so those passed in the step that
    // completes a fade-out still fire.
    FireSyncs(channel, SyncType::kPosition, before, channel.position);
    if (channel.AdvanceSlide(got)) {
      channel.state = ChannelActivity::kStopped;
      // Leaves before the end check, so a channel stopped by a fade queues no end sync.
      break;
    }
    // A sample's length is known, so its end is noticed in the step that reaches it. A stream
    // shows its end by a short read, which may come one step later with no frames at all.
    bool at_end = got < want || (channel.sample != nullptr && channel.position >= channel.sample->frames);
    if (at_end) {
      FireSyncs(channel, SyncType::kEnd, 0, 0);
      // An empty looping sound must not loop on the spot for ever.
      if (channel.loop && channel.position > 0 && SeekChannel(channel, 0)) continue;
      channel.state = ChannelActivity::kStopped;
      channel.ended = true;
    }
  }
}

bool MixingAudioDevice::Mix(float* out, size_t frames) {
  // Done before the ready check, so the output gets silence even when the device is not ready.
  std::fill(out, out + frames * 2, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  if (!ready_) return false;
  const size_t queued = events_.size();
  for (auto& [handle, channel] : channels_) {
    if (channel->state == ChannelActivity::kPlaying) MixChannel(*channel, out, frames);
  }
  // Clamped after all channels are added, so loud parts may still cancel out: 0.8 and 0.7 and -0.6
  // give 0.9, not 0.4.
  for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  // The lock has been held since queued was read, so DispatchSyncs cannot have emptied the queue
  // in between.
  return events_.size() > queued;
}

}  // namespace platform
