/*
 * Decodes sound files through libsndfile into stereo at the caller's output rate. libsndfile pulls
 * bytes from a FileReader through the callbacks below; decoded frames pass into a small sliding
 * window, from which reading interpolates between neighbouring source frames. Positions given to
 * and counted by the decoder's callers are output frames, while the window counts source frames.
 * Whole samples take the same path from memory and end as 16-bit values.
 */
#include "platform/linux/sound_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

constexpr int kMaxRate = 384000;
// Below telephone quality a file is no sound of ours, and resampling it up
// would make a few bytes into minutes of work.
constexpr int kMinSourceRate = 4000;
constexpr int kMaxChannels = 8;
constexpr size_t kChunkFrames = 4096;

// The pointer here must be a FileReader, not the VioState that libsndfile hands to the callbacks;
// VioStateLength unwraps it.
sf_count_t VioLength(void* user) { return static_cast<sf_count_t>(static_cast<FileReader*>(user)->Size()); }

// libsndfile's virtual files keep their own position; the reader follows it.
struct VioState {
  FileReader* file;
  sf_count_t position;
};

sf_count_t VioSeek(sf_count_t offset, int whence, void* user) {
  auto* state = static_cast<VioState*>(user);
  sf_count_t size = static_cast<sf_count_t>(state->file->Size());
  sf_count_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? state->position + offset : size + offset;
  // The end itself is a valid position; a refused seek leaves the old one in place.
  if (target < 0 || target > size) return -1;
  state->position = target;
  return target;
}

sf_count_t VioRead(void* buffer, sf_count_t count, void* user) {
  auto* state = static_cast<VioState*>(user);
  // The reader is moved to our position before each read, so the two cannot drift apart after a
  // short or failed read.
  if (count <= 0 || !state->file->Seek(static_cast<uint64_t>(state->position))) return 0;
  size_t read = state->file->Read(buffer, static_cast<size_t>(count));
  state->position += static_cast<sf_count_t>(read);
  return static_cast<sf_count_t>(read);
}

sf_count_t VioWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t VioTell(void* user) { return static_cast<VioState*>(user)->position; }
sf_count_t VioStateLength(void* user) { return VioLength(static_cast<VioState*>(user)->file); }

}  // namespace

bool SpanFileReader::Seek(uint64_t offset) {
  if (offset > bytes_.size()) return false;
  position_ = static_cast<size_t>(offset);
  return true;
}

