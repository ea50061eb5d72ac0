// The mixer behind both audio devices: samples, channels, streams, slides and
// syncs, mixed into interleaved stereo float frames. The SDL device calls Mix
// from SDL's audio thread; the headless device calls it when a test pumps it.
// One lock guards the state; sync procs never run under it.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_device.h"
#include "platform/linux/sound_decoder.h"

namespace platform {

class MixingAudioDevice : public AudioDevice {
 public:
  MixingAudioDevice();
  ~MixingAudioDevice() override;

  bool Init(int device, int frequency) override;
  void Free() override;

  AudioHandle SampleLoad(std::span<const uint8_t> bytes, int max_playbacks, uint32_t flags) override;
  bool SampleFree(AudioHandle sample) override;
  AudioHandle SampleGetChannel(AudioHandle sample) override;
  bool SampleStop(AudioHandle sample) override;

  AudioHandle StreamCreateFile(std::unique_ptr<FileReader> file, uint32_t flags) override;
  bool StreamFree(AudioHandle stream) override;

  bool ChannelPlay(AudioHandle channel, bool restart) override;
  bool ChannelPause(AudioHandle channel) override;
  bool ChannelStop(AudioHandle channel) override;
  ChannelActivity ChannelIsActive(AudioHandle channel) override;
  bool ChannelSetAttributes(AudioHandle channel, int frequency, int volume, int pan) override;
  bool ChannelGetAttributes(AudioHandle channel, int* volume, int* pan) override;
  bool ChannelSlideAttributes(AudioHandle channel, int frequency, int volume, int pan, uint32_t ms) override;
  bool ChannelIsSliding(AudioHandle channel) override;
  uint64_t ChannelSeconds2Bytes(AudioHandle channel, double seconds) override;
  bool ChannelSetPosition(AudioHandle channel, uint64_t position) override;
  uint64_t ChannelGetPosition(AudioHandle channel) override;
  AudioHandle ChannelSetSync(AudioHandle channel, SyncType type, uint64_t param, SyncProc proc,
                             void* user) override;
  bool ChannelRemoveSync(AudioHandle channel, AudioHandle sync) override;
  int DispatchSyncs() override;

  int frequency() const { return frequency_; }

  // Mixes the next `frames` stereo frames into `out` (overwritten); true
  // when a sync fired in them (the main thread has it to deliver).
  bool Mix(float* out, size_t frames);

 protected:
  // Opens and closes the real output; Mix must not be called after
  // CloseOutput returns.
  virtual bool OpenOutput(int frequency) = 0;
  virtual void CloseOutput() = 0;

 private:
  struct Sample;
  struct Channel;
  struct SyncEvent {
    AudioHandle sync;
    AudioHandle channel;
    SyncProc proc;
    void* user;
  };

  AudioHandle NewHandle();
  Channel* FindChannel(AudioHandle handle);
  void RemoveChannel(AudioHandle handle);
  // Mixes one channel, adding to `out`; false when the channel has stopped.
  void MixChannel(Channel& channel, float* out, size_t frames);
  void FireSyncs(Channel& channel, SyncType type, uint64_t from, uint64_t to);
  bool SeekChannel(Channel& channel, uint64_t frame);

  std::mutex mutex_;
  bool ready_ = false;
  bool output_open_ = false;
  int frequency_ = 44100;
  AudioHandle next_handle_ = 0;
  uint64_t next_start_ = 0;
  std::map<AudioHandle, std::unique_ptr<Sample>> samples_;
  std::map<AudioHandle, std::unique_ptr<Channel>> channels_;
  std::map<AudioHandle, AudioHandle> sync_channels_;  // sync -> its channel
  std::vector<SyncEvent> events_;
};

}  // namespace platform
