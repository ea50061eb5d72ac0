/*
 * Runs the game application through start, message handling, the frame loop and exit against
 * headless platform services, and checks what it leaves in global variables, stored settings,
 * message boxes and windows. The fixture gives the app a fake screen device, and Start() sets the
 * command line, sets up the folders and calls Init, in that order. Messages go in by two routes:
 * straight to WindowProc, with ProcessDeferredMessages standing for the frame, or posted to the
 * headless window system and taken up by Run. Settings, globals and the deferred queue are
 * process-wide or shared with the app, so whatever a test wants to see at start must be set up
 * before Start().
 */
#include "runtime/shell/app.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_window_system.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/registry.h"
#include "runtime/screen/screen_device.h"

namespace {

using platform::SettingValue;
namespace msg = platform::msg;

// Ends in the same two names that FoldersAndNames expects in CompanyName and ProductKeyName; if
// either changes, the values stored here are no longer the ones the app reads.
constexpr const char* kKey = "Software\\Marrowick\\Zandric";
constexpr const char* k3D = "Software\\Marrowick\\Zandric\\3DSettings";

// Counts the calls that reach the application's hooks. The first screen is null, so the tests run
// an app that has a game window but no screen in it.
class TestApp : public CSMGameApp {
 public:
  CSMScreenBase* CreateFirstScreen() override {
    ++first_screens;
    return nullptr;
  }
  void ShowMainScreen() override {}
  void LoadUserData() override { ++loads; }
  void SaveUserData() override { ++saves; }
  bool CanQuit() override { return can_quit; }
  int first_screens = 0, loads = 0, saves = 0;
  bool can_quit = true;
};

// Stands in for the renderer: creates the game window as the renderer does
// and records the modes asked for.
class FakeScreenDevice : public CSMScreenDevice {
 public:
  // A negative result means failure. The window is replaced only when the caller asks for it; a
  // plain mode change just adds an entry to modes.
  int32_t InitDevice(bool full_screen, bool, bool recreate_window) override {
    // Recorded before anything can fail, so even a refused attempt leaves an entry.
    // AFailedStartDestroysWhatItMade uses that to know the device was reached.
    modes.push_back(full_screen);
    CSMGameWnd* game = GetGameApp()->GetGameWnd();
    if (recreate_window) {
      game->Destroy();
      // 0xFFFF in both coordinates is no position but a request for a centred window, as
      // WindowedPlacementIsClampedOrCentred shows.
      bool created = full_screen ? game->CreateFullScreen() : game->CreateWindowed(0xFFFF, 0xFFFF);
      if (!created) return -1;
      game->SetScreenManager(&GetGameApp()->GetScreenManager());
    }
    return fail ? -1 : 0;
  }
  void ReportError(int32_t) override {}
  int32_t GetRefreshRate() override { return 60; }
  bool Passed3DTest() override { return false; }
  void ClearPassed3DTest() override {}
  void ReleaseExclusive() override {}
  bool BeginFrame() override { return true; }
  void EndFrame() override {}
  void Present() override { ++presents; }
  bool WaitForVBlank() override { return false; }
  void SetWaitForVBlank(bool) override {}
  void FillScreenRect(const RECT&, uint32_t) override {}
  void FadeScreenRect(const RECT&, uint32_t, int) override {}
  void DrawImage(int, int, int, bool) override {}
  bool LoadImageFromResource(int) override { return true; }
  bool LetterboxActive() override { return false; }
  RECT ViewportRect() override { return {0, 0, 1024, 768}; }
  POINT VirtualScreenExtent() override { return {1024, 768}; }
  void SetCursorImage(const RECT&, int) override {}
  void EraseCursor() override {}

