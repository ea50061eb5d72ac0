// The audio device for tests: nothing reaches a speaker; the test pumps the
// mixer by hand, so positions, slides and syncs move exactly as far as the
// test says.
#pragma once

#include <vector>

#include "platform/audio_mixer.h"

namespace platform {

class HeadlessAudioDevice : public MixingAudioDevice {
 public:
  ~HeadlessAudioDevice() override { Free(); }

  // Mixes `frames` frames in blocks of `block` frames (the output's block
  // size); the last block's frames stay readable in last_block().
  void Pump(size_t frames, size_t block = 1024);
  // Pumps `ms` milliseconds of sound.
  void PumpMs(uint32_t ms, size_t block = 1024);
  const std::vector<float>& last_block() const { return last_block_; }
  uint64_t frames_mixed() const { return frames_mixed_; }
  // Makes Init fail as when no output can be opened.
  void set_output_fails(bool fails) { output_fails_ = fails; }

 protected:
  bool OpenOutput(int) override { return !output_fails_; }
  void CloseOutput() override {}

 private:
  std::vector<float> last_block_;
  uint64_t frames_mixed_ = 0;
  bool output_fails_ = false;
};

}  // namespace platform
