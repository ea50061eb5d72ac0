// The screen manager's display modes and switches (full screen, window, wide
// screen, drawn cursor, 3D) with their fall-backs, and how it follows the
// game window: focus, minimise and restore, and changes of the desktop.
#include <algorithm>
#include <vector>

#include "platform/display.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/screen/screen_manager.h"

// Moves the game between display modes by initialising the device again, then bringing the mode
// flag, frame timing, cursor and window into line with the result. The switches run SetDisplayMode
// without fall-backs inside a BeginSwitch and EndSwitch pair. If that fails, they try the settings
// held in fallback_display_, and if those fail too, they report the error and may quit. SetActive
// and OnDisplayChange follow the window and call SetDisplayMode outside that pair. Both sides
// share started_, minimized_ and the clock pauses, where a PauseClock has to be matched by an
// EndClockPause.
int DisplaySwitchDepth = 0;
RECT WindowedModeButtonRect{1008, 0, 1024, 16};

namespace {

// What SetDisplayMode answers when there is no device at all.
constexpr int kNoScreenDevice = -1;

}  // namespace

// Without a device the rate is -1 and gets raised to 60, so the division cannot meet a zero. The
// period is in whole milliseconds: 60 Hz gives 16, 75 gives 13, and 144 is cut to 100 and gives
// 10.
void CSMScreenManager::FrameFromRefreshRate() {
  int rate = device_ != nullptr ? device_->GetRefreshRate() : -1;
  if (rate < 60) rate = 60;
  if (rate > 100) rate = 100;
  FramePeriod = 1000 / rate;
}

void CSMScreenManager::StopWindowedTimer() {
  if (!windowed_timer_on_) return;
  shell_->StopFrameTimer(kWindowedTimerId);
  windowed_timer_on_ = false;
}

// A negative result leaves FullScreenMode, the timer and the button rectangle untouched. With
// allow_fallbacks the mode reached may differ from the one requested, so callers must read
// FullScreenMode afterwards and not rely on their own argument.
int CSMScreenManager::SetDisplayMode(bool recreate_window, bool full_screen, bool allow_fallbacks) {
  if (device_ == nullptr) return kNoScreenDevice;
  int rc = device_->InitDevice(full_screen, false, recreate_window);
  if (rc < 0) {
    if (!allow_fallbacks) return rc;
    if (full_screen && ScreenWidth < ScreenHeight) {
      // A portrait display: a window, when the desktop allows one.
      if (DesktopBitsPerPixel < 16 || !WindowedPossible) return rc;
      rc = device_->InitDevice(false, false, true);
      if (rc < 0) return rc;
      full_screen = false;
    } else {
      // The attempts give up more at each step: first the wide or custom size, then a retry with
      // InitDevice's second argument set, and last hardware acceleration. Flags cleared on the way
      // stay cleared when a later attempt succeeds.
      if ((WideScreen && WideScreenPossible) || WideScreenSwitch || CustomScreenSize) {
        WideScreen = 0;
        WideScreenPossible = 0;
        WideScreenSwitch = 0;
        CustomScreenSize = 0;
        rc = device_->InitDevice(full_screen, false, true);
      }
      if (rc < 0) rc = device_->InitDevice(full_screen, true, true);
      if (rc < 0) {
        HardwareAcceleration = 0;
        Renderer3D = 0;
        rc = device_->InitDevice(full_screen, false, true);
        device_->ClearPassed3DTest();
        if (rc < 0) return rc;
      }
    }
  }
  // The mode taken: a window only where the desktop allows one (the
  // renderer falls back to full screen by itself).
  if (DesktopBitsPerPixel < 16 || !WindowedPossible) full_screen = true;
  FullScreenMode = full_screen ? 1 : 0;
  if (period_from_refresh_) FrameFromRefreshRate();
  if (!full_screen) {
    if (!windowed_timer_on_) {
      shell_->StartFrameTimer(kWindowedTimerId, static_cast<uint32_t>(10 * FramePeriod));
      windowed_timer_on_ = true;
    }
  } else {
    StopWindowedTimer();
    // The button is the 16 by 16 square left of and below the corner: 1024, 0 gives {1008, 0,
    // 1024, 16}. With a letterbox the corner comes from the virtual screen's extent instead.
    POINT corner{1024, 0};
    if (device_->LetterboxActive()) corner = device_->VirtualScreenExtent();
    WindowedModeButtonRect = {corner.x - 16, corner.y, corner.x, corner.y + 16};
  }
  return rc;
}

