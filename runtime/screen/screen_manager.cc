// The screen manager's life, its screen stack with the transitions between
// screens, and the frame: update, draw, present and the game clock.
#include "runtime/screen/screen_manager.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/service.h"
#include "platform/window.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/resources/resource_names.h"
#include "runtime/screen/screen_manager_renderer.h"
#include "runtime/sound/sound_controller.h"

// Keeps a stack of screens and moves it forward one frame at a time. A screen meant for the stack
// is built when it is handed over, but waits in pending_ until it is started and put on stack_,
// normally by the next RenderFrame. Update steps the transition, the dimming, the fades and the
// layers, and cuts its walks short once ScreenListChanged says that screens were deleted.
// RenderFrame then draws if RedrawNeeded is set. Transitions and dimming share one counted
// vertical-blank hold. RunFrame does nothing before Init has succeeded or after Shutdown.
CSMScreenManager* ScreenManager = nullptr;
uint8_t ScreenManagerAlive = 0;
uint8_t ScreenListChanged = 0;

// The renderer, owned for the whole run.
struct RendererHolder {
  CSMRenderer renderer;
};

namespace {

constexpr RECT kPicture{0, 0, 1024, 768};

// Takes out all occurrences and does nothing when the screen is not there. The screen itself is
// not deleted.
void EraseFrom(std::vector<CSMScreenBase*>& screens, CSMScreenBase* screen) {
  screens.erase(std::remove(screens.begin(), screens.end(), screen), screens.end());
}

}  // namespace

// The order follows the pointers: the resource manager is given the sound controller and the
// renderer, so both exist first, and the sound controller gets the resource manager afterwards.
CSMScreenManager::CSMScreenManager() {
  ScreenManagerAlive = 1;
  SoundController = new CSMSoundController();
  renderer_holder_ = std::make_unique<RendererHolder>();
  Renderer = &renderer_holder_->renderer;
  ResourceManager = new CSMResourceManager(SoundController, Renderer);
  SoundController->SetResourceManager(ResourceManager);
  renderer_device_ = std::make_unique<RendererScreenDevice>(Renderer, this);
  device_ = renderer_device_.get();
}

// Shutdown runs while the renderer, the resource manager and the global pointer are still there,
// because it uses the first two and the destructors of screens may reach the third. The device
// goes before the renderer it was made on.
CSMScreenManager::~CSMScreenManager() {
  ScreenManagerAlive = 0;
  Shutdown();
  if (ScreenManager == this) ScreenManager = nullptr;
  delete SoundController;
  SoundController = nullptr;
  delete ResourceManager;
  ResourceManager = nullptr;
  renderer_device_.reset();
  Renderer = nullptr;
  renderer_holder_.reset();
}

// Milliseconds in an unsigned 32-bit count that wraps. Times are therefore compared by subtracting
// them, which stays right across the wrap.
uint32_t CSMScreenManager::Now() const { return platform::Use<platform::Clock>().NowMs(); }

void CSMScreenManager::SleepMs(uint32_t ms) { platform::Use<platform::Clock>().SleepMs(ms); }

// ---- Life -----------------------------------------------------------------

bool CSMScreenManager::Init(CSMShellHooks* shell, bool full_screen, int frame_period) {
  FramePeriod = frame_period;
  // The -1 is replaced at once, so that the pacing in RunFrame has a usable period; the flag
  // remembers that the caller asked to follow the display.
  if (frame_period == -1) {
    period_from_refresh_ = true;
    FramePeriod = 16;
  }
  shell_ = shell != nullptr ? shell : &CSMShellHooks::None();
  if (CSMRendererWindow* window = shell_->RendererWindow()) SetRendererWindow(window);
  LoadCursors();
  last_frame_start_ = Now();

  int rc = SetDisplayMode(true, full_screen, true);
  if (rc < 0) {
    if (device_ != nullptr) device_->ReportError(rc);
    // Nothing of a failed start outlives it: the program's services end
    // before the static objects go.
    StopWindowedTimer();
    FreeCursors();
    // A device set through UseDevice is not the renderer's, so the renderer's device is released
    // only when it is the one in use.
    if (Renderer != nullptr && device_ == renderer_device_.get()) Renderer->ReleaseDevice(false);
    return false;
  }
  Renderer3DAtStart = Renderer3D;
  ApplyCursorMode();

  // The windowed-mode button, then the drawn cursors.
  for (int id : {51, 70, 71, 73, 72, 74, 90}) device_->LoadImageFromResource(id);

  if (!BassReady) StartAudioLibrary();
  RegisterResourceNames();
  CSMString archive = AppFolder;
  archive += "Resources.mwr";
  ResourceManager->OpenArchive(archive);
  LoadGlobalDocuments();

  // The game clock starts after the loading, so GameTime does not include the time spent on it.
  clock_base_ = Now();
  started_ = true;
  suspended_ = false;
  running_ = true;
  ScreenManager = this;
  return true;
}

