// The world the list box and text entry tests run in: the widget tests'
// world (a started manager on the headless platform, drawn on the software
// path) with a screen that keeps what reaches it as the widgets send it, and
// a TrueType font on the box rasteriser whose glyphs all advance 9 pixels
// (at 12 points; the blank advances 5).
#pragma once

#include <string>
#include <vector>

#include "platform/window_messages.h"
#include "tests/ui/widgets/widget_world.h"

namespace entry_test {

constexpr int kFontId = 900;
constexpr int kAdvance = 9;

// Commands are heard and passed on, so that the list box hears its arrows.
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

struct EntryWorld : widget_test::WidgetWorld {
  EntryWorld() {
    auto* recording = new EntryScreen;
    screen.reset(recording);
    screen->manager_ = manager.get();
    recorder = recording;
    font = Font(kFontId, 12);
  }
  // Keys held for what follows (the keyboard state the widgets read).
  void Hold(bool shift, bool control) {
    platform.windows.held_keys.clear();
    if (shift) platform.windows.held_keys.push_back(platform::vk::kShift);
    if (control) platform.windows.held_keys.push_back(platform::vk::kControl);
  }
  void Click(int x, int y) {
    Down(x, y);
    Up(x, y);
  }

  EntryScreen* recorder = nullptr;
  CSMImageText* font = nullptr;
};

}  // namespace entry_test