  std::vector<bool> modes;
  int presents = 0;
  bool fail = false;  // fails after the window is made
};

// A window that records what reaches it.
class RecordingWnd : public CSMWnd {
 public:
  // Codes are logged as decimal numbers, so the key 'A' appears as "key 65" and the character 'a'
  // as "char 97".
  void OnKeyDown(uint32_t key, uint32_t, uint32_t) override { log.push_back("key " + std::to_string(key)); }
  void OnChar(uint32_t ch, uint32_t, uint32_t) override { log.push_back("char " + std::to_string(ch)); }
  void OnMouseMove(uint32_t, int x, int y) override {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void OnLButtonDown(uint32_t, int, int) override { log.push_back("down"); }
  void OnLButtonUp(uint32_t, int, int) override { log.push_back("up"); }
  void OnTimer() override { log.push_back("timer"); }
  // Only the close command is put off to the queue. That is why the ordering test finds it logged
  // between the character and the button release, not ahead of them.
  bool ShouldDeferSysCommand(uint32_t command, int, int) override {
    return command == platform::syscmd::kClose;
  }
  bool OnSysCommand(uint32_t command, int, int) override {
    log.push_back("syscommand " + std::to_string(command));
    return true;
  }
  std::vector<std::string> log;
};

class AppTest : public ::testing::Test {
 protected:
  // Members are already built when this body runs, so the app gets its device before any test can
  // call Init. Globals and queued messages outlive a test and would otherwise carry over from the
  // one before.
  AppTest() {
    app_.GetScreenManager().UseDevice(&device_);
    ResetAppGlobals();
    ClearDeferredMessages();
    // The dot in the folder name matters: cutting the path at its first dot would spoil
    // ExeBaseName and AppFolder in FoldersAndNames.
    world_.folders.program_file = "/opt/zandric.v1/zandric";
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() / ("zandric-app-" + std::to_string(getpid()));
    world_.folders.data_folder = (dir_ / "data").string();
    world_.folders.config_folder = (dir_ / "config").string();
  }
  ~AppTest() override {
    // A folder that was never created is no error here: remove_all then simply removes nothing.
    std::filesystem::remove_all(dir_);
    ResetAppGlobals();
  }
  // Keeps Init's result instead of asserting on it, so tests of a refused or failed start can use
  // the same helper. Tests that need a running app assert started_ themselves.
  void Start(const char* command_line = "zandric") {
    app_.SetCommandLine(CSMString(command_line));
    app_.SetupFolders();
    started_ = app_.Init();
  }
  // Empty when nothing is stored under the name. An empty optional never equals a SettingValue, so
  // a missing value fails an EXPECT_EQ instead of passing as zero.
  std::optional<SettingValue> Stored(const char* key, const char* name) {
    return world_.settings.Read(platform::SettingsRoot::kUser, key, name);
  }

