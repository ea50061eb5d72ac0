// The JPEG loader (libjpeg with our memory source and error exit) on
// arbitrary bytes. Pictures larger than 4 M pixels are skipped: a few bytes
// can announce 16384 x 16384 grey pixels, which decode correctly but slowly.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "runtime/image/image.h"
#include "runtime/image/image_jpeg.h"

namespace {

struct Errors {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

void Exit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Errors*>(cinfo->err)->jump, 1); }
void Quiet(j_common_ptr) {}

bool SmallEnough(const uint8_t* data, size_t size) {
  jpeg_decompress_struct cinfo;
  Errors errors;
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = Exit;
  errors.pub.output_message = Quiet;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  SetJpegMemorySource(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  const bool small = uint64_t{cinfo.image_width} * cinfo.image_height <= (1u << 22);
  jpeg_destroy_decompress(&cinfo);
  return small;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 2 && !SmallEnough(data, size)) return 0;
  CSMImage image;
  image.LoadFromMemory(data, size, 2);
  return 0;
}
