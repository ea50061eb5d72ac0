// The audio device on SDL's audio output: the mixer runs in SDL's audio
// callback, 16 ms blocks of stereo float at the asked frequency.
#pragma once

#include <cstdint>

#include "platform/audio_mixer.h"

namespace platform {

class SdlAudioDevice : public MixingAudioDevice {
 public:
  ~SdlAudioDevice() override;

 protected:
  bool OpenOutput(int frequency) override;
  void CloseOutput() override;

 private:
  static void OnAudio(void* user, uint8_t* stream, int length);

  uint32_t device_ = 0;
  uint32_t wake_event_ = UINT32_MAX;  // SDL's answer when it has no type left
};

}  // namespace platform
