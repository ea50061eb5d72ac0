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
  uint32_t device_ = 0;
};

}  // namespace platform
