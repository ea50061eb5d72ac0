// The screen base class: its fade steps, activation, dimming, the focus chain
// of its text entries and command propagation.
#include "ui/layers/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/headless/memory_files.h"
#include "runtime/core/app_globals.h"
#include "runtime/screen/screen_manager.h"
#include "ui/layers/layer.h"
#include "ui/widgets/text_entry.h"

namespace {

// Most tests here drive a bare screen without a manager: they set its fields by hand, call one
// method and compare the fields, or the hook calls that TestScreen and Listener log into this
// shared list. Since the list outlives a test, those that read it clear it first. The last tests
// put screens and images into a running manager over RecordingDevice, which draws nothing and
// keeps only the fade rectangles.
std::vector<std::string> events;

class TestScreen : public CSMScreen {
 public:
  void CreateLayers() override {}
  void OnShown() override { events.push_back("shown"); }
  void OnActiveChanging() override { events.push_back("changing"); }
  void OnActiveChanged() override { events.push_back("changed"); }
  // Claims id 1 alone, so any other command goes on to the listeners.
  bool OnCommand(int id) override {
    events.push_back("screen " + std::to_string(id));
    return id == 1;
  }
  void OnAppActivate(bool active) override { events.push_back(active ? "app on" : "app off"); }
};

class Listener : public CSMLayer {
 public:
  // Marked as started by hand, since no manager starts these layers.
  explicit Listener(std::string name) : name_(std::move(name)) { started_ = true; }
  bool OnCommand(int id) override {
    events.push_back(name_ + " " + std::to_string(id));
    // Claims id 3 alone, which shows that the walk ends at the first listener that answers true.
    return id == 3;
  }
  // Logs the state handed down from above and not the layer's own flag, so the entry is right only
  // if that state is updated before the hook runs.
  void OnEnabledChanged() override { events.push_back(name_ + (parent_enabled_ ? " enabled" : " disabled")); }

 private:
  std::string name_;
};

class Painter : public CSMLayer {
 public:
  explicit Painter(RECT drawn) : drawn_(drawn) {}
  // Reports fixed bounds without drawing; the screen's dimming works from these bounds.
  void OnDraw() override { drawn_bounds_ = drawn_; }

 private:
  RECT drawn_;
};

TEST(Screen, FadeSteps) {
  struct Case {
    int kind;
    int elapsed;
    int alpha;
    bool still_fading;
    bool closed;
  };
  // Alpha follows 255 * elapsed / 425, rounded down: 424 gives 254, and a fade out at 100 gives
  // 255 - 60 = 195. At 425 the fade is over, and a later step such as 900 stays at 255 and does
  // not run past it.
  const Case cases[] = {
      {kScreenFadeIn, 0, 0, true, false},     {kScreenFadeIn, 424, 254, true, false},
      {kScreenFadeIn, 425, 255, false, false}, {kScreenFadeIn, 900, 255, false, false},
      {kScreenFadeOut, 100, 195, true, false}, {kScreenFadeOut, 424, 1, true, false},
      {kScreenFadeOut, 425, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " at " << c.elapsed);
    events.clear();
    TestScreen screen;
    screen.fade_kind_ = c.kind;
    screen.fade_duration_ = kScreenFadeMs;
    // Without this flag the next step would measure from a start time that was never set.
    screen.fade_first_step_ = true;
    bool closed = false;
    EXPECT_TRUE(screen.StepFade(1000, closed));  // the first step only records the start
    EXPECT_EQ(screen.fade_start_, 1000);
    EXPECT_EQ(screen.StepFade(1000 + c.elapsed, closed), c.still_fading);
    EXPECT_EQ(screen.alpha_, c.alpha);
    // The outcome is read only once a fade has ended: a fade out asks for the screen to be closed,
    // a fade in does not.
    if (!c.still_fading) {
      EXPECT_EQ(closed, c.closed);
      EXPECT_EQ(screen.fade_kind_, kScreenFadeNone);
      // The end of a fade in runs OnShown once; a fade out ends without any hook.
      EXPECT_EQ(events.size(), c.kind == kScreenFadeIn ? 1u : 0u);
    }
  }
}

TEST(Screen, ActivationDisablesTheTreeAndHooksRunOnlyOnChange) {
  events.clear();
  TestScreen screen;
  auto* layer = new Listener("panel");
  layer->children_.push_back(new Listener("child"));
  // The tree is put together by hand without an attach, so the link to the parent has to be set
  // too.
  layer->children_[0]->parent_ = layer;
  screen.layers_.push_back(layer);
  // The screen is active from the start, so this call changes nothing and must run no hook.
  screen.SetActive(true, true);
  EXPECT_TRUE(events.empty());
  screen.SetActive(false, false);
  // The screen's hooks enclose the walk through the tree, and a child is told before its parent.
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "child disabled", "panel disabled", "changed"}));
  EXPECT_FALSE(screen.dim_when_inactive_);
  EXPECT_EQ(screen.dim_level_, 0);  // not dimmed: the level stays
  events.clear();
  screen.SetActive(true, true);
  // This time dimming is asked for, so the call also sets the dim level, which the earlier one
  // left at 0.
  EXPECT_EQ(screen.dim_level_, 28);
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "child enabled", "panel enabled", "changed"}));
}