  // The order of these members counts. They are destroyed from the bottom up, so the app goes
  // first, while the device whose address it was given and the platform services still exist.
  platform::HeadlessPlatform world_;
  std::filesystem::path dir_;
  FakeScreenDevice device_;
  TestApp app_;
  bool started_ = false;
};

TEST_F(AppTest, FoldersAndNames) {
  Start();
  EXPECT_EQ(AppTitle, "Zandric");
  EXPECT_EQ(ProductKeyName, "Zandric");
  EXPECT_EQ(CompanyName, "Marrowick");
  // A dot in a folder name cuts nothing.
  EXPECT_EQ(ExeBaseName, "zandric");
  // Folders are held in the engine's form, with backslashes and one at the end, even though the
  // program path was given with slashes.
  EXPECT_EQ(AppFolder, "\\opt\\zandric.v1\\");
  EXPECT_EQ(SharedFolder,
            CSMString((platform::ToEnginePath((dir_ / "data").string()) + "\\Marrowick\\Zandric\\").c_str()));
  EXPECT_EQ(app_.GetHiddenClassName(), "ZandricWindowHidden");
  // Drops '-', ':' and '!' but keeps blanks and the letter above 127. The hex escape ends before
  // the 'l', which is no hex digit, so it is the single byte C9.
  EXPECT_EQ(MakeProductKeyName("Zan-dric: The \xC9lixir!"), "Zandric The \xC9lixir");
  // Both the folder and the extension are cut off.
  EXPECT_EQ(GetFileNamePart("C:\\games\\zandric.exe"), "zandric");
  EXPECT_EQ(VersionText.Left(2), "v.");
}

// Puts values that are too large, too small, of the wrong type or absent into one tree, to show
// that reading clamps or falls back to a default and the start still succeeds.
TEST_F(AppTest, SettingsAreReadWithTheirDefaultsAndClamps) {
  world_.settings.tree(platform::SettingsRoot::kUser)
      .Parse(
          "[Software\\Marrowick\\Zandric]\n"
          "\"SoundsVolume\"=dword:000000fa\n"  // 250 -> 100
          "\"MusicVolume\"=dword:fffffffb\n"   // -5 -> 0
          "\"VoiceOverVolume\"=\"loud\"\n"     // a text where a number belongs: default
          "\"SoundsOn\"=dword:00000002\n"      // only exactly 1 is on
          "\"MusicOn\"=dword:00000001\n"
          "\"WideScreen\"=dword:00000001\n"
          "\"FullScreen\"=dword:00000000\n"
          "[Software\\Marrowick\\Zandric\\3DSettings]\n"
          "\"LastTestVersion\"=\"1.0\"\n"
          "\"UseDDTM\"=dword:00000000\n");
  Start();
  ASSERT_TRUE(started_);
  EXPECT_EQ(SoundsVolume, 100);
  EXPECT_EQ(MusicVolume, 0);
  EXPECT_EQ(VoiceOverVolume, 75);
  EXPECT_EQ(SoundsOn, 0);
  EXPECT_EQ(MusicOn, 1);
  // This switch and the three memory sizes below are not in the text above, so the numbers
  // expected here are the built-in defaults.
  EXPECT_EQ(VoiceOverOn, 1);
  EXPECT_EQ(MinVideoMemory, 6);
  EXPECT_EQ(GoodVideoMemory, 16);
  EXPECT_EQ(TextureManageVideoMemory, 150);
  EXPECT_EQ(LastTestVersion, "1.0");
  EXPECT_EQ(UseDDTM, 0);
  // The 1280 x 1024 desktop is not 1024 x 768: wide screen is read.
  EXPECT_EQ(WideScreenPossible, 1);
  EXPECT_EQ(WideScreen, 1);
  EXPECT_EQ(app_.loads, 1);
  EXPECT_EQ(app_.first_screens, 1);
}

// With the switch at 1 the stored values are passed over: the volume is 100 and not the stored 10,
// and the test version is empty and not "9.9". The switch is back at 0 in the store before Exit,
// so it works for one start only.
TEST_F(AppTest, RegistryDefaultsModeStartsFromDefaultsAndResetsTheSwitch) {
  world_.settings.Write(kKey, "UseRegistryDefaults", SettingValue::Number(1));
  world_.settings.Write(kKey, "SoundsVolume", SettingValue::Number(10));
  world_.settings.Write(k3D, "LastTestVersion", SettingValue::Text("9.9"));
  Start();
  EXPECT_EQ(RegistryDefaultsMode, 1);
  EXPECT_EQ(SoundsVolume, 100);
  EXPECT_TRUE(LastTestVersion.IsEmpty());
  EXPECT_EQ(Stored(kKey, "UseRegistryDefaults"), SettingValue::Number(0));
  // Written back as usual at exit.
  app_.Exit();
  // The default now replaces the 10 that was stored before the start.
  EXPECT_EQ(Stored(kKey, "SoundsVolume"), SettingValue::Number(100));
}

// On a desktop of exactly 1024 x 768 wide screen counts as impossible, so the stored 1 is not
// read. Exit still writes the global, and the player's 1 becomes 0.
TEST_F(AppTest, ExactlyTheOldScreenSizeReadsNoWideScreenButWritesIt) {
  world_.display.SetDesktop({1024, 768, 32, 60});
  world_.settings.Write(kKey, "WideScreen", SettingValue::Number(1));
  Start();
  EXPECT_EQ(WideScreenPossible, 0);
  EXPECT_EQ(WideScreen, 0);
  app_.Exit();
  EXPECT_EQ(Stored(kKey, "WideScreen"), SettingValue::Number(0));
}

// Options match in any letter case. A custom size needs both numbers; with only one of them the
// size stays that of the 1280 x 1024 desktop.
TEST_F(AppTest, CommandLine) {
  struct Case {
    const char* line;
    int width, height;
    bool custom, wide, no3d;
  } cases[] = {
      {"zandric", 1280, 1024, false, false, false},
      {"zandric -ScreenWidth 800 -ScreenHeight 600", 800, 600, true, false, false},
      {"zandric -screenwidth 800", 1280, 1024, false, false, false},  // both or neither
      {"zandric -SCREENWIDTH 640 -SCREENHEIGHT 480 -WIDESCREEN -NO3D", 640, 480, true, true, true},
      {"zandric -ScreenWidth", 1280, 1024, false, false, false},
      {"zandric  -no3d", 1280, 1024, false, false, true},  // two blanks: an empty token between
  };
  for (const Case& c : cases) {
    // Options end up in globals, so without this reset and a fresh app a case could pass on what
    // the case before it left behind.
    ResetAppGlobals();
    TestApp app;
    app.GetScreenManager().UseDevice(&device_);
    app.SetCommandLine(CSMString(c.line));
    app.SetupFolders();
    ASSERT_TRUE(app.Init()) << c.line;
    EXPECT_EQ(ScreenWidth, c.width) << c.line;
    EXPECT_EQ(ScreenHeight, c.height) << c.line;
    EXPECT_EQ(CustomScreenSize, c.custom) << c.line;
    EXPECT_EQ(WideScreenSwitch, c.wide) << c.line;
    EXPECT_EQ(HardwareAcceleration, !c.no3d) << c.line;
  }
  // No Init is needed for these queries, which go by the command line just set. A missing option
  // reads as 0, the same as a given 0, and a bare word without a dash counts as an option too.
  app_.SetCommandLine(CSMString("zandric -ScreenWidth 1280 x"));
  EXPECT_EQ(app_.GetCommandLineInt("-screenwidth"), 1280);
  EXPECT_EQ(app_.GetCommandLineInt("-missing"), 0);
  EXPECT_TRUE(app_.HasCommandLineOption("X"));
}

TEST_F(AppTest, No3DCountsForThisRunOnly) {
  world_.settings.Write(kKey, "HardwareAcceleration", SettingValue::Number(1));
  // The switch turns the global to 0 for the run, yet the stored 1 must survive Exit. Writing the
  // global back blindly would turn 3D off for later runs as well.
  Start("zandric -no3d");
  EXPECT_EQ(HardwareAcceleration, 0);
  app_.Exit();
  EXPECT_EQ(Stored(kKey, "HardwareAcceleration"), SettingValue::Number(1));
  // A change made while running is kept.
  HardwareAcceleration = 1;
  app_.Exit();
  EXPECT_EQ(Stored(kKey, "HardwareAcceleration"), SettingValue::Number(1));
  ResetAppGlobals();
  TestApp held;
  held.GetScreenManager().UseDevice(&device_);
  // Holding Control while the program starts does the same as -no3d. The key has to be down before
  // Init, and the globals were reset so that the 0 below can only come from this start.
  world_.windows.held_keys = {platform::vk::kControl};
  held.SetCommandLine(CSMString("zandric"));
  held.SetupFolders();
  ASSERT_TRUE(held.Init());
  EXPECT_EQ(HardwareAcceleration, 0);
}

// The game's client area is 1024 x 768, so a work area of that size has no room left for the frame
// and caption. The stored wish for a window is then overruled.
TEST_F(AppTest, SmallWorkAreaOrFewColoursForceFullScreen) {
  world_.settings.Write(kKey, "FullScreen", SettingValue::Number(0));
  world_.display.SetUsableBounds({0, 0, 1024, 768});
  Start();
  EXPECT_EQ(WindowedPossible, 0);
  EXPECT_EQ(FullScreenMode, 1);
  EXPECT_FALSE(CanUseWindowedMode());
}

// Calls Exit three times on one app. Each call writes the globals as they stand at that moment, so
// each step below changes only what it wants to see written or asked.
TEST_F(AppTest, ExitWritesBackInOrderAndAsksAbout3DOnlyWithAText) {
  Start();
  SoundsVolume = 55;
  Init3DWarning = "slow card";
  Renderer3D = 1;  // switched on during the run
  app_.Exit();
  EXPECT_TRUE(world_.message_box.shown.empty());  // no question text: not asked
  EXPECT_EQ(Stored(kKey, "SoundsVolume"), SettingValue::Number(55));
  EXPECT_EQ(Stored(k3D, "3DInitWarning"), SettingValue::Text("slow card"));
  EXPECT_EQ(Stored(kKey, "HardwareAcceleration"), SettingValue::Number(1));
  EXPECT_EQ(app_.saves, 1);

  SetHardwareConfirmTextSource([] { return CSMString("Keep 3D?"); });
  // The answer must be waiting before Exit, which shows the question and acts on the reply within
  // the same call.
  world_.message_box.answers.push_back(platform::MessageAnswer::kNo);
  app_.Exit();
  // The text source is process-wide. Left in place, it would make the next Exit here, and those of
  // later tests, ask the question again and upset the count of boxes.
  SetHardwareConfirmTextSource(nullptr);
  ASSERT_EQ(world_.message_box.shown.size(), 1u);
  EXPECT_EQ(world_.message_box.shown[0].text, "Keep 3D?");
  EXPECT_EQ(Stored(kKey, "HardwareAcceleration"), SettingValue::Number(0));

  // This brings up a message of its own, so the total rises from one box to two.
  MusicProblemFlag = 1;
  app_.Exit();
  ASSERT_EQ(world_.message_box.shown.size(), 2u);
  EXPECT_EQ(world_.message_box.shown[1].text.substr(0, 20), "There was a problem ");
}

TEST_F(AppTest, UnwritableSettingsLeaveTheGameRunning) {
  Start();
  // Set after the start, so only the writes at exit fail. The volume missing from the store at the
  // end also shows that the start does not write it.
  world_.settings.SetWritesFail(true);
  app_.Exit();  // nothing thrown, nothing shown
  EXPECT_TRUE(world_.message_box.shown.empty());
  EXPECT_FALSE(Stored(kKey, "SoundsVolume"));
}

// WindowProc only queues input; the window sees it when the deferred messages are processed. The
// timer is not input and so is logged first although it was sent last.
TEST_F(AppTest, InputWaitsForTheFrameAndArrivesInOrder) {
  RecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateWindowed(0, 0));
  platform::Window* w = wnd.GetWindow();
  // The negative y checks that a packed coordinate keeps its sign when it is unpacked; as an
  // unsigned 16-bit number it would come out as 65530.
  WindowProc({w, msg::kMouseMove, 0, platform::PackPoint(5, -6)});
  WindowProc({w, msg::kLButtonDown, platform::kMouseLeft, platform::PackPoint(5, 6)});
  WindowProc({w, msg::kKeyDown, 'A', platform::PackKeyInfo(1, 0)});
  WindowProc({w, msg::kChar, 'a', platform::PackKeyInfo(1, 0)});
  WindowProc({w, msg::kSysCommand, platform::syscmd::kClose, 0});
  WindowProc({w, msg::kLButtonUp, 0, platform::PackPoint(5, 6)});
  // Not input: handled at once, ahead of the queued input.
  WindowProc({w, msg::kTimer, 36211, 0});
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"timer"}));
  // Move, button down, key, character, close command and button up: six queued, with the timer not
  // among them.
  EXPECT_EQ(DeferredMessageCount(), 6u);
  ProcessDeferredMessages();
  EXPECT_EQ(DeferredMessageCount(), 0u);
  EXPECT_EQ(wnd.log,
            (std::vector<std::string>{"timer", "move 5,-6", "down", "key 65", "char 97",
                                      "syscommand " + std::to_string(platform::syscmd::kClose), "up"}));
}

