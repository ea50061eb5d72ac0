#include "runtime/shell/app.h"

#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/folders.h"
#include "platform/instance_lock.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/service.h"
#include "platform/settings.h"
#include "platform/text_encoding.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/registry.h"
#include "runtime/render/renderer.h"
#include "runtime/shell/crash_report.h"

#ifndef ZANDRIC_VERSION_TEXT
#define ZANDRIC_VERSION_TEXT "v.1.0.0.0"
#endif

namespace {

// How often a loop at rest looks for a second instance's request.
constexpr uint32_t kInstanceRequestLookMs = 250;

CSMGameApp* the_game_app = nullptr;
HardwareConfirmTextSource hardware_confirm_text = nullptr;

// The native form of an engine folder path, without its trailing separator.
std::string NativeFolder(const CSMString& folder) {
  std::string native = platform::ToNativePath(folder.view());
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return native;
}

}  // namespace

CSMGameApp* GetGameApp() {
  return the_game_app;
}

void SetHardwareConfirmTextSource(HardwareConfirmTextSource source) {
  hardware_confirm_text = source;
}

CSMString MakeProductKeyName(const CSMString& title) {
  CSMString key;
  for (int i = 0; i < title.GetLength(); ++i) {
    uint8_t ch = static_cast<uint8_t>(title[i]);
    if (ch == ' ' || platform::IsCp1252AlphaNumeric(ch)) key.AppendChar(static_cast<char>(ch));
  }
  return key;
}

