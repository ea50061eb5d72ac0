// Display modes and switches: the fall-back chain at start, switches during
// play with a device that fails, refused switches, focus and minimise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_manager_fakes.h"

namespace {

using screen_test::FakeDevice;
using screen_test::ManagerWorld;
using Init = FakeDevice::InitCall;

// Runs a real screen manager on a device that records its initialisations and refuses as many as a
// test asks for, then compares the recorded calls, the answers and the global display settings.
// The settings are globals shared by the manager and the tests, so a test builds its ManagerWorld
// first, which resets them, and stores its own values afterwards. Tests about starting, or about
// the shell, replace the world's manager and call Init again. Later tests send focus and display
// changes to a manager that is already running.
TEST(ScreenManagerDisplay, StartFallsBackStepByStep) {
  struct Case {
    int failures;
    bool wide;
    std::vector<Init> inits;
    bool started;
    bool hardware;  // HardwareAcceleration afterwards
  };
  // An init triple reads full screen, desktop depth, recreate. With three failures and wide
  // settings the fourth attempt repeats the first triple, but with 3D switched off, which is why
  // the last column turns false. Without wide settings there is nothing to drop, so the second
  // attempt goes straight to the desktop's depth.
  const Case cases[] = {
      {0, true, {{true, false, true}}, true, true},
      {1, true, {{true, false, true}, {true, false, true}}, true, true},  // wide settings dropped
      {1, false, {{true, false, true}, {true, true, true}}, true, true},  // the desktop's depth
      {2, true, {{true, false, true}, {true, false, true}, {true, true, true}}, true, true},
      {3, true, {{true, false, true}, {true, false, true}, {true, true, true}, {true, false, true}}, true, false},
      {4, true, {{true, false, true}, {true, false, true}, {true, true, true}, {true, false, true}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.failures << " failures, wide " << c.wide);
    ManagerWorld world(true);
    // The world has already started a manager of its own. That one goes and its recorded calls are
    // cleared, so the list below holds just the start under test.
    world.manager.reset();
    world.device.inits.clear();
    // Armed before Init, because InitDevice counts this down with each refusal: a 2 refuses two
    // attempts and lets the third through.
    world.device.fail_inits = c.failures;
    WideScreen = c.wide;
    WideScreenPossible = c.wide;
    HardwareAcceleration = 1;
    Renderer3D = 1;
    world.manager = std::make_unique<CSMScreenManager>();
    world.manager->UseDevice(&world.device);
    EXPECT_EQ(world.manager->Init(nullptr, true, -1), c.started);
    EXPECT_EQ(world.device.inits, c.inits);
    EXPECT_EQ(HardwareAcceleration != 0, c.hardware);
    // The fake clears this flag in ClearPassed3DTest, so a false here shows that the manager
    // withdrew the 3D test result when it gave up 3D.
    EXPECT_EQ(world.device.passed_3d, c.hardware);
    // Dropping the wide settings is not undone by a later success: after one failure the game
    // runs, but with WideScreen at 0.
    if (c.wide && c.failures > 0) {
      EXPECT_EQ(WideScreen, 0);
    }
    // Refused steps inside the chain are not reported one by one. Three refusals followed by a
    // success leave no error, and four refusals leave a single one.
    EXPECT_EQ(world.device.errors.size(), c.started ? 0u : 1u);
    EXPECT_EQ(world.manager->IsRunning(), c.started);
  }
}

TEST(ScreenManagerDisplay, PortraitStartGoesToAWindow) {
  ManagerWorld world(true);
  world.manager.reset();
  world.device.inits.clear();
  world.device.fail_inits = 1;
  // Stored after the world is built, since its constructor sets 1280 x 1024.
  ScreenWidth = 768;
  ScreenHeight = 1024;
  world.manager = std::make_unique<CSMScreenManager>();
  world.manager->UseDevice(&world.device);
  ASSERT_TRUE(world.manager->Init(nullptr, true, -1));
  // With a width below the height the second attempt is a window, where the landscape start above
  // tries the desktop's depth in full screen.
  EXPECT_EQ(world.device.inits, (std::vector<Init>{{true, false, true}, {false, false, true}}));
  EXPECT_EQ(FullScreenMode, 0);
  ASSERT_EQ(world.platform.windows.timers.size(), 0u);  // no game window in this test
}

TEST(ScreenManagerDisplay, SwitchesDuringPlay) {
  struct Case {
    const char* what;
    bool start_full;
    int failures;
    bool (*run)(CSMScreenManager&);
    bool answer;
    size_t new_inits;
    size_t errors;
  };
  // The lambdas capture nothing, so they convert to plain function pointers. A request for the
  // mode already in force answers true without touching the device, while an impossible window
  // answers false, also without an init or an error.
  const Case cases[] = {
      {"to full screen", false, 0, [](CSMScreenManager& m) { return m.SetFullScreen(true); }, true, 1, 0},
      {"to a window", true, 0, [](CSMScreenManager& m) { return m.SetFullScreen(false); }, true, 1, 0},
      {"already so", true, 0, [](CSMScreenManager& m) { return m.SetFullScreen(true); }, true, 0, 0},
      {"window impossible", true, 0,
       [](CSMScreenManager& m) {
         // The world's constructor sets this to 1, so the refusal is arranged here, just before
         // the request.
         WindowedPossible = 0;
         return m.SetFullScreen(false);
       },
       false, 0, 0},
      {"device fails", false, 1, [](CSMScreenManager& m) { return m.SetFullScreen(true); }, false, 1, 1},
      {"wide screen", true, 0, [](CSMScreenManager& m) { return m.SetWideScreen(true); }, true, 1, 0},
      {"wide screen fails", true, 1, [](CSMScreenManager& m) { return m.SetWideScreen(true); }, false, 1, 1},
      {"system cursor", true, 0, [](CSMScreenManager& m) { return m.SetCustomCursor(false); }, true, 1, 0},
      {"3D off", true, 0, [](CSMScreenManager& m) { return m.SetHardwareAcceleration(false); }, true, 1, 0},
      {"3D fails", true, 1,
       [](CSMScreenManager& m) {
         // The loop stores 1 for all rows; this row needs 3D off first so that the request is a
         // real change.
         HardwareAcceleration = 0;
         return m.SetHardwareAcceleration(true);
       },
       false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManagerWorld world(c.start_full);
    HardwareAcceleration = 1;
    CSMScreenManager& manager = *world.manager;
    manager.RunFrame();
    int time_before = manager.GameTime;
    size_t inits = world.device.inits.size();
    // Armed after the world has started, otherwise the Init in its constructor would use up the
    // failure.
    world.device.fail_inits = c.failures;
    EXPECT_EQ(c.run(manager), c.answer);
    EXPECT_EQ(world.device.inits.size() - inits, c.new_inits);
    EXPECT_EQ(world.device.errors.size(), c.errors);
    // Whatever happened, the switch is over and the clock runs again.
    EXPECT_EQ(DisplaySwitchDepth, 0);
    EXPECT_FALSE(manager.IsSuspended());
    world.platform.clock.Advance(100);
    manager.RunFrame();
    // A frame adds FramePeriod to GameTime even when the clock stands still, and the clock was
    // moved by 100. A switch that left the manager suspended would break this sum.
    EXPECT_EQ(manager.GameTime, time_before + manager.FramePeriod + 100);
  }
}

// The shell as the manager sees it: what it was asked, and its answers.
struct RecordingShell : CSMShellHooks {
  void ShowGameWindow() override { calls.push_back("show"); }
  void StartFrameTimer(uint32_t id, uint32_t period_ms) override {
    calls.push_back("start timer " + std::to_string(id) + " every " + std::to_string(period_ms));
  }
  void StopFrameTimer(uint32_t id) override { calls.push_back("stop timer " + std::to_string(id)); }
  // Answers without writing to calls, so this question does not show up in the expected lists
  // below.
  bool WindowedModeUsable() override { return windowed; }
  // Logged before the answer is given, so a refusal still shows as "can quit" with no "quit" after
  // it.
  bool CanQuit() override {
    calls.push_back("can quit");
    return can_quit;
  }
  bool Quit() override {
    calls.push_back("quit");
    return true;
  }
  bool windowed = true;
  bool can_quit = true;
  std::vector<std::string> calls;
};

TEST(ScreenManagerDisplay, TheShellIsAskedThroughTheHooksItHandedOver) {
  ManagerWorld world;
  RecordingShell shell;
  world.manager = std::make_unique<CSMScreenManager>();
  world.manager->UseDevice(&world.device);
  ASSERT_TRUE(world.manager->Init(&shell, false, 20));
  CSMScreenManager& manager = *world.manager;
  // A start in a window asks for the timer and does not ask to show the window.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"start timer 36211 every 200"}));

  shell.calls.clear();
  ASSERT_TRUE(manager.SetFullScreen(true));
  // The order matters in this comparison: the timer is stopped before the window is shown.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"stop timer 36211", "show"}));
  shell.windowed = false;
  EXPECT_FALSE(manager.SetFullScreen(false)) << "the shell says no window fits";

  // A setting the device cannot take: the game is asked, then quits.
  shell.calls.clear();
  world.device.fail_inits = 1;
  // Negating the current value makes this a change whatever the setting was.
  EXPECT_FALSE(manager.SetWideScreen(!WideScreen));
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"can quit", "quit"}));
  shell.calls.clear();
  shell.can_quit = false;
  // The failure armed before was used up by the previous switch, so it has to be set again.
  world.device.fail_inits = 1;
  EXPECT_FALSE(manager.SetCustomCursor(!CustomCursor));
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"can quit"}));
  world.manager.reset();  // before the shell goes
}