// Pointer moves queued one after another reach the window as one, at the
// last point; a drag's steps and the moves around a click stay apart.
TEST_F(AppTest, QueuedPointerMovesCountOnlyWhereThePointerIsNow) {
  RecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateWindowed(0, 0));
  platform::Window* w = wnd.GetWindow();
  for (int x : {1, 2, 3}) WindowProc({w, msg::kMouseMove, 0, platform::PackPoint(x, 7)});
  WindowProc({w, msg::kLButtonDown, platform::kMouseLeft, platform::PackPoint(3, 7)});
  for (int x : {4, 5}) WindowProc({w, msg::kMouseMove, platform::kMouseLeft, platform::PackPoint(x, 7)});
  WindowProc({w, msg::kLButtonUp, 0, platform::PackPoint(5, 7)});
  for (int x : {6, 8}) WindowProc({w, msg::kMouseMove, 0, platform::PackPoint(x, 7)});
  // Moves 1, 2 and 3 become one, the press is one, the drag steps 4 and 5 stay two, the release is
  // one, and 6 and 8 become one: six. The count is taken before the drain, so the merging happens
  // while messages are queued.
  EXPECT_EQ(DeferredMessageCount(), 6u);
  ProcessDeferredMessages();
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"move 3,7", "down", "move 4,7", "move 5,7", "up", "move 8,7"}));
}