CSMString GetFileNamePart(const CSMString& path) {
  std::string_view text = path.view();
  size_t separator = text.find_last_of("/:\\");
  std::string_view name = separator == std::string_view::npos ? text : text.substr(separator + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return CSMString(name);
}

CSMString GetSharedFolder() {
  return SharedFolder;
}

platform::MessageAnswer ShowMessageBox(int string_id, CSMWnd* owner, platform::MessageButtons buttons,
                                       platform::MessageIcon icon) {
  CSMString text = CSMString::FromStringId(string_id);
  if (text.GetLength() > 511) text = text.Left(511);
  platform::MessageBox& box = platform::Use<platform::MessageBox>();
  return box.Show(text.str(), AppTitle.str(), buttons, icon, owner ? owner->GetWindow() : nullptr);
}

void ShowErrorMessage(int string_id) {
  ShowMessageBox(string_id, nullptr, platform::MessageButtons::kOk, platform::MessageIcon::kError);
}

// ---- CSMApp ---------------------------------------------------------------

CSMApp::CSMApp() = default;
CSMApp::~CSMApp() = default;

int CSMApp::Run() {
  platform::WindowSystem& system = platform::Use<platform::WindowSystem>();
  platform::WindowMessage message;
  for (;;) {
    if (system.Poll(&message)) {
      if (message.message == platform::msg::kQuit) return static_cast<int>(message.wparam);
      WindowProc(message);
      continue;
    }
    ProcessDeferredMessages();
    system.WaitForMessage(50);
  }
}

bool CSMApp::Init() {
  return true;
}
void CSMApp::Exit() {}
CSMString CSMApp::GetCompanyName() {
  return "Marrowick";
}

void CSMApp::SetCommandLine(int argc, const char* const* argv) {
  command_line_.Empty();
  for (int i = 0; i < argc; ++i) {
    if (i > 0) command_line_.AppendChar(' ');
    command_line_.AppendText(argv[i]);
  }
}

int CSMApp::GetCommandLineInt(const char* option) const {
  int pos = 0;
  bool found = false;
  while (pos < command_line_.GetLength()) {
    CSMString token = command_line_.Tokenize(' ', pos);
    if (found) return static_cast<int>(std::strtol(token.c_str(), nullptr, 10));
    if (token.CompareNoCase(option) == 0) found = true;
  }
  return 0;
}

bool CSMApp::HasCommandLineOption(const char* option) const {
  int pos = 0;
  while (pos < command_line_.GetLength()) {
    if (command_line_.Tokenize(' ', pos).CompareNoCase(option) == 0) return true;
  }
  return false;
}

void CSMApp::SetupFolders() {
  if (title_id != 0) {
    AppTitle = CSMString::FromStringId(title_id);
    ProductKeyName = MakeProductKeyName(AppTitle);
  }
  if (class_id != 0) {
    main_class_name_ = CSMString::FromStringId(class_id);
    hidden_class_name_ = main_class_name_ + "Hidden";
  }
  CompanyName = GetCompanyName();

  platform::Folders& folders = platform::Use<platform::Folders>();
  CSMString program(std::string_view(platform::ToEnginePath(folders.ProgramFile())));
  ExeBaseName = GetFileNamePart(program);
  if (AppTitle.IsEmpty()) {
    AppTitle = ExeBaseName;
    ProductKeyName = MakeProductKeyName(AppTitle);
  }
  if (AppFolder.IsEmpty()) {
    std::string data = folders.DataFolderOverride();
    if (!data.empty()) {
      AppFolder = CSMString(std::string_view(platform::ToEnginePath(data)));
      if (AppFolder.Right(1) != "\\") AppFolder += "\\";
    } else {
      int slash = -1;
      for (int i = 0; i < program.GetLength(); ++i) {
        if (program[i] == '\\') slash = i;
      }
      AppFolder = program.Left(slash + 1);
    }
  }

  // The shared folder: the user's data folder with the company and product
  // below it, owner-only; the program folder when that cannot be made.
  SharedFolder.Empty();
  std::string data_home = folders.UserDataFolder();
  if (!data_home.empty()) {
    std::string shared = data_home + "/" + CompanyName.str() + "/" + ProductKeyName.str();
    if (folders.CreateFolder(shared) && folders.FolderExists(shared)) {
      SharedFolder = CSMString(std::string_view(platform::ToEnginePath(shared) + "\\"));
    }
  }
  if (SharedFolder.IsEmpty()) SharedFolder = AppFolder;
  SetCrashLogPath((SharedFolder + "Error.txt").c_str());

  // The settings files: the user's under the config folder, the machine's
  // beside the game's data.
  if (platform::Settings* settings = platform::Find<platform::Settings>()) {
    std::string config = folders.UserConfigFolder();
    std::string user_file;
    if (!config.empty())
      user_file = config + "/" + CompanyName.str() + "/" + ProductKeyName.str() + "/settings.reg";
    settings->Open(user_file, NativeFolder(AppFolder) + "/settings.reg");
  }
}

bool CSMApp::RegisterWindowClasses() {
  return true;
}

// ---- CSMGameApp -------------------------------------------------------------

CSMGameApp::CSMGameApp() {
  the_game_app = this;
  platform::SeedRand(platform::MonotonicMs());
}

CSMGameApp::~CSMGameApp() {
  // The manager still reaches the game window while it shuts down (its
  // timer), so it goes first, then the windows.
  screen_manager_.Shutdown();
  game_wnd_.reset();
  hidden_wnd_.reset();
  if (the_game_app == this) the_game_app = nullptr;
}

bool CSMGameApp::CanQuit() {
  return true;
}

bool CSMGameApp::Quit() {
  if (quitting_) return false;
  if (!CanQuit()) return false;
  quitting_ = true;
  screen_manager_.CloseAllScreens();
  if (hidden_wnd_) hidden_wnd_->Destroy();
  if (game_wnd_) game_wnd_->Destroy();
  // What was queued behind the request is for a game that has ended.
  ClearDeferredMessages();
  platform::Use<platform::WindowSystem>().PostQuit(0);
  return true;
}

void CSMGameApp::ReadVersionText() {
  VersionText = ZANDRIC_VERSION_TEXT;
  SetCrashVersionText(VersionText.c_str());
}

bool CSMGameApp::RaiseGameWindow() {
  if (!game_wnd_ || !game_wnd_->HasWindow()) return false;
  game_wnd_->GetWindow()->Raise();
  return true;
}

void CSMGameApp::ReadSettings() {
  const RegistryRoot user = RegistryRoot::kCurrentUser;
  if (ReadRegistryDword(user, nullptr, "UseRegistryDefaults", 0) == 1) {
    RegistryDefaultsMode = 1;
    WriteRegistryDword(nullptr, "UseRegistryDefaults", 0);
  }
  auto volume = [&](const char* name, int default_value) {
    int value = ReadRegistryDword(user, nullptr, name, default_value);
    return value < 0 ? 0 : value > 100 ? 100 : value;
  };
  SoundsOn = ReadRegistryDword(user, nullptr, "SoundsOn", 1) == 1;
  SoundsVolume = volume("SoundsVolume", 100);
  MusicOn = ReadRegistryDword(user, nullptr, "MusicOn", 1) == 1;
  MusicVolume = volume("MusicVolume", 60);
  VoiceOverOn = ReadRegistryDword(user, nullptr, "VoiceOverOn", 1) == 1;
  VoiceOverVolume = volume("VoiceOverVolume", 75);
  MinVideoMemory = ReadRegistryDword(user, "3DSettings", "MinVideoMemory", 6);
  GoodVideoMemory = ReadRegistryDword(user, "3DSettings", "GoodVideoMemory", 16);
  TextureManageVideoMemory = ReadRegistryDword(user, "3DSettings", "TextureManageVideoMemory", 150);
  LastTestVersion = ReadRegistryString(user, "3DSettings", "LastTestVersion");
  LastTestBitCount = ReadRegistryDword(user, "3DSettings", "LastTestBitCount", 0);
  LastResolution = ReadRegistryDword(user, "3DSettings", "LastResolution", 0);
  Init3DError = ReadRegistryString(user, "3DSettings", "3DInitError");
  Init3DWarning = ReadRegistryString(user, "3DSettings", "3DInitWarning");
  FreeVideoBlocks = ReadRegistryDword(user, "3DSettings", "FreeVideoBlocks", 0);
  DirectXVersion = ReadRegistryString(user, "3DSettings", "DirectXVersion");
  UseDDTM = ReadRegistryDword(user, "3DSettings", "UseDDTM", 1) == 1;
}

void CSMGameApp::WriteSettings() {
  WriteRegistryDword(nullptr, "SoundsVolume", SoundsVolume);
  WriteRegistryDword(nullptr, "MusicVolume", MusicVolume);
  WriteRegistryDword(nullptr, "VoiceOverVolume", VoiceOverVolume);
  WriteRegistryBool(nullptr, "FullScreen", FullScreenMode != 0);
  // A portrait display forces wide screen and 3D for its run only: the
  // renderer knows the player's own values.
  CSMRenderer* renderer = screen_manager_.Renderer;
  uint8_t wide_screen = renderer != nullptr ? renderer->WideScreenToStore() : WideScreen;
  uint8_t hardware = renderer != nullptr ? renderer->HardwareAccelerationToStore() : HardwareAcceleration;
  WriteRegistryBool(nullptr, "WideScreen", wide_screen != 0);
  bool changed = hardware_acceleration_changed_ || hardware != hardware_acceleration_at_start_;
  WriteRegistryBool(nullptr, "HardwareAcceleration", changed ? hardware != 0 : stored_hardware_acceleration_ == 1);
  WriteRegistryString("LastTestVersion", LastTestVersion.c_str());
  WriteRegistryDword("3DSettings", "LastTestBitCount", LastTestBitCount);
  WriteRegistryDword("3DSettings", "LastResolution", LastResolution);
  WriteRegistryString("3DInitError", Init3DError.c_str());
  WriteRegistryString("3DInitWarning", Init3DWarning.c_str());
  WriteRegistryDword("3DSettings", "FreeVideoBlocks", FreeVideoBlocks);
  WriteRegistryString("DirectXVersion", DirectXVersion.c_str());
  WriteRegistryBool("3DSettings", "UseDDTM", UseDDTM != 0);
}

bool CSMGameApp::Init() {
  platform::WindowSystem& windows = platform::Use<platform::WindowSystem>();
  if (!TakeInstanceLock(windows)) return false;
  windows.SetDisplayLostHandler(&CSMGameApp::SaveAfterDisplayLoss);
  ReadSettings();
  platform::Display* display = platform::Find<platform::Display>();
  platform::DisplayMode desktop = display ? display->DesktopMode() : platform::DisplayMode{};
  ReadScreenSize(desktop);
  ReadVersionText();
  // No display at all ends the start.
  if (display == nullptr || desktop.width <= 0) return false;
  bool full_screen = ReadDesktop(*display, desktop);
  ReadHardwareAcceleration(windows);
  ActivateLinks = ReadRegistryDword(RegistryRoot::kLocalMachine, nullptr, "ActivateLinks", 0) == 1;
  LoadUserData();
  // The screen manager: cursors, display mode, images, sound, resources.
  if (!CreateWindows() || !screen_manager_.Init(&shell_hooks_, full_screen, FramePeriodSetting)) {
    // The windows go now, while the platform that made them is there.
    if (game_wnd_) game_wnd_->Destroy();
    if (hidden_wnd_) hidden_wnd_->Destroy();
    return false;
  }
  display_mode_set_ = true;
  Renderer3DAtStart = Renderer3D;
  ApplyVolumes();
  if (game_wnd_->HasWindow()) game_wnd_->GetWindow()->Show();
  screen_manager_.ChangeScreen(CreateFirstScreen());
  return true;
}

void CSMGameApp::SaveAfterDisplayLoss() {
  CSMGameApp* app = GetGameApp();
  // Nothing is saved from the memory of a crashed game.
  if (app == nullptr || !app->display_mode_set_ || CrashFilterActive) return;
  // What quitting writes, in its order: the screens' own (a visit under
  // way), the settings, the player.
  app->screen_manager_.NotifyDisplayLost();
  app->WriteSettings();
  app->SaveUserData();
}

bool CSMGameApp::TakeInstanceLock(platform::WindowSystem& windows) {
  platform::InstanceLock* lock = platform::Find<platform::InstanceLock>();
  if (lock == nullptr) return true;
  platform::Folders& folders = platform::Use<platform::Folders>();
  // The runtime folder, else the shared data folder; the program folder (the
  // shared folder's last resort) is nobody's, so without either the lock
  // service takes a private folder of its own.
  std::string lock_folder = folders.RuntimeFolder();
  if (lock_folder.empty() && SharedFolder != AppFolder) lock_folder = NativeFolder(SharedFolder);
  platform::InstanceLock::Result result = lock->Acquire(lock_folder, ProductKeyName.str());
  if (result == platform::InstanceLock::Result::kAcquired) return true;
  if (result == platform::InstanceLock::Result::kOtherNoWindow) ShowErrorMessage(72);
  windows.PostQuit(0);
  return false;
}

void CSMGameApp::ReadScreenSize(const platform::DisplayMode& desktop) {
  // Screen size and wide screen from the command line.
  int width = GetCommandLineInt("-ScreenWidth");
  int height = GetCommandLineInt("-ScreenHeight");
  if (width > 0 && height > 0) {
    ScreenWidth = width;
    ScreenHeight = height;
    CustomScreenSize = 1;
  } else {
    ScreenWidth = desktop.width;
    ScreenHeight = desktop.height;
    CustomScreenSize = 0;
  }
  WideScreenSwitch = HasCommandLineOption("-Widescreen");
  // Wide screen is possible only off the 1024 x 768 screen.
  if (ScreenWidth == 1024 && ScreenHeight == 768) {
    WideScreenPossible = 0;
    WideScreen = 0;
  } else {
    WideScreenPossible = 1;
    WideScreen = ReadRegistryDword(RegistryRoot::kCurrentUser, nullptr, "WideScreen", 0) == 1;
  }
}

bool CSMGameApp::ReadDesktop(platform::Display& display, const platform::DisplayMode& desktop) {
  DesktopBitsPerPixel = desktop.bits_per_pixel;
  SetCrashScreenInfo(ScreenWidth, ScreenHeight, DesktopBitsPerPixel);
  // Whether the windowed game window fits the work area.
  RECT work = display.UsableBounds();
  WindowedPossible = work.Width() >= 1024 && work.Height() >= CSMWnd::WindowedHeight();
  // The start mode.
  bool full_screen = ReadRegistryDword(RegistryRoot::kCurrentUser, nullptr, "FullScreen", 1) == 1;
  if (DesktopBitsPerPixel < 16 || !WindowedPossible) full_screen = true;
  return full_screen;
}

void CSMGameApp::ReadHardwareAcceleration(platform::WindowSystem& windows) {
  stored_hardware_acceleration_ =
      ReadRegistryDword(RegistryRoot::kCurrentUser, nullptr, "HardwareAcceleration", 1);
  bool no3d = HasCommandLineOption("-no3d") || windows.IsKeyDown(platform::vk::kShift) ||
              windows.IsKeyDown(platform::vk::kControl);
  HardwareAcceleration = !no3d && stored_hardware_acceleration_ == 1;
  hardware_acceleration_at_start_ = HardwareAcceleration;
}

bool CSMGameApp::CreateWindows() {
  hidden_wnd_ = std::make_unique<CSMHiddenWnd>();
  if (!hidden_wnd_->Create()) {
    ShowErrorMessage(71);
    return false;
  }
  // The game window object; the renderer creates its window.
  game_wnd_ = std::make_unique<CSMGameWnd>();
  return true;
}

void CSMGameApp::ApplyVolumes() {
  screen_manager_.SetMusicVolume(MusicVolume);
  screen_manager_.SetSoundVolume(SoundsVolume);
  screen_manager_.ApplyVoiceVolume();
  screen_manager_.LoadClickSample();
}

int CSMGameApp::Run() {
  platform::WindowSystem& system = platform::Use<platform::WindowSystem>();
  platform::InstanceLock* lock = platform::Find<platform::InstanceLock>();
  platform::Clock& clock = platform::Use<platform::Clock>();
  platform::WindowMessage message;
  uint32_t frame_start = clock.NowMs();
  for (;;) {
    bool taken = system.Poll(&message);
    if (taken) {
      if (message.message == platform::msg::kQuit) {
        Exit();
        return static_cast<int>(message.wparam);
      }
      WindowProc(message);
      // Screens closed by a quit go once the handler that quit has returned.
      screen_manager_.DeleteClosedScreens();
      if (Renderer3D) continue;
      // Pointer moves that come faster than frames share one frame.
      if (message.message == platform::msg::kMouseMove &&
          clock.NowMs() - frame_start < static_cast<uint32_t>(screen_manager_.FramePeriod) &&
          system.WaitForMessage(0)) {
        continue;
      }
    }
    if (lock != nullptr) lock->ServeRequests([this] { return RaiseGameWindow(); });
    ProcessDeferredMessages();
    // With nothing moving, not even what the messages handled changed, the
    // loop sleeps until the next message or due time (a second instance's
    // request is looked for a few times a second).
    if (screen_manager_.RestUntilDue(system, lock != nullptr ? kInstanceRequestLookMs : kRestForever)) continue;
    uint32_t before = clock.NowMs();
    frame_start = before;
    screen_manager_.RunFrame();
    screen_manager_.DeleteClosedScreens();
    // When no frame ran (the game is not running, or is paused by a display
    // switch), wait for the desktop instead of spinning.
    if (!taken && clock.NowMs() == before) system.WaitForMessage(10);
  }
}

void CSMGameApp::Exit() {
  AskToKeepHardwareAcceleration();
  WriteSettings();
  SaveUserData();
  if (MusicProblemFlag) {
    ShowMessageBox(67, game_wnd_.get(), platform::MessageButtons::kOk, platform::MessageIcon::kError);
  }
}

void CSMGameApp::AskToKeepHardwareAcceleration() {
  // Only when 3D was switched on during the run although the 3D test warned.
  if (Init3DWarning.IsEmpty() || Renderer3DAtStart || !Renderer3D) return;
  CSMString question = hardware_confirm_text ? hardware_confirm_text() : CSMString();
  // Without its text the question is not asked and the setting kept.
  if (question.IsEmpty()) return;
  platform::MessageAnswer answer = platform::Use<platform::MessageBox>().Show(
      question.str(), AppTitle.str(), platform::MessageButtons::kYesNo, platform::MessageIcon::kQuestion,
      game_wnd_ ? game_wnd_->GetWindow() : nullptr);
  if (answer == platform::MessageAnswer::kNo) {
    HardwareAcceleration = 0;
    hardware_acceleration_changed_ = true;
  }
}

// ---- The entry point -------------------------------------------------------

int WinMain(int argc, const char* const* argv) {
  CSMGameApp* app = GetGameApp();
  if (app == nullptr) return 1;
  IsNT5OrLater = 1;
  IsXPOrLater = 1;
  app->SetCommandLine(argc, argv);
  app->SetupFolders();
  if (!app->RegisterWindowClasses()) return 0;
  if (!app->Init()) return 0;
  return app->Run();
}
