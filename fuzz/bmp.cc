// The BMP loader on arbitrary bytes, as a file and as a resource (no file
// header), then written back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/image/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSMImage image;
  if (image.LoadFromMemory(data, size, 1)) {
    std::vector<uint8_t> out;
    image.EncodeBMP(&out);
  }
  CSMImage resource;
  if (resource.DecodeBMP(data, size)) {
    std::vector<uint8_t> out;
    resource.EncodeTGA(&out);
  }
  return 0;
}