// May run more than once: started_ guards the platform part, and the lists are already empty the
// second time. The running flags are cleared before any screen is deleted, so a frame asked for
// from a destructor returns at once.
void CSMScreenManager::Shutdown() {
  // The platform side goes once, on the first shutdown after a start: the
  // program's services end with main, before the static objects go.
  bool was_started = started_;
  if (was_started) {
    if (device_ != nullptr) device_->ReleaseExclusive();
    StopWindowedTimer();
  }
  started_ = false;
  suspended_ = true;
  running_ = false;
  // These screens were handed over but did not get OnStart, so they go without OnClose.
  for (CSMScreenBase* screen : pending_) {
    fading_list_.Remove(screen);
    RemoveDimming(screen);
    if (next_screen_ == screen) next_screen_ = nullptr;
    if (cross_fade_screen_ == screen) cross_fade_screen_ = nullptr;
    Discard(screen);
    ScreenListChanged = 1;
  }
  pending_.clear();
  RemoveAllScreens(false);
  DeletePreviousScreens();
  // The steps above clear next_screen_ when its screen was on a list they emptied. What is left
  // here is on none of them, such as a ChangeScreen target still waiting for black, so it is not
  // deleted twice.
  CSMScreenBase* next = next_screen_;
  next_screen_ = nullptr;
  cross_fade_screen_ = nullptr;
  if (next != nullptr) Discard(next);
  CSMScreenBase* overlay = overlay_;
  overlay_ = nullptr;
  if (overlay != nullptr) Discard(overlay);
  CSMScreenBase* replaced = replaced_overlay_;
  replaced_overlay_ = nullptr;
  if (replaced != nullptr) Discard(replaced);
  if (!keep_closed_) DeleteClosedScreens();
  dimming_list_.Clear();
  fading_list_.Clear();
  // A running transition owns one hold, which has to be given back here because no further Update
  // will finish it.
  if (transition_state_ != kTransitionNone) {
    transition_state_ = kTransitionNone;
    ReleaseVBlankHold();
  }
  if (was_started) {
    if (BassReady) FreeAudioLibrary();
    FreeCursors();
    // The render device is one of those services: the renderer lets go of
    // it (and every texture) now.
    if (Renderer != nullptr && device_ == renderer_device_.get()) Renderer->ReleaseDevice(false);
    // Fonts keep faces of the glyph rasteriser and the font files are its
    // own: both go while it is still there.
    if (Renderer != nullptr) Renderer->DeleteAllFonts();
    if (ResourceManager != nullptr) ResourceManager->RemoveFontFiles();
  }
}

void CSMScreenManager::CloseAllScreens() {
  // Walked by index, with the size read again each time, because an OnClose may change the stack
  // and would leave an iterator dangling.
  for (size_t i = 0; i < stack_.size(); ++i) stack_[i]->OnClose();
  if (overlay_ != nullptr) overlay_->OnClose();
  // While this is set, Discard puts the screens into closed_ and Shutdown leaves that list alone.
  keep_closed_ = true;
  Shutdown();
  keep_closed_ = false;
}

void CSMScreenManager::NotifyDisplayLost() {
  for (size_t i = 0; i < stack_.size(); ++i) stack_[i]->OnDisplayLost();
}

void CSMScreenManager::Discard(CSMScreenBase* screen) {
  if (keep_closed_) {
    closed_.push_back(screen);
  } else {
    delete screen;
  }
}

void CSMScreenManager::DeleteClosedScreens() {
  // Each batch is swapped out before it is deleted, so a destructor that leads to more discarded
  // screens only causes another round.
  while (!closed_.empty()) {
    std::vector<CSMScreenBase*> screens;
    screens.swap(closed_);
    for (CSMScreenBase* screen : screens) delete screen;
  }
}

// ---- The vertical-blank hold --------------------------------------------------

void CSMScreenManager::TakeVBlankHold() {
  // Only the first hold saves the device's setting, and only the last release puts it back. A
  // dimming that starts during a cross-fade takes the count from 1 to 2, and the setting returns
  // when both have ended.
  if (vblank_holds_ == 0 && device_ != nullptr) {
    saved_vblank_ = device_->WaitForVBlank();
    device_->SetWaitForVBlank(true);
  }
  ++vblank_holds_;
}

void CSMScreenManager::ReleaseVBlankHold() {
  if (vblank_holds_ == 0) return;
  if (--vblank_holds_ == 0 && device_ != nullptr) device_->SetWaitForVBlank(saved_vblank_);
}

// ---- Screen stack -------------------------------------------------------------

