// Sample decoding from memory: whatever the bytes, loading either fails or
// gives a sample that plays through the mixer.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/headless/headless_audio_device.h"

// libvorbis (through libsndfile) leaks its header state when an OGG file
// fails to open; the leak is theirs, not the game's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libvorbis.so\nleak:libogg.so\nleak:libsndfile.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::HeadlessAudioDevice* device = [] {
    auto* made = new platform::HeadlessAudioDevice();
    made->Init(1, 44100);
    return made;
  }();
  platform::AudioHandle sample = device->SampleLoad(std::span<const uint8_t>(data, size), 2, 0);
  if (sample != 0) {
    platform::AudioHandle channel = device->SampleGetChannel(sample);
    device->ChannelPlay(channel, true);
    device->Pump(4096, 1024);
    device->SampleFree(sample);
  }
  return 0;
}
