// Our inflate on arbitrary zlib streams, whole and handed out in pieces, with
// the vector loops and the plain ones.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/codec/codec_vector.h"
#include "runtime/codec/inflate.h"

namespace {

// Splits the data at every `step` bytes.
class Pieces final : public InflateSource {
 public:
  Pieces(const uint8_t* data, size_t size, size_t step) : data_(data), size_(size), step_(step) {}
  bool NextPiece(const uint8_t** begin, const uint8_t** end) override {
    if (offset_ >= size_) return false;
    size_t n = size_ - offset_ < step_ ? size_ - offset_ : step_;
    *begin = data_ + offset_;
    *end = *begin + n;
    offset_ += n;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t step_;
  size_t offset_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // The first two bytes choose the output size and the piece size.
  const size_t out_size = (static_cast<size_t>(data[0]) << 8 | data[1]) * 4;
  const size_t step = 1 + data[2] % 64;
  data += 3;
  size -= 3;
  std::vector<uint8_t> out(out_size);
  size_t whole = 0;
  const bool ok = InflateZlib(data, size, out.data(), out.size(), &whole);
  std::vector<uint8_t> first(out.begin(), out.begin() + static_cast<ptrdiff_t>(whole));
  Pieces pieces(data, size, step);
  size_t split = 0;
  const bool split_ok = InflateZlib(&pieces, out.data(), out.size(), &split);
  // The answer must not depend on how the data is cut.
  if (ok != split_ok || whole != split || (ok && !std::equal(first.begin(), first.end(), out.begin()))) {
    __builtin_trap();
  }
  // Nor on whether the vector loops run.
  const bool vector = UseVectorCodecLoops(false);
  size_t plain = 0;
  const bool plain_ok = InflateZlib(data, size, out.data(), out.size(), &plain);
  UseVectorCodecLoops(vector);
  if (ok != plain_ok || (ok && (whole != plain || !std::equal(first.begin(), first.end(), out.begin())))) {
    __builtin_trap();
  }
  return 0;
}