void CSMScreenManager::HandOver(CSMScreenBase* screen) {
  // The manager is set before CreateLayers so that the layers can reach it while they are built. A
  // screen that already has its layers keeps them. StartLayers and OnStart wait until StartScreen.
  screen->manager_ = this;
  NoteScreenActivated();
  if (!screen->layers_created_) {
    screen->CreateLayers();
    screen->layers_created_ = true;
  }
  pending_.push_back(screen);
}

// Only sets the fields. StartScreen sees the fade kind and puts the screen on fading_list_, so
// this has to come before the screen is started, as it does right after HandOver.
void CSMScreenManager::FadeScreenIn(CSMScreenBase* screen) {
  screen->fade_kind_ = kScreenFadeIn;
  screen->fade_duration_ = kScreenFadeMs;
  screen->fade_start_ = 0;
  screen->fade_first_step_ = true;
  screen->alpha_ = 0;
}

void CSMScreenManager::ForgetScreen(CSMScreenBase* screen) {
  EraseFrom(stack_, screen);
  EraseFrom(previous_, screen);
  EraseFrom(pending_, screen);
  fading_list_.Remove(screen);
  RemoveDimming(screen);
  if (next_screen_ == screen) next_screen_ = nullptr;
  if (cross_fade_screen_ == screen) cross_fade_screen_ = nullptr;
  // Stops the walks of a running Update, which could otherwise go on to layers of a screen about
  // to be deleted.
  ScreenListChanged = 1;
}

void CSMScreenManager::RemoveDimming(CSMScreenBase* screen) {
  // Removing a screen that was not listed must not release anything, hence the test of Remove's
  // answer. The hold belongs to the list as a whole, so it goes with the last entry.
  if (dimming_list_.Remove(screen) && dimming_list_.Empty()) ReleaseVBlankHold();
}

void CSMScreenManager::CloseAndDelete(CSMScreenBase* screen, bool notify) {
  // Forgotten before OnClose, so that a handler asking for the top screen or the map screen does
  // not get the one being deleted.
  ForgetScreen(screen);
  if (notify) screen->OnClose();
  delete screen;
}

// Building a screen can block for a while with no frames to move a drawn cursor, so the system
// arrow stands in for it. The flag also keeps RenderFrame from updating the drawn cursor; callers
// clear it after HandOver.
void CSMScreenManager::StartBuilding() {
  if (building_screen_) return;
  building_screen_ = true;
  if (DrawnCursor()) {
    POINT point;
    bool outside = false;
    GetCursorPosition(&point, &outside, false);
    if (!outside) {
      SetSystemArrow();
      if (device_ != nullptr) device_->EraseCursor();
    }
  }
}

void CSMScreenManager::PushScreen(CSMScreenBase* screen, bool dim_below, bool fade_in) {
  if (screen == nullptr) return;
  DropCapture(true);
  HoveredLayer = nullptr;
  // Has to come before HandOver: pending screens count as the top, so the new screen would
  // otherwise deactivate itself.
  DeactivateTopScreen(dim_below, false);
  HandOver(screen);
  if (fade_in) FadeScreenIn(screen);
  // The new screen may appear under a cursor that does not move, so the hover states need a mouse
  // move of their own.
  synthetic_mouse_move_ = true;
  RedrawNeeded = 1;
  building_screen_ = false;
}

// Starts the fade-out and answers the new top without activating it. The screen stays on its list
// until StepFades deletes it. With A, B and C, where C is already fading out, B starts to close
// and A is answered.
CSMScreenBase* CSMScreenManager::PopScreen() {
  // Screens still pending count as on top of the stack.
  std::vector<CSMScreenBase*> order = stack_;
  order.insert(order.end(), pending_.begin(), pending_.end());
  size_t i = order.size();
  while (i > 0 && order[i - 1]->fade_kind_ == kScreenFadeOut) --i;
  if (i == 0) return nullptr;
  CSMScreenBase* closing = order[i - 1];
  closing->SetActive(false, false);
  // A screen still fading in is on the list already, and a second entry would step its fade twice.
  if (!fading_list_.Contains(closing)) fading_list_.AddHead(closing);
  closing->fade_kind_ = kScreenFadeOut;
  closing->fade_duration_ = kScreenFadeMs;
  closing->fade_first_step_ = true;
  closing->alpha_ = 255;
  for (size_t j = i - 1; j > 0; --j) {
    if (order[j - 1]->fade_kind_ != kScreenFadeOut) return order[j - 1];
  }
  return nullptr;
}

CSMScreenBase* CSMScreenManager::CloseTopScreen() {
  HoveredLayer = nullptr;
  CaptureLayer = nullptr;
  CSMScreenBase* below = PopScreen();
  if (below != nullptr) below->SetActive(true, true);
  RedrawNeeded = 1;
  return below;
}

