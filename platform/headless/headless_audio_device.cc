/*
 * Mixes sound in blocks on request, keeping the newest block and a running frame count.
 */
#include "platform/headless/headless_audio_device.h"

#include <algorithm>

namespace platform {

void HeadlessAudioDevice::Pump(size_t frames, size_t block) {
  // With a zero block the loop below would never end.
  if (block == 0) block = 1024;
  while (frames > 0) {
    size_t count = std::min(frames, block);
    last_block_.resize(count * 2);
    Mix(last_block_.data(), count);
    frames -= count;
    frames_mixed_ += count;
  }
}

void HeadlessAudioDevice::PumpMs(uint32_t ms, size_t block) {
  // At 44100 Hz, 10 ms gives 441 frames; fractions are cut off.
  Pump(static_cast<size_t>(static_cast<uint64_t>(ms) * static_cast<uint64_t>(frequency()) / 1000), block);
}

}  // namespace platform
