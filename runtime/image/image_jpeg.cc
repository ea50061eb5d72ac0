// JPEG decoding through libjpeg's 6b interface, with a data source over
// memory of our own and an error exit that returns to the loader.
#include "runtime/image/image_jpeg.h"

#include <csetjmp>
#include <cstdio>

#include "runtime/image/image.h"

namespace {

// The standard error manager with our own exit, followed by the place the
// exit returns to.
struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf return_point;
};

// The library's source manager followed by the caller's bytes.
struct JpegMemorySource {
  jpeg_source_mgr pub;
  const JOCTET* data;
  size_t size;
  bool data_given;
};

// What the source hands out once the data is used up: an end-of-image
// marker, so that a truncated file ends instead of being read again.
constexpr JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<JpegMemorySource*>(cinfo->src);
  if (!source->data_given && source->size > 0) {
    source->data_given = true;
    source->pub.next_input_byte = source->data;
    source->pub.bytes_in_buffer = source->size;
  } else {
    source->data_given = true;
    source->pub.next_input_byte = kEndOfImage;
    source->pub.bytes_in_buffer = sizeof(kEndOfImage);
  }
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = cinfo->src;
  if (static_cast<unsigned long>(count) > source->bytes_in_buffer) {
    // Past the end of the window: leave it empty at its end.
    source->next_input_byte += source->bytes_in_buffer;
    source->bytes_in_buffer = 0;
    return;
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<size_t>(count);
}

// Warnings and traces are not shown anywhere.
void SilentOutput(j_common_ptr) {}

// Progressive files keep every coefficient of the image in memory; refuse
// the ones that would need more than this.
constexpr uint64_t kMaxCoefficientBytes = uint64_t{512} << 20;

}  // namespace

void JpegErrorExit(j_common_ptr cinfo) {
  // The message is formatted, as the library expects, and dropped.
  char message[JMSG_LENGTH_MAX > 200 ? JMSG_LENGTH_MAX : 200];
  (*cinfo->err->format_message)(cinfo, message);
  auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  std::longjmp(errors->return_point, 1);
}

void SetJpegMemorySource(j_decompress_ptr cinfo, const uint8_t* bytes, size_t size) {
  auto* source = static_cast<JpegMemorySource*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegMemorySource)));
  source->pub.init_source = InitSource;
  source->pub.fill_input_buffer = FillInputBuffer;
  source->pub.skip_input_data = SkipInputData;
  source->pub.resync_to_restart = jpeg_resync_to_restart;
  source->pub.term_source = TermSource;
  source->pub.next_input_byte = nullptr;
  source->pub.bytes_in_buffer = 0;
  source->data = bytes;
  source->size = size;
  source->data_given = false;
  cinfo->src = &source->pub;
}

// Keep this function free of locals with destructors: the library's errors
// come back here through longjmp.
bool CSMImage::DecodeJPEG(const uint8_t* bytes, size_t size) {
  jpeg_decompress_struct cinfo;
  JpegErrorManager errors;
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = JpegErrorExit;
  errors.pub.output_message = SilentOutput;
  if (setjmp(errors.return_point) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  SetJpegMemorySource(&cinfo, bytes, size);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || cinfo.jpeg_color_space == JCS_CMYK ||
      cinfo.jpeg_color_space == JCS_YCCK || cinfo.image_width < 1 || cinfo.image_height < 1 ||
      cinfo.image_width > kMaxImageSide || cinfo.image_height > kMaxImageSide ||
      (cinfo.progressive_mode &&
       uint64_t{cinfo.image_width} * cinfo.image_height * cinfo.num_components * 2 > kMaxCoefficientBytes)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Grey files come out as colour too; libjpeg-turbo writes the image's own
  // blue-green-red order straight into its rows.
#ifdef JCS_EXTENSIONS
  cinfo.out_color_space = JCS_EXT_BGR;
#else
  cinfo.out_color_space = JCS_RGB;
#endif
  jpeg_start_decompress(&cinfo);
  width_ = static_cast<int32_t>(cinfo.output_width);
  height_ = static_cast<int32_t>(cinfo.output_height);
  bits_per_pixel_ = 24;
  if (cinfo.output_components != 3 || !AllocPixels()) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
#ifndef JCS_EXTENSIONS
  const JDIMENSION stride = cinfo.output_width * 3;
  JSAMPARRAY buffer =
      (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, stride, 1);
#endif
  int idle = 0;
  while (cinfo.output_scanline < cinfo.output_height) {
#ifdef JCS_EXTENSIONS
    // As many rows as the decoder hands out at once, into the image.
    JSAMPROW rows[16];
    const JDIMENSION first = cinfo.output_scanline;
    JDIMENSION count = 0;
    while (count < 16 && first + count < cinfo.output_height) {
      rows[count] = Row(static_cast<int>(first + count));
      ++count;
    }
    const JDIMENSION read = jpeg_read_scanlines(&cinfo, rows, count);
#else
    const JDIMENSION read = jpeg_read_scanlines(&cinfo, buffer, 1);
#endif
    if (read == 0) {
      // Our source never suspends; a reader that keeps delivering nothing
      // is stuck.
      if (++idle > 16) {
        jpeg_destroy_decompress(&cinfo);
        return false;
      }
      continue;
    }
#ifndef JCS_EXTENSIONS
    const JSAMPLE* in = buffer[0];
    uint8_t* out = Row(static_cast<int>(cinfo.output_scanline) - 1);
    for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
      out[x * 3 + 0] = in[x * 3 + 2];
      out[x * 3 + 1] = in[x * 3 + 1];
      out[x * 3 + 2] = in[x * 3 + 0];
    }
#endif
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}