void CSMScreenManager::ReplaceTopScreen(CSMScreenBase* screen) {
  if (screen == nullptr) return;
  CaptureLayer = nullptr;
  HoveredLayer = nullptr;
  StartBuilding();
  // Popped before the new screen is handed over, or the new one would be the one to close. The
  // screen below is not activated, since the new screen takes the top.
  PopScreen();
  HandOver(screen);
  building_screen_ = false;
  FadeScreenIn(screen);
  synthetic_mouse_move_ = true;
  RedrawNeeded = 1;
}

// Only starts the way to black; the old stack stays until FinishTransitionOut. A hold is taken
// only when no transition runs, because a running one already has its own.
void CSMScreenManager::ChangeScreen(CSMScreenBase* screen) {
  if (screen == nullptr) return;
  DeactivateTopScreen(false, true);
  CaptureLayer = nullptr;
  HoveredLayer = nullptr;
  SetCursorShape(kCursorArrow);
  switch (transition_state_) {
    case kTransitionToBlack:
    case kTransitionAtBlack:
      // On the way to black already: the newer screen takes the older one's
      // place, and the older one (never shown) goes.
      if (next_screen_ != nullptr && next_screen_ != screen) CloseAndDelete(next_screen_, false);
      next_screen_ = screen;
      return;
    case kTransitionFromBlack:
      // The screen coming in is on the stack already and leaves with it at
      // black; the fade turns back from where it is.
      next_screen_ = screen;
      transition_state_ = kTransitionToBlack;
      return;
    case kTransitionCrossFade:
      EndCrossFadeNow();  // its hold carries over
      break;
    default:
      TakeVBlankHold();
      break;
  }
  transition_state_ = kTransitionToBlack;
  transition_level_ = 255;
  next_screen_ = screen;
}

void CSMScreenManager::EndCrossFadeNow() {
  CSMScreenBase* shown = cross_fade_screen_;
  // Cleared before the callback, so that a further change of screens made in OnShown does not meet
  // the old pointer.
  cross_fade_screen_ = nullptr;
  if (shown != nullptr) shown->OnShown();
  DeletePreviousScreens();
}

void CSMScreenManager::FinishTransitionOut() {
  transition_state_ = kTransitionNone;
  CSMScreenBase* screen = next_screen_;
  // The waiting screen can have been forgotten on the way to black. The old stack then simply
  // stays, and the hold is given back.
  if (screen == nullptr) {
    ReleaseVBlankHold();
    return;
  }
  StartBuilding();
  RemoveAllScreens(true);
  // Set again after the OnClose calls, because FinishTransitionIn looks here for the screen that
  // gets OnShown.
  next_screen_ = screen;
  HandOver(screen);
  building_screen_ = false;
  transition_level_ = 0;
  synthetic_mouse_move_ = true;
  // The next frame's elapsed time includes the building of the screen. A build of 600 ms would
  // give a step of 200 and skip most of the fade from black.
  skip_first_step_ = true;
  transition_state_ = kTransitionFromBlack;
  screen->OnTransitionIn();
}

void CSMScreenManager::FinishTransitionIn() {
  // Hold, state and next_screen_ are all settled before OnShown, so a ChangeScreen made there
  // starts from no transition and takes its own hold.
  ReleaseVBlankHold();
  transition_state_ = kTransitionNone;
  CSMScreenBase* screen = next_screen_;
  next_screen_ = nullptr;
  if (screen != nullptr) screen->OnShown();
}

void CSMScreenManager::CrossFadeToScreen(CSMScreenBase* screen, int duration) {
  if (screen == nullptr) return;
  switch (transition_state_) {
    case kTransitionCrossFade:
      // The running cross-fade ends first, so that its old screens go and
      // only the screens it showed fade away now.
      EndCrossFadeNow();
      break;
    case kTransitionToBlack:
    case kTransitionAtBlack:
      if (next_screen_ != nullptr && next_screen_ != screen) CloseAndDelete(next_screen_, false);
      next_screen_ = nullptr;
      break;
    case kTransitionFromBlack:
      next_screen_ = nullptr;
      break;
    default:
      TakeVBlankHold();
      break;
  }
  StartBuilding();
  DeactivateTopScreen(false, true);
  CaptureLayer = nullptr;
  HoveredLayer = nullptr;
  SetCursorShape(kCursorArrow);
  // Screens pushed since the last frame belong to the stack that fades away:
  // they start now and leave with it.
  std::vector<CSMScreenBase*> pending;
  pending.swap(pending_);
  for (CSMScreenBase* waiting : pending) StartScreen(waiting);
  // previous_ is empty by now, so the swap also leaves stack_ empty for the new screen. The old
  // screens get their OnClose when the cross-fade ends.
  previous_.swap(stack_);
  cross_fade_screen_ = screen;
  HandOver(screen);
  transition_state_ = kTransitionCrossFade;
  transition_level_ = 255;
  cross_fade_start_ = GameTime;
  cross_fade_duration_ = duration;
  building_screen_ = false;
}

