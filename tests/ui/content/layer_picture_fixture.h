// Layer-file tests on the software drawing path: the 1024 x 768 picture
// lies in the test's own memory, to be read back pixel by pixel, and is
// written as PNG to the folder ZANDRIC_TEST_PICTURES names, for a look.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "layer_file_fixture.h"
#include "runtime/codec/png_writer.h"
#include "runtime/draw/draw_state.h"

class LayerPictureTest : public LayerFileTest {
 protected:
  // `background` is what the tests' layers fill the picture with (0xRRGGBB).
  explicit LayerPictureTest(uint32_t background) : picture_(1024 * 768, 0), background_(background) {
    Renderer3D = 0;
    SoftwareBackBuffer = SoftwarePicture{reinterpret_cast<uint8_t*>(picture_.data()), 1024 * 4};
    ScreenManager = &manager_;
  }
  ~LayerPictureTest() override {
    SoftwareBackBuffer = SoftwarePicture{};
    ScreenManager = nullptr;
  }

  // The picture's red, green and blue at a point, as 0xRRGGBB.
  uint32_t At(int x, int y) const { return picture_[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF; }
  // The pixels of the area that show something over the background.
  int Lit(const RECT& area) const {
    int lit = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) lit += At(x, y) != background_;
    }
    return lit;
  }
  void SavePicture(const std::string& name) const {
    if (const char* folder = std::getenv("ZANDRIC_TEST_PICTURES")) {
      std::vector<uint32_t> argb(picture_);
      for (uint32_t& pixel : argb) pixel |= 0xFF000000;
      WritePng(std::string(folder) + "/" + name + ".png", argb.data(), 1024, 768);
    }
  }

  std::vector<uint32_t> picture_;
  uint32_t background_;
};