size_t SpanFileReader::Read(void* buffer, size_t size) {
  // Seek refuses offsets past the end, so position_ never exceeds the size and this subtraction
  // cannot wrap.
  size_t count = std::min(size, bytes_.size() - position_);
  if (count != 0) std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

// libsndfile keeps a pointer to `state` while the file is open, so the handle lives on the heap at
// an address that stays fixed.
struct SoundDecoder::Handle {
  SNDFILE* file = nullptr;
  VioState state{};
  SF_VIRTUAL_IO io{};
};

std::unique_ptr<SoundDecoder> SoundDecoder::Open(std::unique_ptr<FileReader> file, int output_rate) {
  if (file == nullptr || output_rate <= 0 || output_rate > kMaxRate) return nullptr;
  std::unique_ptr<SoundDecoder> decoder(new SoundDecoder());
  decoder->file_ = std::move(file);
  decoder->handle_ = new Handle();
  Handle& handle = *decoder->handle_;
  handle.state = {decoder->file_.get(), 0};
  handle.io = {VioStateLength, VioSeek, VioRead, VioWrite, VioTell};
  SF_INFO info{};
  handle.file = sf_open_virtual(&handle.io, SFM_READ, &info, &handle.state);
  if (handle.file == nullptr || info.samplerate < kMinSourceRate || info.samplerate > kMaxRate || info.channels <= 0 ||
      info.channels > kMaxChannels) {
    return nullptr;
  }
  decoder->source_rate_ = info.samplerate;
  decoder->source_channels_ = info.channels;
  decoder->output_rate_ = output_rate;
  uint64_t frames = info.frames > 0 ? static_cast<uint64_t>(info.frames) : 0;
  // The header's count is only a guess for the length; reading ends at the
  // real end of the data.
  frames = std::min<uint64_t>(frames, uint64_t{1} << 40);
  // The length in output frames, rounded down: 22050 frames at 22050 Hz become 44100 at 44100 Hz.
  // With frames capped at 2^40 and the rate at 384000, the product stays near 4.2e17 and fits 64
  // bits.
  decoder->length_ = frames * static_cast<uint64_t>(output_rate) / static_cast<uint64_t>(info.samplerate);
  // A sound is only a sound when its first frame decodes.
  if (!decoder->Window(0)) return nullptr;
  return decoder;
}

// The sound file is closed here in the body, while file_, which its callbacks read from, is still
// alive.
SoundDecoder::~SoundDecoder() {
  if (handle_ != nullptr && handle_->file != nullptr) sf_close(handle_->file);
  delete handle_;
}

// Brings source frame `index` into the window, and the one after it if the sound goes on, since
// interpolation needs both. False means that the frame lies past the end or could not be reached.
// Outside this call libsndfile stands just after the window's last frame, so reading on needs no
// seek.
bool SoundDecoder::Window(uint64_t index) {
  if (index >= window_start_ && index + 1 < window_start_ + window_frames_) return true;
  if (index < window_start_ || index > window_start_ + window_frames_) {
    // Not next to the window: start a new one there.
    if (sf_seek(handle_->file, static_cast<sf_count_t>(index), SEEK_SET) < 0) return false;
    window_start_ = index;
    window_frames_ = 0;
    at_end_ = false;
  } else {
    // Keep the frames from `index` on and read on after them.
    size_t keep = static_cast<size_t>(window_start_ + window_frames_ - index);
    if (keep != 0) {
      std::memmove(window_.data(), window_.data() + (window_frames_ - keep) * 2, keep * 2 * sizeof(float));
    }
    window_start_ = index;
    window_frames_ = keep;
  }
  window_.resize((kChunkFrames + 2) * 2);
  scratch_.resize(kChunkFrames * static_cast<size_t>(source_channels_));
  while (!at_end_ && window_frames_ < 2) {
    sf_count_t read = sf_readf_float(handle_->file, scratch_.data(), static_cast<sf_count_t>(kChunkFrames));
    if (read <= 0) {
      at_end_ = true;
      break;
    }
    for (sf_count_t i = 0; i < read; ++i) {
      const float* in = scratch_.data() + i * source_channels_;
      float* to = window_.data() + (window_frames_ + static_cast<size_t>(i)) * 2;
      float left = in[0];
      // Mono goes to both sides; channels after the second are dropped.
      float right = source_channels_ > 1 ? in[1] : in[0];
      // Garbage decodes to anything; keep the mixer's arithmetic finite.
      to[0] = std::isfinite(left) ? std::clamp(left, -1.0f, 1.0f) : 0.0f;
      to[1] = std::isfinite(right) ? std::clamp(right, -1.0f, 1.0f) : 0.0f;
    }
    window_frames_ += static_cast<size_t>(read);
  }
  return index < window_start_ + window_frames_;
}

size_t SoundDecoder::Read(float* out, size_t frames) {
  size_t done = 0;
  const uint64_t source = static_cast<uint64_t>(source_rate_);
  const uint64_t output = static_cast<uint64_t>(output_rate_);
  while (done < frames) {
    // The place is worked out from the frame number each time, so rounding errors do not add up.
    // From 22050 to 44100 Hz, output frame 3 gives 66150: index 1, remainder 22050, weight 0.5,
    // halfway between source frames 1 and 2.
    uint64_t scaled = next_frame_ * source;
    uint64_t index = scaled / output;
    if (!Window(index)) break;
    const float* first = window_.data() + (index - window_start_) * 2;
    // The last source frame has no successor and is blended with itself.
    const float* second = index + 1 < window_start_ + window_frames_ ? first + 2 : first;
    float weight = static_cast<float>(scaled % output) / static_cast<float>(output);
    out[done * 2] = first[0] + (second[0] - first[0]) * weight;
    out[done * 2 + 1] = first[1] + (second[1] - first[1]) * weight;
    ++done;
    ++next_frame_;
  }
  return done;
}

// Empties the window at the new source frame, so the next Window call reads on from there without
// a second seek. If libsndfile refuses, next_frame_ and the window fields stay as they were.
bool SoundDecoder::Seek(uint64_t frame) {
  uint64_t index = frame * static_cast<uint64_t>(source_rate_) / static_cast<uint64_t>(output_rate_);
  if (sf_seek(handle_->file, static_cast<sf_count_t>(index), SEEK_SET) < 0) return false;
  next_frame_ = frame;
  window_start_ = index;
  window_frames_ = 0;
  at_end_ = false;
  return true;
}

// Fills `out` with interleaved left and right values; on false it is left empty.
bool DecodeSample(std::span<const uint8_t> bytes, int output_rate, std::vector<int16_t>* out) {
  out->clear();
  std::unique_ptr<SoundDecoder> decoder =
      SoundDecoder::Open(std::make_unique<SpanFileReader>(bytes), output_rate);
  if (decoder == nullptr) return false;
  const size_t limit = static_cast<size_t>(kMaxSampleSeconds) * static_cast<size_t>(output_rate);
  // A header that announces more than a sample may hold is refused at once.
  if (decoder->length() > limit) return false;
  std::vector<float> chunk(kChunkFrames * 2);
  size_t frames = 0;
  for (;;) {
    size_t read = decoder->Read(chunk.data(), kChunkFrames);
    if (read == 0) break;
    // The header's length may be too low, so the frames really decoded are held to the limit too.
    if (frames + read > limit) {
      out->clear();
      return false;
    }
    // Two values per frame. Full scale maps to 32767 and -32767, so rounding cannot overflow 16
    // bits.
    out->resize((frames + read) * 2);
    for (size_t i = 0; i < read * 2; ++i) {
      (*out)[frames * 2 + i] = static_cast<int16_t>(std::lround(chunk[i] * 32767.0f));
    }
    frames += read;
  }
  if (frames == 0) return false;
  out->shrink_to_fit();
  return true;
}

}  // namespace platform