void CSMScreenManager::FinishCrossFade() {
  // Done before the callbacks of EndCrossFadeNow, so that a change of screens started there takes
  // a hold of its own.
  ReleaseVBlankHold();
  transition_state_ = kTransitionNone;
  EndCrossFadeNow();
}

void CSMScreenManager::SetOverlayScreen(CSMScreenBase* screen) {
  // The overlay shown now stays as it is.
  if (screen != nullptr && screen == overlay_) return;
  if (overlay_ != nullptr) {
    // The old overlay gets OnClose now but is deleted by the next RenderFrame, so one of its own
    // handlers can replace it and still return into a live object. A second replacement before
    // that frame deletes the earlier one here.
    CSMScreenBase* old = overlay_;
    overlay_ = nullptr;
    old->OnClose();
    delete replaced_overlay_;
    replaced_overlay_ = old;
  }
  if (screen != nullptr) {
    screen->manager_ = this;
    if (!screen->layers_created_) {
      screen->CreateLayers();
      screen->layers_created_ = true;
    }
    // Unlike a screen of the stack, the overlay starts at once, without passing through pending_.
    // During its OnStart and OnShown, OverlayScreen still answers null.
    screen->StartLayers(GameTime);
    screen->OnStart();
    screen->OnShown();
    overlay_ = screen;
  }
  synthetic_mouse_move_ = true;
  RedrawNeeded = 1;
}

CSMScreenBase* CSMScreenManager::FindMapScreen() {
  // Looks at started screens only, so a map screen still in pending_ is not found.
  for (size_t i = stack_.size(); i > 0; --i) {
    CSMScreenBase* screen = stack_[i - 1];
    if (screen->kind_ == kMapScreenKind && screen->fade_kind_ != kScreenFadeOut) return screen;
  }
  return nullptr;
}

void CSMScreenManager::RemoveAllScreens(bool notify) {
  std::vector<CSMScreenBase*> screens;
  // Swapped out first, so that the OnClose handlers see an empty stack and cannot disturb this
  // loop. Pending screens are not touched.
  screens.swap(stack_);
  for (CSMScreenBase* screen : screens) {
    fading_list_.Remove(screen);
    RemoveDimming(screen);
    if (next_screen_ == screen) next_screen_ = nullptr;
    if (cross_fade_screen_ == screen) cross_fade_screen_ = nullptr;
    if (notify) screen->OnClose();
    Discard(screen);
  }
  ScreenListChanged = 1;
}

void CSMScreenManager::DeletePreviousScreens() {
  std::vector<CSMScreenBase*> screens;
  screens.swap(previous_);
  for (CSMScreenBase* screen : screens) {
    fading_list_.Remove(screen);
    RemoveDimming(screen);
    if (next_screen_ == screen) next_screen_ = nullptr;
    screen->OnClose();
    Discard(screen);
  }
  if (!screens.empty()) ScreenListChanged = 1;
}

// The top is the last screen, pending ones included, that is not on its way out. At most one
// screen is changed.
void CSMScreenManager::DeactivateTopScreen(bool dim, bool mark_replaced) {
  std::vector<CSMScreenBase*> order = stack_;
  order.insert(order.end(), pending_.begin(), pending_.end());
  for (size_t i = order.size(); i > 0; --i) {
    CSMScreenBase* screen = order[i - 1];
    if (screen->fade_kind_ == kScreenFadeOut && fading_list_.Contains(screen)) continue;
    if (mark_replaced) screen->replaced_ = true;
    screen->SetActive(dim, false);
    return;
  }
}

void CSMScreenManager::StartScreen(CSMScreenBase* screen) {
  screen->StartLayers(GameTime);
  // On the stack before its OnStart: a screen that closes the top screen
  // there closes itself, not the one below it.
  stack_.push_back(screen);
  screen->OnStart();
  // Checked after OnStart, so a fade begun there counts too. A screen popped while still pending
  // arrives here with its fade-out set and is already listed.
  if ((screen->fade_kind_ == kScreenFadeOut || screen->fade_kind_ == kScreenFadeIn) &&
      !fading_list_.Contains(screen)) {
    fading_list_.AddHead(screen);
  }
}

void CSMScreenManager::AddDimmingScreen(CSMScreenBase* screen) {
  // Read before the screen is added: only the step from empty to filled takes a hold, however many
  // screens dim at once.
  bool was_empty = dimming_list_.Empty();
  if (!dimming_list_.Contains(screen)) dimming_list_.AddHead(screen);
  if (was_empty) TakeVBlankHold();
}

