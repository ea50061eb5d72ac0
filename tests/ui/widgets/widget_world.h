// The world a widget test runs in: the layer tests' world (a started screen
// manager on the headless platform) with a screen that logs the commands
// and notifications its widgets send, image strips whose cells each have a
// colour of their own (so that the picture tells which cell was drawn), a
// box font, and the mouse driven through the screen manager as the window
// would drive it.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/draw/draw_state.h"
#include "runtime/draw/image_draw.h"
#include "runtime/text/image_text.h"
#include "tests/ui/layers/layer_world.h"

namespace widget_test {

// What reached the screen, in order: "command ID", "double ID",
// "notify ID event value1 value2".
class RecordingScreen : public layer_test::TestScreen {
 public:
  bool OnCommand(int id) override {
    if (on_command) on_command(id);
    log.push_back("command " + std::to_string(id));
    return true;
  }
  bool OnDoubleClickCommand(int id) override {
    log.push_back("double " + std::to_string(id));
    return true;
  }
  void OnNotify(int source, int event, int value1, intptr_t value2, int) override {
    log.push_back("notify " + std::to_string(source) + " " + std::to_string(event) + " " + std::to_string(value1) +
                  " " + std::to_string(value2));
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& entry : log) n += entry == line;
    return n;
  }
  std::vector<std::string> log;
  std::function<void(int)> on_command;  // runs before the command is logged
};

// Cell i of a strip is this colour (0xAABBGGRR), the gaps magenta.
inline uint32_t CellColour(int cell) {
  static const uint32_t kColours[] = {0xFF0000C0, 0xFF00C000, 0xFFC00000, 0xFF00C0C0, 0xFFC0C000, 0xFFC000C0};
  return kColours[cell % 6];
}
constexpr uint32_t kGapColour = 0xFFFF00FF;

struct WidgetWorld : layer_test::LayerWorld {
  // The software path: the picture in memory tells which cell was drawn.
  explicit WidgetWorld(bool accelerated = false) : LayerWorld(accelerated) {
    screen.reset(new RecordingScreen);
    screen->manager_ = manager.get();
  }
  RecordingScreen& log_screen() { return static_cast<RecordingScreen&>(*screen); }

  // A registered strip of `cells` cells of cell_w x cell_h with 2-pixel
  // gaps, side by side or (vertical) one above the other.
  CSMImage* Strip(int id, int cells, int cell_w, int cell_h, bool vertical = false) {
    const int width = vertical ? cell_w : cells * (cell_w + 2) - 2;
    const int height = vertical ? cells * (cell_h + 2) - 2 : cell_h;
    CSMImage* image = manager->Renderer->CreateImage(width, height);
    image->Fill(kGapColour);
    for (int cell = 0; cell < cells; ++cell) {
      const uint32_t c = CellColour(cell);
      const uint32_t pixel = (c & 0xFF00FF00) | (c & 0xFF) << 16 | (c >> 16 & 0xFF);  // B, G, R, A bytes
      for (int y = 0; y < cell_h; ++y) {
        for (int x = 0; x < cell_w; ++x) {
          const int px = vertical ? x : cell * (cell_w + 2) + x;
          const int py = vertical ? cell * (cell_h + 2) + y : y;
          std::memcpy(image->Row(py) + 4 * px, &pixel, 4);
        }
      }
    }
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(image->EncodeTGA(&bytes));
    delete image;
    return manager->Renderer->LoadImageFromMemory(id, bytes.data(), bytes.size(), 3, -1);
  }

  // The cell whose colour the picture shows at (x, y); -1 for none.
  int CellAt(int x, int y) const {
    const uint8_t* p = SoftwareBackBuffer.pixels + y * SoftwareBackBuffer.pitch + 4 * x;
    const uint32_t abgr = 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
    for (int cell = 0; cell < 6; ++cell) {
      if (CellColour(cell) == abgr) return cell;
    }
    return -1;
  }
  uint32_t PictureAt(int x, int y) const {
    uint32_t value;
    std::memcpy(&value, SoftwareBackBuffer.pixels + y * SoftwareBackBuffer.pitch + 4 * x, 4);
    return value;
  }

  // A box font: every glyph a filled box (see BoxGlyphRasterizer).
  CSMImageText* Font(int id, int point_size = 20) {
    manager->Renderer->CreateFont("Box", point_size, 0, false, false, false, 0xFFFFFF, 0, id);
    return manager->Renderer->GetFont(id);
  }

  // Starts the layers at the first call, then draws the screen on black,
  // so that they have drawn bounds to be hit in.
  void Frame() {
    if (!started) screen->StartLayers(manager->GameTime);
    started = true;
    ASSERT_TRUE(manager->Renderer->BeginFrame(true));
    FillScreenRect(0, nullptr);
    screen->Draw();
    manager->Renderer->EndFrame();
  }
  // The mouse as the window reports it (windowed: picture coordinates);
  // every step draws a frame after it, as a slow hand at the game does,
  // unless input comes faster than frames (the whole queue of a frame is
  // handled before it is drawn).
  void Move(int x, int y) {
    platform.cursors.mouse = {x, y};
    manager->OnMouseMove(0, x, y);
    AfterInput();
  }
  void Down(int x, int y) {
    platform.cursors.mouse = {x, y};
    manager->OnLButtonDown(1, x, y);
    AfterInput();
  }
  void Up(int x, int y) {
    platform.cursors.mouse = {x, y};
    manager->OnLButtonUp(0, x, y);
    AfterInput();
  }
  void DoubleClick(int x, int y) {
    Down(x, y);
    Up(x, y);
    manager->OnLButtonDblClk(1, x, y);
    AfterInput();
    Up(x, y);
  }
  void AfterInput() {
    if (draw_after_input) Frame();
  }

  bool started = false;
  // False: input, input, ..., then the test draws.
  bool draw_after_input = true;
};

}  // namespace widget_test