// A switch the player asked for, with the old settings to fall back on: a
// mode the device cannot take puts the old settings and their mode back
// without an error or a quit; only when the old mode fails too does the
// engine report and quit.
TEST(ScreenManagerDisplay, FailedSwitchFallsBackToTheOldSettings) {
  struct Case {
    const char* what;
    bool start_full;
    bool (*run)(CSMScreenManager&);
  };
  const Case cases[] = {
      {"full screen", false, [](CSMScreenManager& m) { return m.SetFullScreen(true); }},
      {"a window", true, [](CSMScreenManager& m) { return m.SetFullScreen(false); }},
      {"wide screen", true, [](CSMScreenManager& m) { return m.SetWideScreen(!WideScreen); }},
      {"the drawn cursor", true, [](CSMScreenManager& m) { return m.SetCustomCursor(!CustomCursor); }},
      {"3D off", true, [](CSMScreenManager& m) { return m.SetHardwareAcceleration(false); }},
  };
  for (bool old_mode_fails : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (old_mode_fails ? ", the old mode failing too" : ""));
      ManagerWorld world(c.start_full);
      RecordingShell shell;
      world.manager = std::make_unique<CSMScreenManager>();
      world.manager->UseDevice(&world.device);
      ASSERT_TRUE(world.manager->Init(&shell, c.start_full, 20));
      HardwareAcceleration = 1;
      CSMScreenManager& manager = *world.manager;
      const DisplaySettings before = DisplaySettings::Current();
      // The options dialog stores what the switch carries before it.
      WideScreen = 1;
      // The settings in before were read while WideScreen was still 0, so the fallback must undo
      // the 1 just stored. That 1 also means the wide screen row, which negates the setting, asks
      // for false. The manager gets a pointer to a local, and it is taken back right after the
      // switch.
      manager.SetFallbackDisplay(&before);
      shell.calls.clear();
      size_t inits = world.device.inits.size();
      // One refusal stops the requested switch; the second one also stops the return to the old
      // mode.
      world.device.fail_inits = old_mode_fails ? 2 : 1;
      EXPECT_FALSE(c.run(manager));
      manager.SetFallbackDisplay(nullptr);
      EXPECT_EQ(world.device.inits.size(), inits + 2) << "the switch, then the old mode";
      EXPECT_EQ(world.device.inits.back().full_screen, c.start_full);
      EXPECT_EQ(FullScreenMode, c.start_full ? 1 : 0);
      EXPECT_EQ(HardwareAcceleration, 1);
      EXPECT_EQ(CustomCursor, before.custom_cursor);
      if (old_mode_fails) {
        // Two inits failed, yet a single error is reported.
        EXPECT_EQ(world.device.errors.size(), 1u);
        // Searched for rather than compared as a whole list, since the switches also log timer and
        // show calls that differ between rows.
        EXPECT_NE(std::find(shell.calls.begin(), shell.calls.end(), "quit"), shell.calls.end());
      } else {
        EXPECT_EQ(WideScreen, 0) << "the carried setting is back";
        EXPECT_TRUE(world.device.errors.empty());
        EXPECT_EQ(std::find(shell.calls.begin(), shell.calls.end(), "quit"), shell.calls.end());
      }
      EXPECT_EQ(DisplaySwitchDepth, 0);
      EXPECT_FALSE(manager.IsSuspended());
      world.manager.reset();  // before the shell goes
    }
  }
}

