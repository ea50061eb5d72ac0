// The audio device: decoded samples played on channels, streams played from
// files, volume and pan with slides, pause and stop, and syncs at the end of
// a channel or at a position.
//
// The mixer runs on its own thread (SDL's audio thread) and never calls into
// the engine: a sync that fires is queued with its handle and delivered by
// DispatchSyncs on the main thread, before each frame. An event whose sync
// was removed meanwhile is dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace platform {

class FileReader;

// Samples, channels, streams and syncs; 0 is none.
using AudioHandle = uint32_t;

// Sample and stream flags.
constexpr uint32_t kAudioLoop = 1;          // the channel starts again at its end
constexpr uint32_t kAudioOverPosition = 2;  // a sample with every channel busy takes the one that played longest
constexpr uint32_t kAudioPrescan = 4;       // a stream knows its exact length when it opens

// Attribute values that leave the attribute as it is, and the slide target
// that fades a channel out and stops it.
constexpr int kAudioFrequencyUnchanged = -1;
constexpr int kAudioVolumeUnchanged = -1;
constexpr int kAudioPanUnchanged = -101;
constexpr int kAudioVolumeFadeStop = -2;

enum class ChannelActivity { kStopped = 0, kPlaying = 1, kStalled = 2, kPaused = 3 };

enum class SyncType { kEnd, kPosition };

using SyncProc = void (*)(AudioHandle sync, AudioHandle channel, uint32_t data, void* user);

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Device 1 is the default output; 0 is "no sound" (nothing is played but
  // every call works). False when the output cannot be opened.
  virtual bool Init(int device, int frequency) = 0;
  // Stops and frees every sample, stream and sync, and closes the output.
  virtual void Free() = 0;

  // A sample decoded from encoded bytes (WAV, OGG Vorbis, anything the
  // decoder reads), with at most `max_playbacks` channels at once; 0 when the
  // bytes do not decode. Flags: kAudioLoop, kAudioOverPosition.
  virtual AudioHandle SampleLoad(std::span<const uint8_t> bytes, int max_playbacks, uint32_t flags) = 0;
  virtual bool SampleFree(AudioHandle sample) = 0;
  // A channel of the sample, stopped at its start with the sample's default
  // volume and pan: a free one, else (with kAudioOverPosition) the one that
  // has played longest, else 0. A channel taken over loses its old handle.
  virtual AudioHandle SampleGetChannel(AudioHandle sample) = 0;
  // Stops every channel of the sample.
  virtual bool SampleStop(AudioHandle sample) = 0;

  // A stream decoded from `file` while it plays; 0 when it does not decode.
  // Flags: kAudioLoop, kAudioPrescan. The stream is its own channel.
  virtual AudioHandle StreamCreateFile(std::unique_ptr<FileReader> file, uint32_t flags) = 0;
  virtual bool StreamFree(AudioHandle stream) = 0;

  // Channels: sample channels and streams. On a sample handle,
  // SetAttributes sets the defaults of its future channels.
  virtual bool ChannelPlay(AudioHandle channel, bool restart) = 0;
  virtual bool ChannelPause(AudioHandle channel) = 0;
  virtual bool ChannelStop(AudioHandle channel) = 0;
  virtual ChannelActivity ChannelIsActive(AudioHandle channel) = 0;
  // Volume 0..100, pan -100 (left) .. 100 (right); the "unchanged" values
  // keep an attribute. The frequency cannot be changed and is ignored.
  virtual bool ChannelSetAttributes(AudioHandle channel, int frequency, int volume, int pan) = 0;
  // The attributes as they are now (in the middle of a slide, the value
  // reached so far).
  virtual bool ChannelGetAttributes(AudioHandle channel, int* volume, int* pan) = 0;
  // Moves volume and pan to the targets over `ms`; kAudioVolumeFadeStop
  // slides to silence and stops the channel at the end.
  virtual bool ChannelSlideAttributes(AudioHandle channel, int frequency, int volume, int pan, uint32_t ms) = 0;
  virtual bool ChannelIsSliding(AudioHandle channel) = 0;
  // Positions count bytes of the decoded sound as 16-bit stereo at the
  // output frequency.
  virtual uint64_t ChannelSeconds2Bytes(AudioHandle channel, double seconds) = 0;
  virtual bool ChannelSetPosition(AudioHandle channel, uint64_t position) = 0;
  virtual uint64_t ChannelGetPosition(AudioHandle channel) = 0;
  // A sync at the channel's end (every time it ends or loops), or when its
  // position passes `param`; 0 on an unknown channel.
  virtual AudioHandle ChannelSetSync(AudioHandle channel, SyncType type, uint64_t param, SyncProc proc,
                                     void* user) = 0;
  virtual bool ChannelRemoveSync(AudioHandle channel, AudioHandle sync) = 0;

  // Main thread, before each frame: runs the procs of the syncs that fired,
  // oldest first; an event whose sync is no longer set is dropped. Answers
  // how many procs ran.
  virtual int DispatchSyncs() = 0;
};

}  // namespace platform
