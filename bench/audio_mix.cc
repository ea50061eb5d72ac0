// The mixer's cost: 16 stereo channels at 44100 Hz, every one of them in a
// volume slide, mixed in 1024-frame blocks as SDL's audio thread asks for
// them. The counter core_percent is the share of one core that playing this
// in real time takes (target: under 2).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/headless/headless_audio_device.h"

namespace {

std::vector<uint8_t> StereoWav(double seconds) {
  const int rate = 44100;
  uint32_t frames = static_cast<uint32_t>(seconds * rate);
  uint32_t data_size = frames * 4;
  std::vector<uint8_t> out;
  auto put = [&out](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  put(36 + data_size, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4), put(1, 2), put(2, 2), put(rate, 4), put(rate * 4, 4), put(4, 2), put(16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put(data_size, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    auto value = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    put(static_cast<uint16_t>(value), 2);
    put(static_cast<uint16_t>(-value), 2);
  }
  return out;
}

void BM_Mix16StereoChannelsWithSlides(benchmark::State& state) {
  platform::HeadlessAudioDevice device;
  device.Init(1, 44100);
  platform::AudioHandle sample = device.SampleLoad(StereoWav(2.0), 16, platform::kAudioLoop);
  std::vector<platform::AudioHandle> channels;
  for (int i = 0; i < 16; ++i) {
    platform::AudioHandle channel = device.SampleGetChannel(sample);
    device.ChannelSetPosition(channel, static_cast<uint64_t>(i) * 4410 * 4);
    device.ChannelPlay(channel, false);
    channels.push_back(channel);
  }
  const size_t block = 1024;
  size_t blocks = 0;
  for (auto _ : state) {
    if (blocks++ % 40 == 0) {
      // New slides every second or so, between quiet and loud, left and right.
      for (size_t i = 0; i < channels.size(); ++i) {
        int volume = (blocks / 40 + i) % 2 == 0 ? 100 : 20;
        device.ChannelSlideAttributes(channels[i], -1, volume, volume == 100 ? -80 : 80, 900);
      }
    }
    device.Pump(block, block);
    benchmark::DoNotOptimize(device.last_block().data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * block));
  // Seconds of CPU per second of sound, in percent of one core.
  state.counters["core_percent"] = benchmark::Counter(
      static_cast<double>(state.iterations() * block) / 44100.0 / 100.0,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix16StereoChannelsWithSlides);

}  // namespace

BENCHMARK_MAIN();