void CSMScreenManager::AddUpdateLayer(CSMLayerBase* layer) { update_list_.AddHead(layer); }

void CSMScreenManager::RemoveUpdateLayer(CSMLayerBase* layer) { update_list_.Remove(layer); }

// ---- Frame ----------------------------------------------------------------------

void CSMScreenManager::RunFrame() {
  if (!running_ || suspended_) return;
  DeliverSoundEvents();
  uint32_t now = Now();
  GameTime = static_cast<int>(now - clock_base_);
  uint32_t elapsed = now - last_frame_start_;
  Update(GameTime, elapsed);
  last_frame_start_ = now;
  RenderFrame(false);
  // An unchanged picture is shown again after a second. In full screen this goes through
  // RenderFrame, which redraws a back buffer that holds an older picture. The flags are tested
  // again because callbacks of the frame may have shut the manager down.
  if (Now() - last_present_ > 1000 && running_ && !suspended_) {
    if (FullScreenMode) {
      RenderFrame(true);
    } else {
      Present();
    }
  }
  uint32_t t = Now();
  uint32_t end = last_frame_start_ + static_cast<uint32_t>(FramePeriod);
  // The signed difference tells a late frame from an early one. With a start at 1000 and a period
  // of 16, a time of 1010 sleeps 6 ms, while 1020 gives -4 and no sleep; unsigned, that would be a
  // sleep of weeks.
  if (static_cast<int32_t>(end - t) >= 0) SleepMs(end - t);
}

uint32_t CSMScreenManager::RestMs() {
  if (!running_ || suspended_ || !render_enabled_ || device_ == nullptr) return 0;
  if (RedrawNeeded || transition_state_ != kTransitionNone || !dimming_list_.Empty() || !fading_list_.Empty() ||
      !pending_.empty() || replaced_overlay_ != nullptr || synthetic_mouse_move_ || building_screen_ ||
      DrawnCursor()) {
    return 0;
  }
  const uint32_t now = Now();
  // A picture is shown again once a second even when nothing changed.
  const uint32_t since_present = now - last_present_;
  if (since_present > 1000) return 0;
  // RunFrame presents again only when more than 1000 ms have passed, so the frame is due at 1001.
  // If 400 ms have passed, 601 are left.
  uint32_t rest = 1001 - since_present;
  const int time = static_cast<int>(now - clock_base_);
  // Each layer can only shorten the rest, and the walk stops as soon as one is due now.
  update_list_.Walk([&](CSMLayerBase* layer) {
    rest = std::min(rest, layer->RestMs(time));
    return rest == 0;
  });
  if (SoundController != nullptr) rest = std::min(rest, SoundController->music_player().RestMs());
  return rest;
}

bool CSMScreenManager::RestUntilDue(platform::WindowSystem& windows, uint32_t max_ms) {
  if (!running_ || suspended_) return false;
  // A sound's end may start something.
  if (DeliverSoundEvents()) return false;
  const uint32_t rest = std::min(RestMs(), max_ms);
  if (rest == 0) return false;
  windows.WaitForMessage(rest);
  CatchUpRest();
  return true;
}

void CSMScreenManager::CatchUpRest() {
  // As the frames that would have run: the music's countdowns get their
  // time in frame steps, and the next frame's step is one frame's.
  const uint32_t period = static_cast<uint32_t>(std::max(FramePeriod, 1));
  const uint32_t behind = Now() - last_frame_start_;
  for (uint32_t step = period; step < behind; step += period) {
    StepMusic(period);
    last_frame_start_ += period;
  }
  const int time = static_cast<int>(Now() - clock_base_);
  update_list_.Walk([&](CSMLayerBase* layer) {
    layer->CatchUpRest(time, static_cast<int>(period));
    return false;
  });
}

