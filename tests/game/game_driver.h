// The game driver: plays the whole game headless on the real data set that
// the build lays out (bin/Data and bin/Resources.mwr). It installs the
// headless platform with a manual clock (the frames themselves move it, a
// frame period each), real files, the program's own embedded resources and
// real fonts, starts the game as the shell does with the software drawing
// path, and then runs the message loop one pass at a time. A test finds
// layers by resource name, clicks, drags, types and presses keys on them,
// waits for a screen of a kind, reads the screen stack and the sound, and
// writes the picture of a frame as PNG.
//
// One game runs at a time; a new driver starts the next one from scratch.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/glyph_rasterizer.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/headless/headless_cursors.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_folders.h"
#include "platform/headless/headless_message_box.h"
#include "platform/headless/headless_render_device.h"
#include "platform/headless/headless_shell.h"
#include "platform/headless/headless_window_system.h"
#include "platform/headless/manual_clock.h"
#include "platform/headless/memory_clipboard.h"
#include "platform/headless/memory_settings.h"
#include "platform/linux/embedded_program_resources.h"
#include "platform/linux/linux_files.h"
#include "platform/rect.h"
#include "support/temp_folder.h"

class CSMLayer;
class CSMScreen;
class CSMScreenManager;

namespace game_test {

// An audio device that also keeps a log of what the game asked of it.
class RecordingAudioDevice : public platform::HeadlessAudioDevice {
 public:
  struct Play {
    platform::AudioHandle channel;
    bool restart;
  };
  struct Slide {
    platform::AudioHandle channel;
    int volume;
    uint32_t ms;
  };
  bool ChannelPlay(platform::AudioHandle channel, bool restart) override;
  bool ChannelSlideAttributes(platform::AudioHandle channel, int frequency, int volume, int pan,
                              uint32_t ms) override;
  std::vector<Play> plays;
  std::vector<Slide> slides;
};

struct GameOptions {
  // The game folder: the data set of this build unless a test makes its own.
  std::string game_folder = ZANDRIC_GAME_FOLDER;
  // The command line after the program's name: the software path by default.
  std::vector<std::string> arguments = {"-no3d"};
  // Windowed (1024 x 768 window, picture = window) unless asked otherwise.
  bool full_screen = false;
  // The settings remember that the display passed the 3D capability test
  // of this version (the headless device cannot run the test's drawing
  // probes), so that the game draws with 3D unless "-no3d" says otherwise.
  bool passed_3d_test = false;
  // The display's desktop mode (its only mode).
  platform::DisplayMode desktop{1280, 1024, 32, 60};
  // The player's home (settings, player files, saves): a fresh one of the
  // driver's own unless a test gives one, so that a second start finds
  // what the first left.
  std::filesystem::path user_folder;
  // The render device the game draws with: the driver's headless one unless
  // a test gives one of its own (one that rasterises, for the accelerated
  // path's pictures).
  platform::RenderDevice* render_device = nullptr;
  // Frames paint only for the pictures a test looks at (Picture, PixelAt,
  // SavePicture), which are then painted whole from the game's last frame:
  // for long runs that look at few of their frames. Everything else a frame
  // does (its update, its record of what it draws, its present) is the same.
  bool paint_only_looked_at = false;
};

class GameDriver {
 public:
  explicit GameDriver(GameOptions options = {});
  ~GameDriver();
  GameDriver(const GameDriver&) = delete;
  GameDriver& operator=(const GameDriver&) = delete;

  // The shell's start: settings, window, engine (and with it the global
  // documents), the game's first screen. False when the game refused to start.
  bool Start();
  // The game quits as its quit button does, and the shell's end runs (the
  // settings written back, the players saved, the missing-music notice). The
  // driver does it when it goes, unless the test did.
  void Quit();

  // Milliseconds Start() took, and from the start until the first frame that
  // drew a screen of the game: real time, and the processor time the game
  // spent (which other work on the machine does not stretch). -1 until then.
  double start_ms() const { return start_ms_; }
  double first_picture_ms() const { return first_picture_ms_; }
  double first_picture_cpu_ms() const { return first_picture_cpu_ms_; }

  // ---- Frames ---------------------------------------------------------------

  // One pass of the message loop: the queued input, then one frame (which
  // moves the clock to the end of its frame period).
  void Frame();
  void Frames(int count);
  // Told after each frame how long it took in real time, in ms (benches
  // time the game with it).
  std::function<void(double ms)> after_frame;
  // Frames until `ms` of clock time have passed.
  void RunFor(int ms);
  // Frames until `done` answers true; false when `max_ms` of clock time
  // passed first.
  bool RunUntil(const std::function<bool()>& done, int max_ms = 30000);
  // Frames until the splash chain has ended and the main screen is on top,
  // faded in from black;
  // false when it did not within `max_ms` of clock time.
  bool PassSplashScreens(int max_ms = 60000);
  // Frames until the top screen is of type S (and has built its layers).
  template <class S>
  S* WaitForScreen(int max_ms = 30000) {
    S* found = nullptr;
    RunUntil([&] { return (found = dynamic_cast<S*>(TopScreen())) != nullptr; }, max_ms);
    return found;
  }