TEST(Screen, CommandsGoToTheScreenFirstThenListenersNewestFirst) {
  TestScreen screen;
  Listener old_one("old");
  Listener hidden("hidden");
  Listener newest("newest");
  // Set directly on the field, so the listener stays in the list and is merely passed over.
  hidden.visible_ = false;
  screen.AddCommandListener(&old_one);
  screen.AddCommandListener(&hidden);
  screen.AddCommandListener(&newest);
  struct Case {
    int id;
    bool handled;
    std::vector<std::string> asked;
  };
  // Id 1 stops at the screen. Id 2 is claimed by nobody and so shows the full order, last added
  // first, with the hidden one left out. Id 3 stops at the newest, and the old one is not asked.
  const Case cases[] = {
      {1, true, {"screen 1"}},
      {2, false, {"screen 2", "newest 2", "old 2"}},
      {3, true, {"screen 3", "newest 3"}},
  };
  for (const Case& c : cases) {
    events.clear();
    EXPECT_EQ(screen.PropagateCommand(c.id), c.handled);
    EXPECT_EQ(events, c.asked);
  }
  // With this flag off, being hidden no longer matters, and the listener takes its usual place
  // between the other two.
  hidden.active_only_when_shown_ = false;
  events.clear();
  screen.PropagateCommand(2);
  EXPECT_EQ(events, (std::vector<std::string>{"screen 2", "newest 2", "hidden 2", "old 2"}));
}

TEST(Screen, TabMovesTheFocusAroundTheChain) {
  TestScreen screen;
  CSMTextEntryLayer entries[3]{{20, 100, 12, false}, {20, 100, 12, false}, {20, 100, 12, false}};
  // The texts are set before the entries are added, because the first one added takes the focus
  // and selects its text at once: caret at 3, the length of "Ann", and anchor at 0.
  entries[0].SetText("Ann");
  entries[1].SetText("");
  entries[2].SetText("Bo");
  screen.AddTextEntry(&entries[0]);
  EXPECT_TRUE(entries[0].focused_);
  EXPECT_EQ(entries[0].caret_, 3);
  EXPECT_EQ(entries[0].anchor_, 0);  // the whole text selected
  screen.FocusNextTextEntry();  // one entry: nothing
  EXPECT_EQ(screen.focus_index_, 0);
  screen.AddTextEntry(&entries[1]);
  screen.AddTextEntry(&entries[2]);
  // Later entries join the end of the chain without taking the focus.
  EXPECT_EQ(screen.focus_index_, 0);
  screen.FocusPreviousTextEntry();
  // Going back from index 0 wraps to the last entry, and the next step forward wraps to 0 again.
  EXPECT_EQ(screen.focus_index_, 2);
  EXPECT_FALSE(entries[0].focused_);
  EXPECT_TRUE(entries[2].focused_);
  screen.FocusNextTextEntry();
  EXPECT_EQ(screen.focus_index_, 0);
  screen.FocusNextTextEntry();
  EXPECT_EQ(screen.focus_index_, 1);
  EXPECT_EQ(entries[1].anchor_, -1);  // an empty text has no selection
  CSMTextEntryLayer stranger(20, 100, 12, false);
  screen.SetFocusedTextEntry(&stranger);
  // An entry that is not in the chain cannot take the focus; the index stays where it was.
  EXPECT_EQ(screen.focus_index_, 1);
  screen.SetFocusedTextEntry(&entries[2]);
  EXPECT_EQ(screen.focus_index_, 2);
  // An inactive screen ignores the step, so the focus stays put while another screen is in front.
  screen.active_ = false;
  screen.FocusNextTextEntry();
  EXPECT_EQ(screen.focus_index_, 2);
  // The chain points at entries on the stack, which die before the screen does, so it is emptied
  // first.
  screen.focus_chain_.clear();
}

TEST(Screen, AppActivationRefocusesTheEntry) {
  events.clear();
  TestScreen screen;
  CSMTextEntryLayer entry(20, 100, 12, false);
  entry.SetText("Mira");
  screen.AddTextEntry(&entry);
  screen.NotifyAppActivate(false);
  // The entry loses the focus but stays in the chain, which is how the screen finds it again when
  // the application returns.
  EXPECT_FALSE(entry.focused_);
  screen.NotifyAppActivate(true);
  EXPECT_TRUE(entry.focused_);
  EXPECT_EQ(events, (std::vector<std::string>{"app off", "app on"}));
  screen.focus_chain_.clear();
}