void CSMScreenManager::Update(int time, uint32_t elapsed) {
  ScreenListChanged = 0;
  // One level for each 3 ms, so a full fade of 255 levels takes about 765 ms. A frame of 16 ms
  // moves it by 5.
  int step = static_cast<int>(std::min<uint32_t>(elapsed / 3, 0x7FFFFFFF));

  switch (transition_state_) {
    case kTransitionToBlack:
      RedrawNeeded = 1;
      transition_level_ -= std::min(step, 256);
      if (transition_level_ <= 0) {
        transition_level_ = 0;
        // Black gets a frame of its own: it is drawn now, and the new screen is built in the next
        // Update, so the picture stays black during the build.
        transition_state_ = kTransitionAtBlack;
      }
      break;
    case kTransitionAtBlack:
      RedrawNeeded = 1;
      FinishTransitionOut();
      break;
    case kTransitionFromBlack:
      RedrawNeeded = 1;
      if (skip_first_step_) {
        skip_first_step_ = false;
      } else {
        transition_level_ += std::min(step, 256);
        if (transition_level_ >= 255) {
          transition_level_ = 255;
          FinishTransitionIn();
        }
      }
      break;
    case kTransitionCrossFade:
      RedrawNeeded = 1;
      // Ends the fade at once and keeps the division below from a duration of 0.
      if (cross_fade_duration_ <= 0) {
        transition_level_ = 0;
      } else {
        // Worked out from the start time, not added up, so uneven frames do not change the length.
        // With a duration of 510, at 102 ms the level is 255 - 51 = 204.
        transition_level_ = 255 - platform::MulDiv(time - cross_fade_start_, 255, cross_fade_duration_);
      }
      // Any level below 10 counts as the end, so the last faint steps are left out. With a
      // duration of 510 that is at 492 ms.
      if (transition_level_ / 10 <= 0) {
        transition_level_ = 0;
        FinishCrossFade();
      }
      break;
    default:
      break;
  }

  // Once screens were deleted, the rest of the stepping waits for the next frame. The hover check
  // and the music below still run.
  if (!ScreenListChanged) StepDimming(elapsed);
  if (!ScreenListChanged) StepFades(time);

  bool changed = false;
  if (!ScreenListChanged) {
    update_list_.Walk([&](CSMLayerBase* layer) {
      if (layer->Update(time)) changed = true;
      return ScreenListChanged != 0;
    });
  }
  if (HoverCheck()) changed = true;
  if (changed) RedrawNeeded = 1;
  StepMusic(elapsed);
}

void CSMScreenManager::StepDimming(uint32_t elapsed) {
  int step = static_cast<int>(std::min<uint32_t>(elapsed / 3, 256));
  dimming_list_.Walk([&](CSMScreenBase* screen) {
    RedrawNeeded = 1;
    if (!screen->active_ && screen->dim_when_inactive_) {
      screen->dim_level_ += step;
      // Dimming stops at 128, reached after about 384 ms. The entry is removed during its own
      // walk, which WalkList has to allow.
      if (screen->dim_level_ > 128) {
        screen->dim_level_ = 128;
        RemoveDimming(screen);
      }
    } else {
      RemoveDimming(screen);
    }
    return ScreenListChanged != 0;
  });
}

void CSMScreenManager::StepFades(int time) {
  fading_list_.Walk([&](CSMScreenBase* screen) {
    RedrawNeeded = 1;
    bool closed = false;
    // StepFade answers false when the fade is over, and closed says whether the screen goes with
    // it. Deleting it sets ScreenListChanged, so other fades move on in the next frame.
    if (!screen->StepFade(time, closed)) {
      fading_list_.Remove(screen);
      if (closed) CloseAndDelete(screen, true);
    }
    return ScreenListChanged != 0;
  });
}

void CSMScreenManager::RenderFrame(bool force) {
  if (!running_ || suspended_ || !render_enabled_ || device_ == nullptr) return;
  CSMScreenBase* replaced = replaced_overlay_;
  replaced_overlay_ = nullptr;
  delete replaced;

  if (!pending_.empty()) {
    std::vector<CSMScreenBase*> pending;
    // Swapped out first, so a screen that pushes another one in its OnStart leaves it for the next
    // frame.
    pending.swap(pending_);
    for (CSMScreenBase* screen : pending) StartScreen(screen);
  }

  bool cursor_only = false;
  if (DrawnCursor() && !building_screen_) {
    bool was_outside = cursor_outside_;
    UpdateSoftwareCursor();
    // Nothing in the picture changed, but the drawn cursor moved or has just left, so the picture
    // is presented again.
    cursor_only = !RedrawNeeded && (cursor_dirty_ || (cursor_outside_ && !was_outside));
  }
  // Two back buffers take turns by the parity of present_counter_, and each notes the redraw it
  // holds. If redraw 7 went into one, the other may still hold 6, and presenting it would bring
  // the older picture back.
  bool stale = (force || cursor_only) && FullScreenMode &&
               back_buffer_redraw_[present_counter_ & 1] != redraw_counter_;

  if (RedrawNeeded) {
    ++redraw_counter_;
    // When the frame cannot begin, RedrawNeeded and cursor_dirty_ stay set, so the next frame
    // tries again.
    if (!DrawPicture(force || cursor_only)) return;
  } else if (stale) {
    if (!DrawPicture(true)) return;
  } else if (force || cursor_only) {
    Present();
  }
  cursor_dirty_ = false;
}

