// The widget test screen that end-to-end tests play, headless through the
// game driver and in a real window under Xvfb: a screen built from
// tests/data/widgets/Data/WidgetTest.xml in a game folder of its own, which
// holds the game's data set (for its fonts and click) beside the test's
// layer file and the pictures drawn here. It reports every command and
// slider value it hears as a line of text.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/image/image.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/resources/resource_names.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

namespace widget_screen {

// ---- Pictures ---------------------------------------------------------------

// A 32-bit picture drawn pixel by pixel: `paint(x, y)` answers 0xAARRGGBB.
inline bool WritePicture(const std::filesystem::path& path, int width, int height,
                         const std::function<uint32_t(int, int)>& paint) {
  CSMImage image;
  image.width_ = width;
  image.height_ = height;
  image.bits_per_pixel_ = 32;
  if (!image.AllocPixels()) return false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t argb = paint(x, y);
      uint8_t* p = image.Row(y) + 4 * x;
      p[0] = static_cast<uint8_t>(argb), p[1] = static_cast<uint8_t>(argb >> 8);
      p[2] = static_cast<uint8_t>(argb >> 16), p[3] = static_cast<uint8_t>(argb >> 24);
    }
  }
  std::vector<uint8_t> bytes;
  if (!image.EncodeTGA(&bytes)) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A strip of cells side by side with 2-pixel gaps; `cell(i, x, y)` paints
// cell i (the gaps stay clear).
inline bool WriteStrip(const std::filesystem::path& path, int cells, int cell_w, int cell_h,
                       const std::function<uint32_t(int, int, int)>& cell) {
  return WritePicture(path, cells * (cell_w + 2) - 2, cell_h, [&](int x, int y) -> uint32_t {
    const int index = x / (cell_w + 2);
    const int inside = x % (cell_w + 2);
    return inside < cell_w ? cell(index, inside, y) : 0;
  });
}

// A box of the fill with a border two pixels wide.
inline uint32_t Boxed(int x, int y, int w, int h, uint32_t fill, uint32_t border) {
  return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? border : fill;
}

// The screen's pictures, into `folder` (the game folder's Data\Img).
inline bool WritePictures(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // Push button: normal, hover, pressed, disabled.
  const uint32_t button_fill[4] = {0xFF2E5C8A, 0xFF4A86C0, 0xFF1C3A58, 0xFF6A6A6A};
  bool ok = WriteStrip(folder / "Button.tga", 4, 160, 48, [&](int i, int x, int y) {
    return Boxed(x, y, 160, 48, button_fill[i], i == 1 ? 0xFFFFCC40 : 0xFF101820);
  });
  // Check box: unchecked, unchecked hovered, checked, checked hovered.
  ok &= WriteStrip(folder / "Check.tga", 4, 28, 28, [](int i, int x, int y) -> uint32_t {
    const uint32_t fill = i % 2 == 1 ? 0xFFFFF2C8 : 0xFFF0F0F0;
    if (i >= 2 && x >= 7 && x < 21 && y >= 7 && y < 21) return 0xFF208040;
    return Boxed(x, y, 28, 28, fill, 0xFF101820);
  });
  // Radio button: unselected, selected; a ring with a dot when selected.
  ok &= WriteStrip(folder / "Radio.tga", 2, 28, 28, [](int i, int x, int y) -> uint32_t {
    const float d = std::hypot(x - 13.5f, y - 13.5f);
    if (d > 13.5f) return 0;
    if (d > 11.0f) return 0xFF101820;
    return i == 1 && d < 6.0f ? 0xFF208040 : 0xFFF0F0F0;
  });
  // Slider knob: normal, hovered.
  ok &= WriteStrip(folder / "Knob.tga", 2, 24, 36, [](int i, int x, int y) {
    return Boxed(x, y, 24, 36, i == 0 ? 0xFFD08030 : 0xFFFFB050, 0xFF301808);
  });
  ok &= WritePicture(folder / "Track.tga", 264, 10, [](int x, int y) { return Boxed(x, y, 264, 10, 0xFF0C1218, 0xFF808890); });
  ok &= WritePicture(folder / "Popup.tga", 220, 40, [](int x, int y) { return Boxed(x, y, 220, 40, 0xE0302418, 0xFFFFCC40); });
  ok &= WritePicture(folder / "Back.tga", 1024, 768, [](int, int y) {
    const uint32_t g = static_cast<uint32_t>(40 + y * 40 / 768);
    return 0xFF000000u | (g / 2) << 16 | g << 8 | (g + 10);
  });
  return ok;
}

// The game folder of the test screen: the data set of `game_folder` (its
// archive and Data folder), the layer file from `test_data` (tests/data) and
// the pictures.
inline bool MakeGameFolder(const std::filesystem::path& folder, const std::filesystem::path& game_folder,
                           const std::filesystem::path& test_data) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(folder / "Data", error);
  if (fs::exists(game_folder / "Resources.mwr")) {
    fs::copy_file(game_folder / "Resources.mwr", folder / "Resources.mwr", fs::copy_options::overwrite_existing,
                  error);
  }
  fs::copy(game_folder / "Data", folder / "Data", fs::copy_options::recursive | fs::copy_options::overwrite_existing,
           error);
  if (error) return false;
  fs::copy_file(test_data / "widgets" / "Data" / "WidgetTest.xml", folder / "Data" / "WidgetTest.xml",
                fs::copy_options::overwrite_existing, error);
  return !error && WritePictures(folder / "Data" / "Img");
}

// ---- The screen -------------------------------------------------------------

class WidgetTestScreen : public CSMScreen {
 public:
  explicit WidgetTestScreen(std::function<void(const std::string&)> report) : report_(std::move(report)) {}

  void CreateLayers() override {
    layer_ = new CSMLayer("Data\\WidgetTest.xml");
    layer_->AttachTo(manager_, 0, 0, this, nullptr);
    layers_.push_back(layer_);
    // The slider's values come to the screen, as the options dialog has them.
    if (CSMLayer* slider = layer_->FindChild(CSMResourceManager::GetResourceId("SLD_TEST_VOLUME"))) {
      slider->notify_screen_ = true;
    }
  }
  bool OnCommand(int id) override {
    report_("command " + GetResourceName(id));
    return true;
  }
  bool OnDoubleClickCommand(int id) override {
    report_("double " + GetResourceName(id));
    return true;
  }
  void OnNotify(int source, int event, int value, intptr_t phase, int) override {
    if (event == kNotifySliderValue) {
      report_("slider " + GetResourceName(source) + " " + std::to_string(value) + " " + std::to_string(phase));
    }
  }
  CSMLayer* layer() const { return layer_; }

 private:
  std::function<void(const std::string&)> report_;
  CSMLayer* layer_ = nullptr;
};

}  // namespace widget_screen