TEST(ScreenManagerDisplay, HardwareAccelerationNeedsThe3DTest) {
  ManagerWorld world;
  // Cleared after the start, so the refusal comes from the request itself and the setting stays at
  // 0.
  world.device.passed_3d = false;
  HardwareAcceleration = 0;
  EXPECT_FALSE(world.manager->SetHardwareAcceleration(true));
  EXPECT_EQ(HardwareAcceleration, 0);
}

TEST(ScreenManagerDisplay, FocusReturnTakesTheDisplayBackInFullScreen) {
  ManagerWorld world(true);
  CSMScreenManager& manager = *world.manager;
  manager.PushScreen(world.Screen("play"), false, false);
  manager.RunFrame();
  size_t inits = world.device.inits.size();
  manager.SetActive(false);
  manager.SetActive(false);
  // The second SetActive(false) is a repeat, and the screen must not be told twice.
  EXPECT_EQ(world.log.Count("play app-off"), 1);
  int before = manager.GameTime;
  manager.RunFrame();  // frames and the clock go on while inactive
  EXPECT_EQ(manager.GameTime, before + manager.FramePeriod);
  manager.SetActive(true);
  EXPECT_TRUE(world.log.Has("play app-on"));
  EXPECT_EQ(world.device.inits.size(), inits + 1);
  // Taking the display back passes false for recreate, unlike the start, which passes true.
  EXPECT_EQ(world.device.inits.back(), (Init{true, false, false}));
}