// ---- The switch bracket: no frames and no game time while a switch runs ----

void CSMScreenManager::BeginSwitch() {
  ++DisplaySwitchDepth;
  suspended_ = true;
  PauseClock(true);
}

void CSMScreenManager::EndSwitch() {
  if (DisplaySwitchDepth > 0) --DisplaySwitchDepth;
  // Frames resume only when the outermost switch has ended, and not at all for a manager that is
  // not started. The clock pause is undone once per call, matching the one BeginSwitch made.
  suspended_ = DisplaySwitchDepth > 0 || !started_;
  EndClockPause();
}

bool CSMScreenManager::QuitAfterFailedSwitch() { return shell_->Quit(); }

DisplaySettings DisplaySettings::Current() {
  return DisplaySettings{FullScreenMode, WideScreen, CustomCursor, HardwareAcceleration};
}

void DisplaySettings::Restore() const {
  FullScreenMode = full_screen;
  WideScreen = wide_screen;
  CustomCursor = custom_cursor;
  HardwareAcceleration = hardware_acceleration;
}

// False means that there was nothing to fall back to or that the saved mode failed as well;
// callers then report their own error. The settings are restored first because SetDisplayMode is
// given the restored FullScreenMode.
bool CSMScreenManager::RestoreFallbackDisplay() {
  if (fallback_display_ == nullptr) return false;
  fallback_display_->Restore();
  BeginSwitch();
  int rc = SetDisplayMode(true, FullScreenMode != 0, false);
  if (rc >= 0) ApplyCursorMode();
  EndSwitch();
  if (rc < 0) return false;
  shell_->ShowGameWindow();
  running_ = true;
  if (!DrawnCursor()) SetWindowCursor(cursor_shape_);
  RedrawNeeded = 1;
  return true;
}

bool CSMScreenManager::SwitchFullScreen(bool on) {
  // A manager that is not started (before its start, after the quit) opens
  // no display.
  if (!started_) return false;
  BeginSwitch();
  int rc = SetDisplayMode(true, on, false);
  if (rc < 0) {
    // The bracket closes before the fall-back opens its own. Success there still answers false,
    // because the mode the caller asked for is not the one now showing.
    EndSwitch();
    if (RestoreFallbackDisplay()) return false;
    if (device_ != nullptr) device_->ReportError(rc);
    QuitAfterFailedSwitch();
    return false;
  }
  ApplyCursorMode();
  EndSwitch();
  shell_->ShowGameWindow();
  running_ = true;
  // Ends the pause that OnSize began for the minimise. The flag has to be clear before SetActive,
  // which does not touch the display of a minimised game.
  if (minimized_) {
    EndClockPause();
    minimized_ = false;
  }
  SetActive(true);
  RedrawNeeded = 1;
  return true;
}

bool CSMScreenManager::SetFullScreen(bool on) {
  if ((FullScreenMode != 0) == on) return true;
  // A portrait display gets full screen only if the device passed its 3D test; without a device
  // the answer is no.
  if (on && ScreenWidth < ScreenHeight && (device_ == nullptr || !device_->Passed3DTest())) return false;
  if (!on && !shell_->WindowedModeUsable()) return false;
  return SwitchFullScreen(on);
}

void CSMScreenManager::SwitchToWindowedFromButton() { SwitchFullScreen(false); }

bool CSMScreenManager::SwitchSetting(uint8_t* setting, bool on) {
  if ((*setting != 0) == on) return true;
  // Refused before the setting is written, so a manager that is not started keeps its old value.
  if (!started_) return false;
  *setting = on ? 1 : 0;
  BeginSwitch();
  int rc = SetDisplayMode(false, FullScreenMode != 0, false);
  EndSwitch();
  if (rc < 0) {
    if (RestoreFallbackDisplay()) return false;
    if (device_ != nullptr) device_->ReportError(rc);
    if (shell_->CanQuit()) QuitAfterFailedSwitch();
    return false;
  }
  ApplyCursorMode();
  if (!(DrawnCursor())) SetWindowCursor(cursor_shape_);
  RedrawNeeded = 1;
  return true;
}

bool CSMScreenManager::SetWideScreen(bool on) { return SwitchSetting(&WideScreen, on); }

bool CSMScreenManager::SetCustomCursor(bool on) { return SwitchSetting(&CustomCursor, on); }

