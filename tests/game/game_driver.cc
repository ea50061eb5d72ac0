#include "game_driver.h"

#include <time.h>

#include <cstring>
#include <new>
#include <sstream>

#include "frontend/front_end.h"
#include "gamedata/app/base_app.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/scene/adventure_text.h"
#include "gamedata/scene/scene_visits.h"
#include "platform/linux/freetype_glyph_rasterizer.h"
#include "platform/paths.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/draw/draw_state.h"
#include "runtime/draw/frame_damage.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/missing_files.h"
#include "runtime/resources/resource_names.h"
#include "runtime/screen/screen_device.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/shell/wnd.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"
#include "ui/splash/splash_screen.h"

// The program's static objects, as frontend/main.cc defines them for the game.
CBaseApp TheApp;
CUserData CurrentUser;
CUserListData UserList;

namespace game_test {

namespace {

namespace msg = platform::msg;

constexpr const char* kGameKey = "Software\\Marrowick\\Zandric";

// Real time, for measuring how long things take; the game itself runs on clock_, which is
// unrelated to it.
double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The processor time this thread has used, in milliseconds.
double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Shown layers first, then the whole tree, top screen first.
CSMLayer* FindIn(const std::vector<CSMLayer*>& layers, int32_t id, bool shown_only) {
  for (CSMLayer* layer : layers) {
    if (layer->id_ == id && (!shown_only || layer->IsVisible())) return layer;
    // In the shown-only search a hidden layer takes its whole subtree out, even children that
    // count themselves visible. Those turn up only in the unrestricted search.
    if (shown_only && !layer->IsVisible()) continue;
    if (CSMLayer* found = FindIn(layer->children_, id, shown_only)) return found;
  }
  return nullptr;
}

// Set by the first driver of the process and never cleared; it tells later ones that the static
// objects have been used and must be rebuilt.
bool driver_ran = false;

}  // namespace

// The call is noted before it is passed on, so a play is listed even when the base device reports
// failure.
bool RecordingAudioDevice::ChannelPlay(platform::AudioHandle channel, bool restart) {
  plays.push_back({channel, restart});
  return HeadlessAudioDevice::ChannelPlay(channel, restart);
}

// Frequency and pan are passed on but not recorded.
bool RecordingAudioDevice::ChannelSlideAttributes(platform::AudioHandle channel, int frequency, int volume,
                                                  int pan, uint32_t ms) {
  slides.push_back({channel, volume, ms});
  return HeadlessAudioDevice::ChannelSlideAttributes(channel, frequency, volume, pan, ms);
}

// Holds the installation of every service for the driver's lifetime. It stores pointers to the
// driver's own members, so these must outlive it, and glyphs_ must already be created when it is
// built. A render device given in the options takes the place of the driver's own.
struct GameDriver::Installed {
  explicit Installed(GameDriver& d)
      : clock(&d.clock_),
        resources(&d.resources_),
        folders(&d.folders_),
        settings(&d.settings_),
        message_box(&d.message_box_),
        windows(&d.windows_),
        display(&d.display_),
        audio(&d.audio_),
        files(&d.files_),
        cursors(&d.cursors_),
        clipboard(&d.clipboard_),
        render_device(d.options_.render_device != nullptr ? d.options_.render_device : &d.render_device_),
        shell(&d.shell_),
        glyphs(d.glyphs_.get()) {}
  platform::ScopedService<platform::Clock> clock;
  platform::ScopedService<platform::ProgramResources> resources;
  platform::ScopedService<platform::Folders> folders;
  platform::ScopedService<platform::Settings> settings;
  platform::ScopedService<platform::MessageBox> message_box;
  platform::ScopedService<platform::WindowSystem> windows;
  platform::ScopedService<platform::Display> display;
  platform::ScopedService<platform::AudioDevice> audio;
  platform::ScopedService<platform::Files> files;
  platform::ScopedService<platform::Cursors> cursors;
  platform::ScopedService<platform::Clipboard> clipboard;
  platform::ScopedService<platform::RenderDevice> render_device;
  platform::ScopedService<platform::Shell> shell;
  platform::ScopedService<platform::GlyphRasterizer> glyphs;
};

// home_ is computed from options_ and own_home_, so both must be declared before it in the class.
// With a user_folder given, settings files and players outlast this driver and a second one can
// pick them up.
GameDriver::GameDriver(GameOptions options)
    : options_(std::move(options)), home_(options_.user_folder.empty() ? own_home_.path() : options_.user_folder) {
  folders_.program_file = options_.game_folder + "/zandric";
  folders_.config_folder = (home_ / "config").string();
  folders_.data_folder = (home_ / "data").string();
  folders_.runtime_folder = (home_ / "run").string();
  display_.SetDesktop(options_.desktop);
  display_.SetModes({options_.desktop});
  display_.SetUsableBounds({0, 0, options_.desktop.width, options_.desktop.height});
  settings_.tree(platform::SettingsRoot::kUser)
      .Write(kGameKey, "FullScreen", platform::SettingValue::Number(options_.full_screen ? 1 : 0));
  if (options_.passed_3d_test) {
    const std::string key = std::string(kGameKey) + "\\3DSettings";
    const platform::DisplayMode desktop = display_.DesktopMode();
    platform::SettingsTree& user = settings_.tree(platform::SettingsRoot::kUser);
    user.Write(key, "LastTestVersion", platform::SettingValue::Text(ZANDRIC_VERSION_TEXT));
    user.Write(key, "LastTestBitCount",
               platform::SettingValue::Number(static_cast<uint32_t>(desktop.bits_per_pixel)));
    // Height goes in the upper 16 bits and width in the lower: 1920 by 1080 gives 1080 * 65536 +
    // 1920 = 70780800.
    user.Write(key, "LastResolution",
               platform::SettingValue::Number(static_cast<uint32_t>(desktop.height) << 16 |
                                              static_cast<uint32_t>(desktop.width)));
  }
  glyphs_ = platform::CreateFreeTypeGlyphRasterizer();
  installed_ = std::make_unique<Installed>(*this);
  // Each game starts from the state the program has before main: a fresh
  // application object (in the place of the program's static one) and the
  // engine's globals as they are at load.
  if (driver_ran) {
    // The object is ended and built anew at the same address, because the rest of the program
    // refers to TheApp by name. The services are installed by now, so its constructor can already
    // use them.
    TheApp.~CBaseApp();
    new (&TheApp) CBaseApp();
    CurrentUser = CUserData();
    UserList = CUserListData();
    // The story and the click texts went with the last game's documents.
    SceneVisitsCache = nullptr;
    AdventureTextCache = nullptr;
  }
  driver_ran = true;
  // What the program's main hands the game data before it starts.
  InstallFrontEnd();
  ResetAppGlobals();
  ResetResourceNames();
  // Messages deferred by an earlier game would otherwise be run by this game's first Frame.
  ClearDeferredMessages();
  CSplashScreen::ResetMusicStarted();
  ResetMissingDataFiles();
}

GameDriver::~GameDriver() {
  // Does nothing if the test has already quit or the game never started.
  Quit();
  // The engine lets its screens, images and sounds go while the services
  // are still there.
  TheApp.GetScreenManager().Shutdown();
  // Taken down by hand, before any member is destroyed, so that no service stays installed while
  // the object behind it goes away.
  installed_.reset();
}

bool GameDriver::Start() {
  started_at_ = std::chrono::steady_clock::now();
  started_cpu_ms_ = CpuMs();
  std::vector<const char*> argv = {folders_.program_file.c_str()};
  for (const std::string& argument : options_.arguments) argv.push_back(argument.c_str());
  IsNT5OrLater = 1;
  IsXPOrLater = 1;
  TheApp.SetCommandLine(static_cast<int>(argv.size()), argv.data());
  TheApp.SetupFolders();
  // Init runs only if the window classes were registered. When either fails, started_ stays false
  // and Quit later skips the application's Exit.
  started_ = TheApp.RegisterWindowClasses() && TheApp.Init();
  // Frames then run their draw code without painting; CatchUpPicture paints when a test looks at
  // the picture.
  if (started_ && options_.paint_only_looked_at && Manager().Renderer != nullptr) Manager().Renderer->HoldPaint(true);
  start_ms_ = MsSince(started_at_);
  return started_;
}

void GameDriver::Quit() {
  // Makes a second call harmless, as when a test quits and the destructor follows.
  if (!started_ || ended_) return;
  ended_ = true;
  // A game that was already told to quit, by its own Quit button for instance, needs only the Exit
  // below.
  if (!TheApp.IsQuitting()) TheApp.Quit();
  TheApp.Exit();
}

CSMScreenManager& GameDriver::Manager() const {
  return TheApp.GetScreenManager();
}

void GameDriver::Frame() {
  const auto frame_started = std::chrono::steady_clock::now();
  platform::WindowMessage message;
  while (windows_.Poll(&message)) {
    if (message.message == msg::kQuit) {
      // Put back in the queue, so the loop must be left here: going on would poll the same message
      // again without end.
      windows_.Post(message);  // stays for whoever looks
      break;
    }
    WindowProc(message);
    // As the message loop does: screens closed by a handler go once it returned.
    Manager().DeleteClosedScreens();
  }
  ProcessDeferredMessages();
  // Both values are taken after the messages are handled, so only what RunFrame does counts in the
  // comparisons below.
  uint32_t before = clock_.NowMs();
  uint32_t presents = Manager().PresentCount();
  Manager().RunFrame();
  Manager().DeleteClosedScreens();
  // A game that runs no frame (stopped, or paused by a display switch)
  // still lets time pass, as the real loop's wait does.
  if (clock_.NowMs() == before) clock_.Advance(static_cast<uint32_t>(Manager().FramePeriod));
  // A negative time means no picture yet, so this is recorded once, at the first present with a
  // screen up.
  if (first_picture_ms_ < 0 && Manager().PresentCount() != presents && TopScreen() != nullptr) {
    first_picture_ms_ = MsSince(started_at_);
    first_picture_cpu_ms_ = CpuMs() - started_cpu_ms_;
  }
  if (after_frame) after_frame(MsSince(frame_started));
}

void GameDriver::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void GameDriver::RunFor(int ms) {
  // Unsigned subtraction keeps the elapsed time right when the clock wraps: from 0xFFFFFFF0 to
  // 0x10 is 32 ms. Whole frames are run, so with 10 ms frames a wait of 25 ends at 30.
  uint32_t start = clock_.NowMs();
  while (static_cast<int>(clock_.NowMs() - start) < ms) Frame();
}

// The condition is asked before each frame and once more at the deadline, so a max_ms of 0 still
// checks once without running a frame. Callers may do per-frame work in it.
bool GameDriver::RunUntil(const std::function<bool()>& done, int max_ms) {
  uint32_t start = clock_.NowMs();
  while (!done()) {
    if (static_cast<int>(clock_.NowMs() - start) >= max_ms) return false;
    Frame();
  }
  return true;
}

bool GameDriver::PassSplashScreens(int max_ms) {
  return RunUntil(
      [&] {
        // Top also gives null when there is no screen at all, hence the separate test for a
        // screen.
        return TopScreen() != nullptr && Top<CSplashScreen>() == nullptr &&
               Manager().TransitionState() == kTransitionNone;
      },
      max_ms);
}

std::vector<CSMScreen*> GameDriver::Screens() const {
  std::vector<CSMScreen*> screens;
  for (CSMScreenBase* screen : Manager().Screens()) screens.push_back(AsScreen(screen));
  return screens;
}

CSMScreen* GameDriver::TopScreen() const {
  CSMScreenBase* top = Manager().TopScreen();
  return top != nullptr ? AsScreen(top) : nullptr;
}

std::string GameDriver::DescribeScreens() const {
  std::ostringstream text;
  text << "[";
  const char* separator = "";
  for (CSMScreen* screen : Screens()) {
    text << separator << typeid(*screen).name();
    separator = ", ";
  }
  text << "]";
  return text.str();
}

CSMLayer* GameDriver::FindLayer(std::string_view resource_name) const {
  auto known = ResourceNameToId.find(std::string(resource_name));
  if (known == ResourceNameToId.end()) return nullptr;
  std::vector<CSMScreen*> screens = Screens();
  // All screens are searched for a shown layer before hidden ones count, so a visible layer on a
  // lower screen wins over a hidden one of the same name on top.
  for (bool shown_only : {true, false}) {
    for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen) {
      if (CSMLayer* found = FindIn((*screen)->layers_, known->second, shown_only)) return found;
    }
  }
  return nullptr;
}