// A quick Shift+End is over before the queue is handed on: the End is
// handled with the keys of its own moment (Shift held), the key after the
// Shift's release without it, and afterwards the keys are as they are.
TEST_F(AppTest, QueuedInputIsHandledWithTheKeysOfItsMoment) {
  // Asks the window system for the key state from inside the handler, so the log shows which keys
  // seem to be held while a queued message is being handled.
  class KeyWatchingWnd : public RecordingWnd {
   public:
    void OnKeyDown(uint32_t key, uint32_t, uint32_t) override {
      platform::WindowSystem& windows = platform::Use<platform::WindowSystem>();
      log.push_back("key " + std::to_string(key) + (windows.IsKeyDown(platform::vk::kShift) ? " shift" : "") +
                    (windows.IsKeyDown(static_cast<int>(key)) ? " held" : ""));
    }
  } wnd;
  ASSERT_TRUE(wnd.CreateWindowed(0, 0));
  platform::Window* w = wnd.GetWindow();
  platform::KeyState shift_end;
  shift_end.known = true;
  shift_end.Set(platform::vk::kShift, true);
  shift_end.Set(platform::vk::kEnd, true);
  // Changed between the two messages, so each is queued with a key state of its own. The drain
  // must bring back the right one for each: End (35) with Shift, Home (36) without.
  world_.windows.taken_keys = shift_end;
  WindowProc({w, msg::kKeyDown, platform::vk::kEnd, platform::PackKeyInfo(1, 0)});
  platform::KeyState home;
  home.known = true;
  home.Set(platform::vk::kHome, true);
  world_.windows.taken_keys = home;
  WindowProc({w, msg::kKeyDown, platform::vk::kHome, platform::PackKeyInfo(1, 0)});
  ProcessDeferredMessages();
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"key 35 shift held", "key 36 held"}));
  // Once the drain is over the live state counts again, and there Home is not held.
  EXPECT_FALSE(world_.windows.IsKeyDown(platform::vk::kHome));
}

