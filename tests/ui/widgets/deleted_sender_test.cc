// Widgets whose report makes the screen take them away: a screen's handler
// may delete the widget that told it (with its parent), and the widget
// touches nothing of itself afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/widgets/widget_world.h"
#include "ui/widgets/slider.h"
#include "ui/widgets/text_entry.h"

namespace widget_test {
namespace {

constexpr int kStrip = 3000;

// Takes the holder layer (and every widget in it) away at the report whose
// number it is told, counting from 1.
class DeletingScreen : public RecordingScreen {
 public:
  void OnNotify(int source, int event, int value1, intptr_t value2, int param) override {
    RecordingScreen::OnNotify(source, event, value1, value2, param);
    if (++reports != delete_at || holder == nullptr) return;
    std::erase(layers_, holder);
    holder->Release();
    delete holder;
    holder = nullptr;
  }
  CSMLayer* holder = nullptr;
  int reports = 0;
  int delete_at = 1;
};

TEST(DeletedSender, AWidgetTheScreenDeletesTouchesNothingOfItselfAfter) {
  struct Case {
    const char* name;
    bool entry;  // else a slider
    int delete_at;
    std::function<void(WidgetWorld&)> input;
  };
  const Case cases[] = {
      {"a typed character", true, 1, [](WidgetWorld& world) { world.manager->OnChar('a', 1, 0); }},
      {"the knob's press", false, 1, [](WidgetWorld& world) { world.Down(110, 310); }},
      {"the knob's drag", false, 2,
       [](WidgetWorld& world) {
         world.Down(110, 310);
         world.Move(150, 310);
       }},
      {"the knob's release", false, 2,
       [](WidgetWorld& world) {
         world.Down(110, 310);
         world.Up(110, 310);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetWorld world;
    auto* screen = new DeletingScreen;
    world.screen.reset(screen);
    screen->manager_ = world.manager.get();
    screen->delete_at = c.delete_at;
    world.Strip(kStrip, 2, 20, 20);
    CSMLayer* holder = world.AddTop(0, 0);
    screen->holder = holder;
    CSMLayer* widget = nullptr;
    if (c.entry) {
      auto* entry = world.AddChild<CSMTextEntryLayer>(holder, 100, 300, 20, 200, 30, false);
      entry->font_ = world.Font(900, 12);
      screen->AddTextEntry(entry);
      widget = entry;
    } else {
      widget = world.AddChild<CSMSliderLayer>(holder, 100, 300, kStrip, 200, 0);
    }
    widget->id_ = 55;
    widget->notify_screen_ = true;
    widget->notify_parent_ = true;  // the parent is gone by then: not told
    world.Frame();
    world.Move(110, 310);
    c.input(world);
    EXPECT_EQ(screen->holder, nullptr) << "the screen's handler ran";
    EXPECT_EQ(screen->reports, c.delete_at);
    EXPECT_EQ(world.manager->DraggedLayer, nullptr);
    world.Frame();
  }
}

}  // namespace
}  // namespace widget_test
