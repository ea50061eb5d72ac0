// png2jpg: turns a picture the engine reads (PNG, BMP, TGA) into a baseline
// JPEG file, for the large opaque pictures of the game's data. Transparent
// parts come out over black.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

// jpeglib.h needs FILE declared before it.
#include <jpeglib.h>

#include "runtime/image/image.h"

namespace {

constexpr int kQuality = 90;

int Fail(const char* path, const char* problem) {
  std::fprintf(stderr, "png2jpg: %s: %s\n", path, problem);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: png2jpg PICTURE OUTPUT.jpg\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return Fail(argv[1], "cannot be read");
  CSMImage image;
  if (bytes.empty() || !image.LoadFromMemory(bytes.data(), bytes.size(), 0) || image.BytesPerPixel() < 3) {
    return Fail(argv[1], "not a picture in colour");
  }
  FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) return Fail(argv[2], "cannot be written");

  // libjpeg's own error handler reports and ends the program.
  jpeg_compress_struct jpeg;
  jpeg_error_mgr errors;
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_compress(&jpeg);
  jpeg_stdio_dest(&jpeg, out);
  jpeg.image_width = static_cast<JDIMENSION>(image.GetWidth());
  jpeg.image_height = static_cast<JDIMENSION>(image.GetHeight());
  jpeg.input_components = 3;
  jpeg.in_color_space = JCS_RGB;
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, kQuality, TRUE);
  jpeg_start_compress(&jpeg, TRUE);
  const int step = image.BytesPerPixel();
  std::vector<JSAMPLE> row(static_cast<size_t>(image.GetWidth()) * 3);
  for (int y = 0; y < image.GetHeight(); ++y) {
    const uint8_t* pixel = image.Row(y);
    for (int x = 0; x < image.GetWidth(); ++x, pixel += step) {
      // Blue, green, red (and straight alpha) to red, green, blue over black.
      const int alpha = step == 4 ? pixel[3] : 255;
      for (int c = 0; c < 3; ++c) {
        const int p = pixel[2 - c] * alpha;
        row[static_cast<size_t>(x) * 3 + c] = static_cast<JSAMPLE>((p + p / 256 + 1) / 256);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&jpeg, rows, 1);
  }
  jpeg_finish_compress(&jpeg);
  jpeg_destroy_compress(&jpeg);
  const bool written = std::ferror(out) == 0;
  if (std::fclose(out) != 0 || !written) return Fail(argv[2], "could not be written completely");
  return 0;
}
