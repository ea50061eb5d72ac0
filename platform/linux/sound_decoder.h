// Decoding of sound files (WAV, OGG Vorbis and whatever else libsndfile
// reads) into stereo frames at the output frequency.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/files.h"

namespace platform {

// The longest sample decoded into memory; longer sounds are streams.
constexpr uint32_t kMaxSampleSeconds = 300;

// A file read from a block of memory that the caller keeps alive.
class SpanFileReader : public FileReader {
 public:
  explicit SpanFileReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t Size() override { return bytes_.size(); }
  bool Seek(uint64_t offset) override;
  size_t Read(void* buffer, size_t size) override;

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

// Decodes a sound file while it plays: interleaved stereo float frames at
// `output_rate`, converted from the file's rate by linear interpolation.
// A mono file plays on both sides; of more channels the first two play.
class SoundDecoder {
 public:
  // Null when the file is not a sound the decoder reads, or has a rate or
  // channel count out of reason.
  static std::unique_ptr<SoundDecoder> Open(std::unique_ptr<FileReader> file, int output_rate);
  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  // Output frames the file holds, as its header says.
  uint64_t length() const { return length_; }
  // Up to `frames` frames into `out` (2 floats each); fewer only at the end.
  size_t Read(float* out, size_t frames);
  // Moves to an output frame; false when the file cannot seek there.
  bool Seek(uint64_t frame);

 private:
  struct Handle;
  SoundDecoder() = default;
  // Makes the window hold source frames `index` and `index + 1`, as far as
  // the file has them; false when `index` lies past the end.
  bool Window(uint64_t index);

  std::unique_ptr<FileReader> file_;
  Handle* handle_ = nullptr;
  int source_rate_ = 0;
  int source_channels_ = 0;
  int output_rate_ = 0;
  uint64_t length_ = 0;
  uint64_t next_frame_ = 0;  // the next output frame
  std::vector<float> window_;  // stereo source frames from window_start_
  uint64_t window_start_ = 0;
  size_t window_frames_ = 0;
  bool at_end_ = false;  // the file has nothing after the window
  std::vector<float> scratch_;
};

// A whole sound decoded into memory: interleaved 16-bit stereo frames at
// `output_rate`. False (and `out` empty) when the bytes are not a sound, or
// the sound is empty or longer than kMaxSampleSeconds.
bool DecodeSample(std::span<const uint8_t> bytes, int output_rate, std::vector<int16_t>* out);

}  // namespace platform