TEST_F(AppTest, AltEnterSwitchesAtTheFrameNotInTheWindowProcedure) {
  world_.settings.Write(kKey, "FullScreen", SettingValue::Number(0));
  Start();
  ASSERT_TRUE(started_);
  EXPECT_EQ(FullScreenMode, 0);
  platform::Window* w = app_.GetGameWnd()->GetWindow();
  // Start has already set a mode, so the checks compare with this count and not with zero.
  size_t modes = device_.modes.size();
  // Alt+Enter arrives as the system character 13 with the Alt flag. Until the deferred messages
  // are processed the device must see no mode change, because a switch can destroy the very window
  // whose procedure is still running.
  WindowProc({w, msg::kSysChar, 13, platform::PackKeyInfo(1, platform::kKeyFlagAltDown)});
  EXPECT_EQ(device_.modes.size(), modes);
  ProcessDeferredMessages();
  ASSERT_EQ(device_.modes.size(), modes + 1);
  EXPECT_TRUE(device_.modes.back());
  EXPECT_EQ(FullScreenMode, 1);
}

// With nothing moving the loop runs no frames: it sleeps in the window
// system's wait up to the next due time (the once-a-second showing of the
// picture), and a message ends the sleep.
TEST_F(AppTest, AtRestTheLoopSleepsInTheWaitInsteadOfTicking) {
  Start();
  ASSERT_TRUE(started_);
  platform::Window* w = app_.GetGameWnd()->GetWindow();
  std::vector<uint32_t> waits;
  // Takes the place of real waiting: the clock jumps by the whole timeout, so each wait ends at
  // once with its time used up and the test takes no real seconds.
  world_.windows.on_wait = [&](uint32_t timeout_ms) {
    waits.push_back(timeout_ms);
    world_.clock.Advance(timeout_ms);
    // Nothing else would end Run. Asking to close during the fourth wait leaves three full waits
    // after the first to be measured.
    if (waits.size() == 4) {
      world_.windows.Post({w, msg::kSysCommand, platform::syscmd::kClose, 0});
      world_.windows.Post({w, msg::kClose, 0, 0});
    }
  };
  // Counts sleeps taken through the clock, not the time the hook above skips. Those waits add up
  // to well over two seconds and would break the limit of 200 below.
  const uint64_t slept = world_.clock.TotalSlept();
  EXPECT_EQ(app_.Run(), 0);
  ASSERT_GE(waits.size(), 4u);
  // Starts at 1 because the first wait is held to no length; the ones after it must each last
  // close to a second.
  for (size_t i = 1; i < waits.size(); ++i) {
    EXPECT_GT(waits[i], 900u) << "wait " << i;
    EXPECT_LE(waits[i], 1001u) << "wait " << i;
  }
  // Frames ran only between the sleeps, not 60 a second.
  EXPECT_LT(world_.clock.TotalSlept() - slept, 200u);
}

