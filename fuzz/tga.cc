// The TGA loader on arbitrary bytes, then written back; also the loader's
// guessing path, which tries every format in turn.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/image/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSMImage image;
  if (image.LoadFromMemory(data, size, 3)) {
    std::vector<uint8_t> out;
    image.EncodeTGA(&out);
    image.EncodeBMP(&out);
  }
  CSMImage guessed;
  guessed.LoadFromMemory(data, size, 0);
  return 0;
}