bool CSMScreenManager::SetHardwareAcceleration(bool on) {
  // The test applies to turning acceleration off as well as on, so without a passed test even a
  // request for the current value returns false.
  if (device_ == nullptr || !device_->Passed3DTest()) return false;
  if ((HardwareAcceleration != 0) == on) return true;
  if (!started_) return false;
  HardwareAcceleration = on ? 1 : 0;
  BeginSwitch();
  int rc = SetDisplayMode(false, FullScreenMode != 0, false);
  if (rc < 0) {
    // Cleared before the fall-back runs, so that a saved value put back by Restore is the one that
    // counts.
    HardwareAcceleration = 0;
    EndSwitch();
    if (RestoreFallbackDisplay()) return false;
    device_->ReportError(rc);
    QuitAfterFailedSwitch();
    return false;
  }
  ApplyCursorMode();
  EndSwitch();
  RedrawNeeded = 1;
  return true;
}

// ---- Activation, minimise, desktop changes --------------------------------------

void CSMScreenManager::SetActive(bool active) {
  if (app_active_ == active) return;
  app_active_ = active;
  if (!active) {
    if (HoveredLayer != nullptr) {
      if (DrawnCursor()) {
        SetCursorShape(kCursorArrow);
      } else {
        cursor_shape_ = kCursorArrow;
        SetSystemArrow();
      }
      // The leave notice must come before HoveredLayer is cleared, since NotifyHover takes its
      // target from there.
      if (!hover_list_.Empty()) NotifyHover(GetMouseKeyState(), false);
      HoveredLayer = nullptr;
    }
    DropCapture(true);
  }
  // Screens may push or close screens when told; tell each that is still
  // there.
  std::vector<CSMScreenBase*> screens = stack_;
  // Walks a copy from the top screen down. The find compares pointers only, so a screen closed by
  // an earlier notice is skipped without being touched; one already fading out is skipped too.
  for (size_t i = screens.size(); i > 0; --i) {
    CSMScreenBase* screen = screens[i - 1];
    if (std::find(stack_.begin(), stack_.end(), screen) == stack_.end()) continue;
    if (screen->fade_kind_ == kScreenFadeOut && fading_list_.Contains(screen)) continue;
    screen->NotifyAppActivate(active);
  }
  if (overlay_ != nullptr) overlay_->NotifyAppActivate(active);
  SoundSetActive(active);
  // Coming back to full screen initialises the device again in the existing window; OnSize gave up
  // exclusive use when the game was minimised.
  if (active && FullScreenMode && !minimized_ && started_) SetDisplayMode(false, true, false);
}

void CSMScreenManager::OnSize(uint32_t size_type) {
  if (size_type == 1 || size_type == 4) {
    running_ = false;
    if (FullScreenMode && device_ != nullptr) device_->ReleaseExclusive();
    // However many size messages a minimise sends, it is one pause.
    if (!minimized_) {
      minimized_ = true;
      PauseClock(true);
    }
    return;
  }
  // A size message can arrive before the start, and must not set a manager running that is not
  // started. The pause is ended only if a minimise opened one.
  running_ = started_;
  if (minimized_) {
    EndClockPause();
    minimized_ = false;
  }
}

void CSMScreenManager::OnDisplayChange(uint32_t bits_per_pixel, uint32_t width, uint32_t height) {
  if (!started_) return;
  // The depth is recorded only while the desktop is what the player sees; a visible full-screen
  // game ignores it. A visible window is minimised when the depth drops below 16.
  if (!FullScreenMode || minimized_) {
    DesktopBitsPerPixel = static_cast<int>(bits_per_pixel);
    if (bits_per_pixel < 16 && !FullScreenMode && !minimized_) shell_->MinimizeGameWindow();
  }
  bool was_portrait = ScreenWidth < ScreenHeight;
  bool portrait = width < height;
  // Only a turn of the display updates the stored size: 1920x1080 becoming 1080x1920 does,
  // 1920x1080 becoming 1280x720 does not. The display's own desktop mode takes precedence over the
  // size in the message.
  if (was_portrait != portrait) {
    ScreenWidth = static_cast<int>(width);
    ScreenHeight = static_cast<int>(height);
    if (platform::Display* display = platform::Find<platform::Display>()) {
      platform::DisplayMode mode = display->DesktopMode();
      ScreenWidth = mode.width;
      ScreenHeight = mode.height;
    }
    if (FullScreenMode) {
      SetDisplayMode(false, true, false);
      return;
    }
  }
  if (!FullScreenMode && !minimized_) SetDisplayMode(false, false, false);
}