  // ---- State ----------------------------------------------------------------

  uint32_t Now() { return clock_.NowMs(); }
  CSMScreenManager& Manager() const;
  // The screen stack, bottom first, and its top.
  std::vector<CSMScreen*> Screens() const;
  CSMScreen* TopScreen() const;
  template <class S>
  S* Top() const {
    return dynamic_cast<S*>(TopScreen());
  }
  // The class names of the screens, bottom first (for failure messages).
  std::string DescribeScreens() const;
  // The layer with that resource name in the top screen, else in the screens
  // below it; null when none has it. Shown layers come before hidden ones.
  CSMLayer* FindLayer(std::string_view resource_name) const;
  // Where a layer drew itself last, in picture coordinates.
  RECT DrawnBounds(const CSMLayer* layer) const;

  // ---- Input (picture coordinates; in full screen the driver scales them to
  // the display as the picture is scaled) -----------------------------------

  void MoveMouse(int x, int y);
  // A left click: the mouse moves there, the button goes down and up.
  void Click(int x, int y);
  // A left click at the centre of the layer's drawn bounds; false when no
  // shown layer has that name or it drew nothing.
  bool Click(std::string_view resource_name);
  void RightClick(int x, int y);
  void DoubleClick(int x, int y);
  // Button down at the start, moves in `steps` steps, up at the end.
  void Drag(int from_x, int from_y, int to_x, int to_y, int steps = 8);
  // The left button goes down (or up) where the pointer is moved to, for
  // tests that time a press and its release themselves; MoveMouse between
  // them moves with the button held.
  void MouseDown(int x, int y);
  void MouseUp(int x, int y);
  // The time the input posted from now on says it happened, for tests that
  // read events later than they happened (as a stalled machine does); unset,
  // input happens when it is posted, by the clock.
  std::optional<uint32_t> input_time;
  // Characters (CP1252), as the keyboard would type them.
  void Type(std::string_view text);
  // A key down and up (a virtual-key code), with Shift or Ctrl held.
  void PressKey(int virtual_key, bool shift = false, bool control = false);

  // ---- Pictures and sound ---------------------------------------------------

  // The picture as last drawn, 1024 x 768 opaque 0xAARRGGBB pixels.
  std::vector<uint32_t> Picture() const;
  uint32_t PixelAt(int x, int y) const;
  // Writes the picture to NAME.png in the tests' picture folder and answers
  // the file's path (empty when it could not be written).
  std::string SavePicture(const std::string& name) const;
  RecordingAudioDevice& audio() { return audio_; }

  // ---- The platform, for tests that script it ------------------------------

  platform::ManualClock& clock() { return clock_; }
  platform::MemorySettings& settings() { return settings_; }
  platform::HeadlessMessageBox& message_box() { return message_box_; }
  platform::HeadlessWindowSystem& windows() { return windows_; }
  platform::HeadlessCursors& cursors() { return cursors_; }
  platform::HeadlessRenderDevice& render_device() { return render_device_; }
  // The web addresses the game asked the desktop to open.
  platform::HeadlessShell& shell() { return shell_; }
  // Holds the player's files, saves and settings of this run.
  const std::filesystem::path& user_folder() const { return home_; }
  // The folder of the player list, the player files and the scene saves.
  std::filesystem::path players_folder() const { return home_ / "data" / "Marrowick" / "Zandric"; }

 private:
  // The window point the game turns into the picture point.
  POINT ToWindow(int x, int y) const;
  void PostMouse(uint32_t message, uint32_t keys, int x, int y);
  void SetCursor(int x, int y);
  void PostKey(uint32_t message, uintptr_t code);
  platform::Window* GameWindow() const;
  void NoteFirstPicture();

  // The picture held behind (paint_only_looked_at) painted now, whole, as
  // the last frame left the game; no game time passes.
  void CatchUpPicture() const;

  GameOptions options_;
  TempFolder own_home_;
  std::filesystem::path home_;
  platform::ManualClock clock_{1000};
  platform::EmbeddedProgramResources resources_;
  platform::HeadlessFolders folders_;
  platform::MemorySettings settings_;
  platform::HeadlessMessageBox message_box_;
  platform::HeadlessWindowSystem windows_;
  platform::HeadlessDisplay display_{platform::DisplayMode{1280, 1024, 32, 60}};
  RecordingAudioDevice audio_;
  platform::LinuxFiles files_;
  platform::HeadlessCursors cursors_;
  platform::MemoryClipboard clipboard_;
  platform::HeadlessRenderDevice render_device_;
  platform::HeadlessShell shell_;
  std::unique_ptr<platform::GlyphRasterizer> glyphs_;
  struct Installed;
  std::unique_ptr<Installed> installed_;

  std::chrono::steady_clock::time_point started_at_;
  double started_cpu_ms_ = 0;
  double start_ms_ = 0;
  double first_picture_ms_ = -1;
  double first_picture_cpu_ms_ = -1;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace game_test
