// The world the list box and text entry tests run in: a started manager on
// the headless platform, a screen that counts what reaches it, and a
// TrueType font on the box rasteriser whose glyphs all advance 9 pixels (at
// 12 points; the blank advances 5).
#pragma once

#include <string>
#include <vector>

#include "platform/window_messages.h"
#include "tests/ui/layers/layer_world.h"

namespace entry_test {

constexpr int kFontId = 900;
constexpr int kAdvance = 9;

class EntryScreen : public layer_test::TestScreen {
 public:
  bool OnCommand(int id) override {
    commands.push_back(id);
    return false;
  }
  bool OnDoubleClickCommand(int id) override {
    double_clicks.push_back(id);
    return false;
  }
  void OnReturnKey() override { ++returns; }
  void OnNotify(int source, int event, int, intptr_t value2, int) override {
    notified_texts.push_back(std::to_string(source) + " " + std::to_string(event) + " " +
                             reinterpret_cast<const char*>(value2));
  }
  std::vector<int> commands;
  std::vector<int> double_clicks;
  int returns = 0;
  std::vector<std::string> notified_texts;
};

struct EntryWorld : layer_test::LayerWorld {
  explicit EntryWorld(bool accelerated = true) : LayerWorld(accelerated) {
    auto* recording = new EntryScreen;
    screen.reset(recording);
    screen->manager_ = manager.get();
    recorder = recording;
    manager->Renderer->CreateFont("Box", 12, 0, false, false, false, 0xFFFFFF, 0, kFontId);
    font = manager->Renderer->GetFont(kFontId);
  }
  // Starts the layers at the first call, then draws on a black picture, as
  // every input event of the game ends with a draw.
  void Frame() {
    if (!started) screen->StartLayers(manager->GameTime);
    started = true;
    ASSERT_TRUE(manager->Renderer->BeginFrame(true));
    manager->Device()->FillScreenRect(RECT{0, 0, 1024, 768}, 0);
    screen->Draw();
    manager->Renderer->EndFrame();
  }
  // Keys held for what follows (the keyboard state the widgets read).
  void Hold(bool shift, bool control) {
    platform.windows.held_keys.clear();
    if (shift) platform.windows.held_keys.push_back(platform::vk::kShift);
    if (control) platform.windows.held_keys.push_back(platform::vk::kControl);
  }
  // The mouse as the window reports it (windowed: picture coordinates).
  void Move(int x, int y) {
    platform.cursors.mouse = {x, y};
    manager->OnMouseMove(0, x, y);
  }
  void Click(int x, int y) {
    platform.cursors.mouse = {x, y};
    manager->OnLButtonDown(platform::kMouseLeft, x, y);
    manager->OnLButtonUp(0, x, y);
  }
  void DoubleClick(int x, int y) {
    Click(x, y);
    manager->OnLButtonDblClk(platform::kMouseLeft, x, y);
    manager->OnLButtonUp(0, x, y);
  }

  EntryScreen* recorder = nullptr;
  CSMImageText* font = nullptr;
  bool started = false;
};

}  // namespace entry_test