// Both close requests are waiting before Run begins. One save in the end shows that the second did
// not shut the app down again, and the window object stays usable for HasWindow after its platform
// window is gone.
TEST_F(AppTest, CloseBoxQuitsAtTheNextFrameAndASecondRequestIsANoOp) {
  Start();
  platform::Window* w = app_.GetGameWnd()->GetWindow();
  world_.windows.Post({w, msg::kSysCommand, platform::syscmd::kClose, 0});
  world_.windows.Post({w, msg::kClose, 0, 0});
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_TRUE(app_.IsQuitting());
  EXPECT_FALSE(app_.GetGameWnd()->HasWindow());
  EXPECT_FALSE(app_.GetScreenManager().IsRunning());
  EXPECT_EQ(app_.saves, 1);
}

// Input queued behind the close request in the same drain never runs: no
// display switch after the quit, no window made again, and the stored mode
// is the one the player had.
TEST_F(AppTest, InputQueuedBehindTheCloseRequestIsDropped) {
  // Starting in a window makes the Alt+Enter below a real request for a change, which would show
  // up in modes if it were carried out.
  world_.settings.Write(kKey, "FullScreen", SettingValue::Number(0));
  Start();
  ASSERT_TRUE(started_);
  platform::Window* w = app_.GetGameWnd()->GetWindow();
  size_t modes = device_.modes.size();
  WindowProc({w, msg::kSysCommand, platform::syscmd::kClose, 0});
  WindowProc({w, msg::kSysChar, 13, platform::PackKeyInfo(1, platform::kKeyFlagAltDown)});
  WindowProc({w, msg::kSysCommand, platform::syscmd::kMaximize, 0});
  ProcessDeferredMessages();
  EXPECT_TRUE(app_.IsQuitting());
  // The messages behind the close are thrown away, not kept for a later drain.
  EXPECT_EQ(DeferredMessageCount(), 0u);
  EXPECT_EQ(device_.modes.size(), modes) << "no display switch after the quit";
  EXPECT_FALSE(app_.GetGameWnd()->HasWindow());
  EXPECT_EQ(FullScreenMode, 0);
  // Asked directly, the stopped manager refuses every switch.
  CSMScreenManager& manager = app_.GetScreenManager();
  EXPECT_FALSE(manager.SetFullScreen(true));
  EXPECT_FALSE(manager.SetWideScreen(!WideScreen));
  EXPECT_EQ(device_.modes.size(), modes);
  app_.Exit();
  EXPECT_EQ(Stored(kKey, "FullScreen"), SettingValue::Number(0));
}