RECT GameDriver::DrawnBounds(const CSMLayer* layer) const {
  return layer != nullptr ? layer->drawn_bounds_ : RECT{};
}

platform::Window* GameDriver::GameWindow() const {
  CSMGameWnd* window = TheApp.GetGameWnd();
  return window != nullptr ? window->GetWindow() : nullptr;
}

POINT GameDriver::ToWindow(int x, int y) const {
  CSMScreenDevice* device = Manager().Device();
  if (!FullScreenMode || device == nullptr || !device->LetterboxActive()) return {x, y};
  // The first window pixel that the game turns back into the picture point.
  RECT viewport = device->ViewportRect();
  auto scale = [](int picture, int size, int start, int extent) {
    // Rounds up so that the game's rounding down comes back to the same point. With a viewport
    // 1440 wide starting at 240, x 770 is 1082.8, taken as 1083, so window x 1323; 1082 would turn
    // back into 769. The 64-bit product cannot overflow.
    return start + static_cast<int>((static_cast<int64_t>(picture) * extent + size - 1) / size);
  };
  return {scale(x, 1024, viewport.left, viewport.Width()), scale(y, 768, viewport.top, viewport.Height())};
}

// Only queues the message; handlers see it in the next Frame.
void GameDriver::PostMouse(uint32_t message, uint32_t keys, int x, int y) {
  POINT at = ToWindow(x, y);
  windows_.Post({GameWindow(), message, keys, platform::PackPoint(at.x, at.y), input_time.value_or(0)});
}