// A screen inside a running manager: it draws its layers and, while
// inactive, dims what they drew.
class RecordingDevice : public CSMScreenDevice {
 public:
  int32_t InitDevice(bool, bool, bool) override { return 0; }
  void ReportError(int32_t) override {}
  int32_t GetRefreshRate() override { return 60; }
  bool Passed3DTest() override { return true; }
  void ClearPassed3DTest() override {}
  void ReleaseExclusive() override {}
  bool BeginFrame() override { return true; }
  void EndFrame() override {}
  void Present() override {}
  bool WaitForVBlank() override { return false; }
  void SetWaitForVBlank(bool) override {}
  void FillScreenRect(const RECT&, uint32_t) override {}
  // Keeps the rectangle and the alpha and drops the colour; the newest call is at the back.
  void FadeScreenRect(const RECT& rect, uint32_t, int alpha) override { fades.push_back({rect, alpha}); }
  void DrawImage(int, int, int, bool) override {}
  bool LoadImageFromResource(int) override { return true; }
  bool LetterboxActive() override { return false; }
  RECT ViewportRect() override { return {0, 0, 1024, 768}; }
  POINT VirtualScreenExtent() override { return {1024, 0}; }
  void SetCursorImage(const RECT&, int) override {}
  bool DrawsCursor() override { return true; }
  void EraseCursor() override {}
  std::vector<std::pair<RECT, int>> fades;
};

TEST(Screen, InactiveScreenDimsWhatItsLayersDrew) {
  platform::HeadlessPlatform world;
  platform::MemoryFiles files;
  platform::ScopedService<platform::Files> install_files{&files};
  ResetAppGlobals();
  // Declared outside the inner block because the manager uses it until its own end.
  RecordingDevice device;
  {
    CSMScreenManager manager;
    manager.UseDevice(&device);
    ASSERT_TRUE(manager.Init(nullptr, false, -1));
    auto* below = new TestScreen;
    below->layers_.push_back(new Painter({10, 20, 110, 220}));
    below->layers_.push_back(new Painter({50, 50, 300, 100}));
    auto* empty = new TestScreen;
    manager.PushScreen(below, false, false);
    manager.RunFrame();
    // An active screen is not dimmed, so its first frame makes no fade call.
    EXPECT_TRUE(device.fades.empty());
    manager.PushScreen(empty, true, false);
    // The dimming deepens over several frames; 30 are enough for it to reach its final level.
    for (int frame = 0; frame < 30; ++frame) manager.RunFrame();
    ASSERT_FALSE(device.fades.empty());
    // One rectangle around both painters and not one for each: the smallest left and top, 10 and
    // 20, and the largest right and bottom, 300 and 220.
    EXPECT_EQ(device.fades.back().first, (RECT{10, 20, 300, 220}));
    EXPECT_EQ(device.fades.back().second, 128);
    EXPECT_EQ(below->dim_level_, 128);
    // The empty screen above draws no dim rectangle of its own.
    empty->SetActive(true, false);
    size_t count = device.fades.size();
    // Asks for a redraw, since a frame in which nothing changed may draw nothing and then add no
    // fade.
    RedrawNeeded = 1;
    manager.RunFrame();
    // Exactly one more call, and it belongs to the screen below; the empty one has no drawn bounds
    // to dim.
    EXPECT_EQ(device.fades.size(), count + 1);
    CloseTopScreen();
    // Gives the closed screen time to fade out and the one below time to become active again.
    for (int frame = 0; frame < 60; ++frame) manager.RunFrame();
    // Covered by a screen that does not dim it: inactive, and drawn as it is.
    manager.PushScreen(new TestScreen, false, false);
    count = device.fades.size();
    for (int frame = 0; frame < 30; ++frame) {
      // Forces a redraw in every frame, so the unchanged count means drawn without dimming and not
      // merely left undrawn.
      RedrawNeeded = 1;
      manager.RunFrame();
    }
    EXPECT_FALSE(below->active_);
    EXPECT_EQ(device.fades.size(), count);
  }
  // Runs after the inner block, when the manager that uses these globals is gone.
  ResetAppGlobals();
}

}  // namespace

namespace {

TEST(Screen, LogoImageLoadsFromTheProgramFolderEitherWay) {
  platform::HeadlessPlatform world;
  platform::MemoryFiles files;
  platform::ScopedService<platform::Files> install_files{&files};
  ResetAppGlobals();
  AppFolder = "C:\\Games\\Zandric\\";
  // Our own windowed-mode button picture stands in for a logo file.
  auto picture = world.resources.Find("PNG", 51);
  ASSERT_FALSE(picture.empty());
  files.SetFile("C:\\Games\\Zandric\\MenuLogo.PNG", std::vector<uint8_t>(picture.begin(), picture.end()));
  RecordingDevice device;
  {
    CSMScreenManager manager;
    manager.UseDevice(&device);
    ASSERT_TRUE(manager.Init(nullptr, false, -1));
    EXPECT_FALSE(LoadLogoImage("Missing.PNG"));
    // A failed load leaves nothing under the logo's image id, and the size query then answers 0.
    EXPECT_EQ(manager.GetImageInfo(327).width, 0);
    // The name is joined to the program folder with or without a leading backslash, and both calls
    // find the same file.
    EXPECT_TRUE(LoadLogoImage("\\MenuLogo.PNG"));
    EXPECT_TRUE(LoadLogoImage("MenuLogo.PNG"));
    ImageInfo info = manager.GetImageInfo(327);
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(info.height, 16);
    EXPECT_EQ(info.bits_per_pixel, 32);
  }
  ResetAppGlobals();
}

}  // namespace