// A start that fails after the game window was made leaves no window
// behind for the end of the program.
TEST_F(AppTest, AFailedStartDestroysWhatItMade) {
  // Makes InitDevice create the window first and then return -1, so Init has something to clean
  // up.
  device_.fail = true;
  Start();
  EXPECT_FALSE(started_);
  ASSERT_FALSE(device_.modes.empty()) << "the window was made";
  // Either outcome will do: the window object may be gone, or still be there without a platform
  // window.
  EXPECT_FALSE(app_.GetGameWnd() != nullptr && app_.GetGameWnd()->HasWindow());
  EXPECT_FALSE(app_.GetHiddenWnd() != nullptr && app_.GetHiddenWnd()->HasWindow());
  EXPECT_TRUE(world_.windows.windows.empty());
  EXPECT_TRUE(world_.cursors.made.empty()) << "the cursors went too";
}

TEST_F(AppTest, SecondCopyIsRefused) {
  // Reports a fixed outcome whatever names it is asked about. The result has no initial value, so
  // it must be set before Init asks for the lock.
  struct Busy : platform::InstanceLock {
    Result result;
    Result Acquire(const std::string&, const std::string&) override { return result; }
    void ServeRequests(const std::function<bool()>&) override {}
  } busy;
  // Declared after busy, so the replacement ends before the object it points to is destroyed.
  platform::ScopedService<platform::InstanceLock> install(&busy);
  // When the other copy could be raised, the start fails silently. When it has no window to show,
  // the user would see nothing happen, so a message box explains the failure.
  busy.result = platform::InstanceLock::Result::kOtherRaised;
  Start();
  EXPECT_FALSE(started_);
  EXPECT_TRUE(world_.message_box.shown.empty());
  busy.result = platform::InstanceLock::Result::kOtherNoWindow;
  TestApp second;
  second.SetCommandLine(CSMString("zandric"));
  EXPECT_FALSE(second.Init());
  ASSERT_EQ(world_.message_box.shown.size(), 1u);
  EXPECT_EQ(world_.message_box.shown[0].text.substr(0, 30), "Unable to initialize the game.");
  EXPECT_EQ(app_.loads, 0);
}

// The work area is 1280 x 1000. An x of -500 is moved to 0, so the client area begins one frame
// width in; a y of 20 fits and is kept, with frame and caption added above the client area.
TEST_F(AppTest, WindowedPlacementIsClampedOrCentred) {
  world_.display.SetUsableBounds({0, 0, 1280, 1000});
  CSMGameWnd wnd;
  ASSERT_TRUE(wnd.CreateWindowed(-500, 20));
  RECT client = static_cast<platform::HeadlessWindow*>(wnd.GetWindow())->ClientRect();
  EXPECT_EQ(client.left, platform::kDialogFrameSize);
  EXPECT_EQ(client.top, 20 + platform::kDialogFrameSize + platform::kCaptionHeight);
  EXPECT_EQ(client.Width(), 1024);
  EXPECT_EQ(client.Height(), 768);
  // The first platform window has to go before the same object can make the centred one.
  wnd.Destroy();
  ASSERT_TRUE(wnd.CreateWindowed(0xFFFF, 0xFFFF));
  client = wnd.GetWindow()->ClientRect();
  EXPECT_EQ(client.left, (1280 - CSMWnd::WindowedWidth()) / 2 + platform::kDialogFrameSize);
}

}  // namespace