// The cursor can be polled as well as reported by messages, so both must use the same window
// coordinates.
void GameDriver::SetCursor(int x, int y) {
  POINT at = ToWindow(x, y);
  cursors_.mouse = {at.x, at.y};
}

void GameDriver::PostKey(uint32_t message, uintptr_t code) {
  uint32_t flags = message == msg::kKeyUp ? platform::kKeyFlagUp | platform::kKeyFlagRepeat : 0;
  windows_.Post({GameWindow(), message, code, platform::PackKeyInfo(1, flags), input_time.value_or(0)});
}

void GameDriver::MoveMouse(int x, int y) {
  SetCursor(x, y);
  cursors_.mouse_over_window = true;
  // Carries the buttons still held, so the move made by MouseUp arrives as the last part of a
  // drag.
  PostMouse(msg::kMouseMove, cursors_.buttons, x, y);
  Frame();
}

void GameDriver::Click(int x, int y) {
  MoveMouse(x, y);
  cursors_.buttons = platform::kCursorButtonLeft;
  PostMouse(msg::kLButtonDown, platform::kMouseLeft, x, y);
  Frame();
  cursors_.buttons = 0;
  PostMouse(msg::kLButtonUp, 0, x, y);
  Frame();
}

// Clicks the middle of where the layer was last drawn, so one not drawn yet gives false. True
// means the click was sent, not that this layer received it; another may lie over it.
bool GameDriver::Click(std::string_view resource_name) {
  CSMLayer* layer = FindLayer(resource_name);
  if (layer == nullptr || !layer->IsVisible()) return false;
  RECT bounds = layer->drawn_bounds_;
  if (bounds.Empty()) return false;
  Click((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  return true;
}

void GameDriver::RightClick(int x, int y) {
  MoveMouse(x, y);
  cursors_.buttons = platform::kCursorButtonRight;
  PostMouse(msg::kRButtonDown, platform::kMouseRight, x, y);
  Frame();
  cursors_.buttons = 0;
  PostMouse(msg::kRButtonUp, 0, x, y);
  Frame();
}

void GameDriver::DoubleClick(int x, int y) {
  // The order the desktop sends: down, up, double click, up.
  MoveMouse(x, y);
  // All four messages are queued before the one Frame below, so no frame passes between the
  // clicks, and a handler that polls the buttons finds them already up.
  cursors_.buttons = platform::kCursorButtonLeft;
  PostMouse(msg::kLButtonDown, platform::kMouseLeft, x, y);
  cursors_.buttons = 0;
  PostMouse(msg::kLButtonUp, 0, x, y);
  cursors_.buttons = platform::kCursorButtonLeft;
  PostMouse(msg::kLButtonDblClk, platform::kMouseLeft, x, y);
  cursors_.buttons = 0;
  PostMouse(msg::kLButtonUp, 0, x, y);
  Frame();
}

void GameDriver::Drag(int from_x, int from_y, int to_x, int to_y, int steps) {
  MoveMouse(from_x, from_y);
  cursors_.buttons = platform::kCursorButtonLeft;
  PostMouse(msg::kLButtonDown, platform::kMouseLeft, from_x, from_y);
  Frame();
  for (int step = 1; step <= steps; ++step) {
    // Each point is reckoned from the start, multiplying before dividing, so rounding does not add
    // up and the last step lands on the target: 10 pixels in 4 steps gives 2, 5, 7, 10.
    int x = from_x + (to_x - from_x) * step / steps;
    int y = from_y + (to_y - from_y) * step / steps;
    SetCursor(x, y);
    PostMouse(msg::kMouseMove, platform::kMouseLeft, x, y);
    Frame();
  }
  cursors_.buttons = 0;
  PostMouse(msg::kLButtonUp, 0, to_x, to_y);
  Frame();
}

void GameDriver::MouseDown(int x, int y) {
  MoveMouse(x, y);
  cursors_.buttons = platform::kCursorButtonLeft;
  PostMouse(msg::kLButtonDown, platform::kMouseLeft, x, y);
  Frame();
}

void GameDriver::MouseUp(int x, int y) {
  MoveMouse(x, y);
  cursors_.buttons = 0;
  PostMouse(msg::kLButtonUp, 0, x, y);
  Frame();
}

void GameDriver::Type(std::string_view text) {
  for (char ch : text) {
    // Through uint8_t, so that a character above 127 is not sign-extended into a huge code.
    PostKey(msg::kChar, static_cast<uint8_t>(ch));
    Frame();
  }
}

// Shift and control are only reported as held, through both frames, with no key messages of their
// own. No character message is sent either; Type does that.
void GameDriver::PressKey(int virtual_key, bool shift, bool control) {
  std::vector<int> held;
  if (shift) held.push_back(platform::vk::kShift);
  if (control) held.push_back(platform::vk::kControl);
  windows_.held_keys = held;
  PostKey(msg::kKeyDown, static_cast<uintptr_t>(virtual_key));
  Frame();
  PostKey(msg::kKeyUp, static_cast<uintptr_t>(virtual_key));
  Frame();
  windows_.held_keys.clear();
}

void GameDriver::CatchUpPicture() const {
  CSMRenderer* renderer = Manager().Renderer;
  if (renderer == nullptr || !renderer->paint_held() || !renderer->picture_behind()) return;
  // The draw code of the last frame runs again, unheld, on a record that
  // knows nothing of the picture: everything is painted and shown.
  renderer->HoldPaint(false);
  // Kept and put back, so that looking at the picture neither loses a redraw the game is waiting
  // for nor leaves one it did not ask for.
  const uint8_t redraw = RedrawNeeded;
  RedrawNeeded = 1;
  FrameDamage.Forget();
  Manager().RenderFrame(false);
  RedrawNeeded = redraw;
  renderer->HoldPaint(true);
}

std::vector<uint32_t> GameDriver::Picture() const {
  CatchUpPicture();
  std::vector<uint32_t> argb;
  int32_t width = 0, height = 0;
  CSMRenderer* renderer = Manager().Renderer;
  if (renderer == nullptr || !renderer->CapturePicture(&argb, &width, &height)) return {};
  return argb;
}

uint32_t GameDriver::PixelAt(int x, int y) const {
  std::vector<uint32_t> picture = Picture();
  // Rows are 1024 pixels, so (770, 320) is index 328450. Only the index is checked: x must be
  // below 1024 or it runs into the next row. Each call captures the whole picture, so take Picture
  // once to read many pixels.
  size_t index = static_cast<size_t>(y) * 1024 + static_cast<size_t>(x);
  return index < picture.size() ? picture[index] : 0;
}

std::string GameDriver::SavePicture(const std::string& name) const {
  std::filesystem::path folder = ZANDRIC_TEST_PICTURES;
  std::error_code error;
  // An error here is not reported by itself; if the folder is missing, the save below fails and
  // the result is an empty path.
  std::filesystem::create_directories(folder, error);
  std::string path = (folder / (name + ".png")).string();
  CatchUpPicture();
  CSMRenderer* renderer = Manager().Renderer;
  return renderer != nullptr && renderer->SavePicturePng(path) ? path : std::string();
}

}  // namespace game_test