bool CSMScreenManager::DrawPicture(bool present_anyway) {
  back_buffer_redraw_[present_counter_ & 1] = redraw_counter_;
  // The draw code runs once to find what changed, and again to draw it.
  bool changed = true;
  // If recording is not available, the picture counts as changed and is drawn. With recording,
  // Draw can run twice in one frame, so it must not move any state forward.
  if (device_->BeginRecord()) {
    DrawEverything();
    changed = device_->EndRecord();
  }
  if (changed) {
    if (!device_->BeginFrame()) return false;
    DrawEverything();
    device_->EndFrame();
    present_anyway = true;
  }
  if (present_anyway) {
    device_->Present();
    ++present_counter_;
    last_present_ = Now();
  }
  RedrawNeeded = 0;
  // Comes after RedrawNeeded is cleared, so a redraw asked for by the hover change is kept for the
  // next frame. The flag is cleared first so that a handler can ask again.
  if (synthetic_mouse_move_) {
    synthetic_mouse_move_ = false;
    POINT point = ClientCursorPosition(nullptr);
    OnMouseMove(GetMouseKeyState(), point.x, point.y);
  }
  return true;
}

void CSMScreenManager::DrawEverything() {
  if (transition_state_ != kTransitionAtBlack) DrawScreens();
  if (transition_state_ == kTransitionCrossFade) {
    // The old screens are drawn over the new ones, with an alpha that falls from 255 to 0.
    DrawPreviousScreens(transition_level_);
  } else if (transition_state_ != kTransitionNone) {
    if (transition_level_ == 0) {
      device_->FillScreenRect(kPicture, 0);
    } else {
      // The level is the brightness left: at 204, black is laid over with 51. The overlay is drawn
      // afterwards and so does not darken with it.
      device_->FadeScreenRect(kPicture, 0, 255 - transition_level_);
    }
  }
  if (overlay_ != nullptr) overlay_->Draw();
  if (FullScreenMode) DrawFullScreenExtras();
}

void CSMScreenManager::DrawFullScreenExtras() {
  bool letterbox = device_->LetterboxActive();
  if (Renderer3D && letterbox) {
    RECT viewport = device_->ViewportRect();
    // The bar's width in picture units. A left edge of 100 in a viewport 1600 wide gives 64, so
    // the fills run from -65 to 0 and from 1024 to 1089, covering what screens drew beyond the
    // picture.
    int left = platform::MulDiv(viewport.left, 1024, viewport.Width());
    int top = platform::MulDiv(viewport.top, 768, viewport.Height());
    if (left > 0) {
      device_->FillScreenRect({-1 - left, 0, 0, 768}, 0);
      device_->FillScreenRect({1024, 0, 1025 + left, 768}, 0);
    }
    if (top > 0) {
      device_->FillScreenRect({0, -1 - top, 1024, 0}, 0);
      device_->FillScreenRect({0, 768, 1024, 769 + top}, 0);
    }
  }
  if (shell_->WindowedModeUsable()) {
    device_->DrawImage(51, WindowedModeButtonRect.left + 1, WindowedModeButtonRect.top + 4, !letterbox);
  }
}

void CSMScreenManager::Present() {
  if (device_ != nullptr) device_->Present();
  // Has to go up with each present, since its lowest bit says which back buffer is next.
  ++present_counter_;
  last_present_ = Now();
}

void CSMScreenManager::DrawScreens() {
  if (stack_.empty()) return;
  size_t first = 0;
  // Finds the topmost screen that covers those below it and draws from there up. If none does,
  // drawing starts at the bottom.
  for (size_t i = stack_.size(); i > 0; --i) {
    if (stack_[i - 1]->covers_below_) {
      first = i - 1;
      break;
    }
  }
  for (size_t i = first; i < stack_.size(); ++i) stack_[i]->Draw();
}

void CSMScreenManager::DrawPreviousScreens(int alpha) {
  if (previous_.empty()) return;
  size_t first = 0;
  for (size_t i = previous_.size(); i > 0; --i) {
    if (previous_[i - 1]->covers_below_) {
      first = i - 1;
      break;
    }
  }
  for (size_t i = first; i < previous_.size(); ++i) {
    // Overwrites the screens' own alpha, which is not needed again because they are deleted when
    // the cross-fade ends.
    previous_[i]->alpha_ = alpha;
    previous_[i]->Draw();
  }
}

// Pauses nest, and only the outermost one notes the start time.
void CSMScreenManager::PauseClock(bool pause) {
  if (pause) {
    if (pause_count_ == 0) pause_start_ = Now();
    ++pause_count_;
  } else {
    EndClockPause();
  }
}

void CSMScreenManager::EndClockPause() {
  if (pause_count_ == 0) return;
  // Moves the base on by the length of the pause, so GameTime goes on where it stopped. With a
  // base of 1000 and a pause from 5000 to 8000, the base becomes 4000 and GameTime is 4000 before
  // and after.
  if (--pause_count_ == 0) clock_base_ += Now() - pause_start_;
}