TEST(ScreenManagerDisplay, DisplayChanges) {
  ManagerWorld world;
  CSMScreenManager& manager = *world.manager;
  size_t inits = world.device.inits.size();
  manager.OnDisplayChange(32, 1600, 1200);  // a window: the mode is set again
  EXPECT_EQ(world.device.inits.size(), inits + 1);
  EXPECT_EQ(world.device.inits.back(), (Init{false, false, false}));
  manager.OnDisplayChange(8, 1600, 1200);
  EXPECT_EQ(DesktopBitsPerPixel, 8);
}

TEST(ScreenManagerDisplay, RotatingToPortraitInFullScreenReadsTheSizeAgain) {
  ManagerWorld world(true);
  // The world starts at 1280 x 1024. The desktop is turned before the message arrives so that both
  // name the same new size.
  world.platform.display.SetDesktop({1024, 1280, 32, 60});
  size_t inits = world.device.inits.size();
  world.manager->OnDisplayChange(32, 1024, 1280);
  EXPECT_EQ(ScreenWidth, 1024);
  EXPECT_EQ(ScreenHeight, 1280);
  EXPECT_EQ(world.device.inits.size(), inits + 1);
  EXPECT_EQ(world.device.inits.back(), (Init{true, false, false}));
}

}  // namespace
