// Sound fixtures made on the spot: 16-bit PCM WAV files of a sine tone.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace test_support {

inline void PutLe(std::vector<uint8_t>* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// `seconds` of a `tone` Hz sine at `amplitude` (0..1), as a WAV file.
inline std::vector<uint8_t> SineWav(double seconds, int rate = 44100, int channels = 2, double tone = 440.0,
                                    double amplitude = 0.5) {
  uint32_t frames = static_cast<uint32_t>(seconds * rate);
  uint32_t data_size = frames * static_cast<uint32_t>(channels) * 2;
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLe(&out, 36 + data_size, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(&out, 16, 4);
  PutLe(&out, 1, 2);  // PCM
  PutLe(&out, static_cast<uint32_t>(channels), 2);
  PutLe(&out, static_cast<uint32_t>(rate), 4);
  PutLe(&out, static_cast<uint32_t>(rate * channels * 2), 4);
  PutLe(&out, static_cast<uint32_t>(channels * 2), 2);
  PutLe(&out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(&out, data_size, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    double value = amplitude * std::sin(2.0 * M_PI * tone * i / rate);
    auto sample = static_cast<int16_t>(std::lround(value * 32767.0));
    for (int c = 0; c < channels; ++c) PutLe(&out, static_cast<uint16_t>(sample), 2);
  }
  return out;
}

}  // namespace test_support
