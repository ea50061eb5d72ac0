// The screen manager: the engine's core object. It keeps the stack of
// screens and animates the changes between them (fade-in, fade-out, a change
// of the whole stack through black, a cross-fade, dimming), runs the frame
// (update, draw, present, the game clock), routes the window's input to the
// layers registered for it, owns the cursors, and carries out the display
// switches (full screen, window, wide screen, drawn cursor, 3D).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rect.h"
#include "runtime/core/string.h"
#include "runtime/core/walk_list.h"
#include "runtime/draw/draw_state.h"
#include "runtime/screen/layer_base.h"
#include "runtime/screen/screen_base.h"
#include "runtime/screen/screen_device.h"
#include "runtime/screen/shell_hooks.h"

class CSMRenderer;
class CSMResourceManager;
class CSMSoundController;
namespace platform {
class WindowSystem;
}

// The window timer that runs frames in windowed mode.
constexpr uint32_t kWindowedTimerId = 36211;

// Transition states.
constexpr int kTransitionNone = 0;
constexpr int kTransitionToBlack = 1;
constexpr int kTransitionAtBlack = 2;
constexpr int kTransitionFromBlack = 3;
constexpr int kTransitionCrossFade = 4;

// Drag flags of BeginDrag.
constexpr int kDragMoveLayer = 1;
constexpr int kDragReportMoves = 2;
constexpr int kDragReportClamped = 4;

// Longest clipboard text the game takes.
constexpr size_t kMaxClipboardText = 4096;

// The one screen manager, set at the end of CSMScreenManager::Init.
extern class CSMScreenManager* ScreenManager;
// Set from the manager's construction to its destruction.
extern uint8_t ScreenManagerAlive;
// Set when screens of the stack were deleted during an update; every walk of
// the update stops when it is set.
extern uint8_t ScreenListChanged;
// Display switches under way; no frames run while it is above 0.
extern int DisplaySwitchDepth;
// The windowed-mode button of the full-screen picture, in picture
// coordinates (beyond 1024 over a letterbox bar).
extern RECT WindowedModeButtonRect;

// Mouse key-state bits now: 1 left, 2 right, 4 Shift, 8 Ctrl, 16 middle.
uint32_t GetMouseKeyState();

// What GetImageInfo answers of an image.
struct ImageInfo {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 0;
  uint8_t use_colour_key = 0;
  uint32_t colour_key = 0;  // red in the low byte
};

// The display settings a switch may change, as they stood before it.
struct DisplaySettings {
  uint8_t full_screen = 0;
  uint8_t wide_screen = 0;
  uint8_t custom_cursor = 0;
  uint8_t hardware_acceleration = 0;
  // The settings now.
  static DisplaySettings Current();
  // Back into the settings.
  void Restore() const;
};

class CSMScreenManager {
 public:
  // Makes the sound controller, the renderer and the resource manager.
  CSMScreenManager();
  ~CSMScreenManager();
  CSMScreenManager(const CSMScreenManager&) = delete;
  CSMScreenManager& operator=(const CSMScreenManager&) = delete;

  // ---- Life ---------------------------------------------------------------

  // Starts the manager: cursors, display mode (the renderer creates the game
  // window), the built-in images, audio, resource names, the archive and the
  // global documents. `shell` is the application shell's hooks (null: a
  // shell without a window); `frame_period` is in ms, -1 to follow the
  // display.
  bool Init(CSMShellHooks* shell, bool full_screen, int frame_period);
  void Shutdown();
  // The quit path: every screen and the overlay get OnClose, then Shutdown.
  // The handler that asked may still be walking one of those screens, so
  // they are deleted only by DeleteClosedScreens, which the message loop
  // calls once the handler has returned (or by the next Shutdown).
  void CloseAllScreens();
  void DeleteClosedScreens();
  // The display has gone for good and the process ends without closing:
  // every screen of the stack gets OnDisplayLost, in which it writes what
  // its closing would.
  void NotifyDisplayLost();

  // The display and drawing seam; the renderer's unless a test gives one.
  // The renderer creates the game window through `window` (a
  // CSMRendererWindow) when the device is the renderer's.
  void SetRendererWindow(class CSMRendererWindow* window);
  void UseDevice(CSMScreenDevice* device) { device_ = device; }
  CSMScreenDevice* Device() const { return device_; }

  // ---- Screen stack (every screen handed over becomes the manager's) -------

  void PushScreen(CSMScreenBase* screen, bool dim_below, bool fade_in);
  // The top screen fades out; answers the screen that becomes the top.
  CSMScreenBase* CloseTopScreen();
  CSMScreenBase* PopScreen();
  void ReplaceTopScreen(CSMScreenBase* screen);
  // The whole stack is replaced through black.
  void ChangeScreen(CSMScreenBase* screen);
  // The whole stack is replaced by a cross-fade over `duration` ms.
  void CrossFadeToScreen(CSMScreenBase* screen, int duration);
  // The screen drawn above everything (null: none).
  void SetOverlayScreen(CSMScreenBase* screen);
  // The topmost map screen that is not fading out.
  CSMScreenBase* FindMapScreen();
  CSMScreenBase* TopScreen() const { return stack_.empty() ? nullptr : stack_.back(); }
  const std::vector<CSMScreenBase*>& Screens() const { return stack_; }
  CSMScreenBase* OverlayScreen() const { return overlay_; }

  void RemoveAllScreens(bool notify);
  void DeletePreviousScreens();
  void DeactivateTopScreen(bool dim, bool mark_replaced);
  void StartScreen(CSMScreenBase* screen);
  void AddDimmingScreen(CSMScreenBase* screen);
  void AddUpdateLayer(CSMLayerBase* layer);
  void RemoveUpdateLayer(CSMLayerBase* layer);

  // ---- Frame ----------------------------------------------------------------

  void RunFrame();
  // How long the loop may sleep with nothing moving, in ms: 0 when a frame
  // is due now (something animates, fades or waits on a frame).
  uint32_t RestMs();
  // With nothing moving, sleeps in the window system's wait until the next
  // message or the next due time (at most `max_ms`) and says so; false when
  // a frame is due, which the loop then runs.
  bool RestUntilDue(platform::WindowSystem& windows, uint32_t max_ms = kRestForever);
  void Update(int time, uint32_t elapsed);
  void RenderFrame(bool force);
  void Present();
  void DrawScreens();
  void DrawPreviousScreens(int alpha);
  // Counted pause of the game clock.
  void PauseClock(bool pause);
  // Asks for a mouse move at the cursor after the next drawn picture, so that
  // hover states are recomputed.
  void RequestSyntheticMouseMove() { synthetic_mouse_move_ = true; }

  bool IsRunning() const { return running_; }
  bool IsSuspended() const { return suspended_; }
  bool IsRenderEnabled() const { return render_enabled_; }
  // Cleared while the system is suspended for power saving.
  void SetRenderEnabled(bool enabled) { render_enabled_ = enabled; }
  bool IsMinimized() const { return minimized_; }
  bool IsAppActive() const { return app_active_; }
  int TransitionState() const { return transition_state_; }
  int TransitionLevel() const { return transition_level_; }
  uint32_t PresentCount() const { return present_counter_; }
  uint32_t RedrawCount() const { return redraw_counter_; }

  // ---- Services -------------------------------------------------------------

  void SetSoundVolume(int volume);
  void SetMusicVolume(int volume);
  void ApplyVoiceVolume();
  void LoadClickSample();
  // Pauses or resumes every sample channel but the click (inactive screens).
  void PauseSamples(bool pause);
  void FadeOutMusic();
  // An image file (the archive first, then the disk) decoded under the id.
  bool LoadImageFile(const CSMString& file_name, int image_id);
  ImageInfo GetImageInfo(int image_id);
  void PadSpriteSheet(int image_id, int columns, int rows);

  // ---- Input ----------------------------------------------------------------

  void AddHoverLayer(CSMLayerBase* layer);
  void AddMouseLayer(CSMLayerBase* layer);
  void AddMouseMoveLayer(CSMLayerBase* layer);
  void AddKeyDownLayer(CSMLayerBase* layer);
  void AddCharLayer(CSMLayerBase* layer);
  void RemoveHoverLayer(CSMLayerBase* layer);
  void RemoveMouseLayer(CSMLayerBase* layer);
  void RemoveMouseMoveLayer(CSMLayerBase* layer);
  void RemoveKeyDownLayer(CSMLayerBase* layer);
  void RemoveCharLayer(CSMLayerBase* layer);
  // A layer going away: off every list, and no longer the capture, hovered
  // or dragged layer.
  void ForgetLayer(CSMLayerBase* layer);

  // Window client coordinates.
  void OnMouseMove(uint32_t keys, int x, int y);
  void OnLButtonDown(uint32_t keys, int x, int y);
  void OnLButtonDblClk(uint32_t keys, int x, int y);
  void OnLButtonUp(uint32_t keys, int x, int y);
  void OnRButtonDown(uint32_t keys, int x, int y);
  void OnRButtonDblClk(uint32_t keys, int x, int y);
  void OnRButtonUp(uint32_t keys, int x, int y);
  void OnKeyDown(uint32_t virtual_key, uint32_t repeat, uint32_t flags);
  void OnChar(uint32_t character, uint32_t repeat, uint32_t flags);

  void BeginDrag(CSMLayerBase* layer, int flags, const RECT& limit);
  void EndDrag(bool notify);

  void SetCursorShape(int shape);
  void ResetCursor();
  void UpdateSoftwareCursor();
  int GetCursorShape() const { return cursor_shape_; }
  // The renderer draws the cursor (3D, the custom cursor on, and a device
  // that can); otherwise the desktop shows the cursors made from our images.
  bool DrawnCursor() const;
  bool IsCursorDirty() const { return cursor_dirty_; }
  // While locked, the manager's own mouse-move handling leaves the cursor be.
  void SetCursorLocked(bool locked) { cursor_locked_ = locked; }
  bool IsCursorLocked() const { return cursor_locked_; }
  // The cursor in picture coordinates, and whether it counts as outside.
  void GetCursorPosition(POINT* point, bool* outside, bool check_wide_screen);
  void SetCursorPosition(int x, int y);

  void ScreenToPicture(int x, int y, POINT* out);
  void PointToPicture(const POINT& in, POINT* out);
  void NotifyHover(uint32_t keys, bool enter);

  // A screen became active (handed over, or active again). The second
  // press of a double click goes nowhere when one did since the first.
  void NoteScreenActivated() { ++screen_activations_; }

  bool GetClipboardText(CSMString* text);
  bool SetClipboardText(const CSMString& text);

  // ---- Display switches and activation ------------------------------------

  int SetDisplayMode(bool recreate_window, bool full_screen, bool allow_fallbacks);
  // True when done or already so; false when refused or failed.
  bool SetFullScreen(bool on);
  bool SetWideScreen(bool on);
  bool SetCustomCursor(bool on);
  bool SetHardwareAcceleration(bool on);
  // While set, a switch whose mode cannot be set puts these settings and
  // their mode back and answers false, instead of reporting the error and
  // quitting (a switch the player asked for in the options); only when the
  // old mode cannot be had either does the engine report and quit. Null:
  // every failed switch reports and quits.
  void SetFallbackDisplay(const DisplaySettings* settings) { fallback_display_ = settings; }
  // The game window gained or lost the keyboard focus.
  void SetActive(bool active);
  // Size messages of the game window (1 minimised, 4 hidden behind a
  // maximised window, anything else shown).
  void OnSize(uint32_t size_type);
  void OnDisplayChange(uint32_t bits_per_pixel, uint32_t width, uint32_t height);

  // ---- Fields the engine reads directly ------------------------------------

  CSMRenderer* Renderer = nullptr;
  CSMResourceManager* ResourceManager = nullptr;
  CSMSoundController* SoundController = nullptr;
  int GameTime = 0;
  int FramePeriod = 16;
  CSMLayerBase* CaptureLayer = nullptr;
  CSMLayerBase* HoveredLayer = nullptr;
  CSMLayerBase* DraggedLayer = nullptr;

 private:
  uint32_t Now() const;
  void SleepMs(uint32_t ms);
  void TakeVBlankHold();
  void ReleaseVBlankHold();
  void StartBuilding();
  void HandOver(CSMScreenBase* screen);
  void FadeScreenIn(CSMScreenBase* screen);
  // Takes the screen out of every place the manager keeps it.
  void ForgetScreen(CSMScreenBase* screen);
  void CloseAndDelete(CSMScreenBase* screen, bool notify);
  void FinishTransitionOut();
  void FinishTransitionIn();
  void FinishCrossFade();
  void EndCrossFadeNow();
  void RemoveDimming(CSMScreenBase* screen);
  // Draws what changed of the picture (recorded first) and presents it; with
  // `present_anyway` also presents an unchanged picture. False when the
  // frame could not begin.
  bool DrawPicture(bool present_anyway);
  // Everything a frame draws: the screens, the transition, the overlay, the
  // full-screen extras.
  void DrawEverything();
  void DrawFullScreenExtras();
  void StepMusic(uint32_t elapsed);
  // The audio thread's queued track and segment ends, on this thread.
  // True when a sync was delivered.
  bool DeliverSoundEvents();
  // The frames not run while at rest.
  void CatchUpRest();
  void LoadCursors();
  void FreeCursors();
  // The cursor of a drawn shape (1 to 6 but the wait), made on first use.
  intptr_t ShapeCursor(int shape);
  void StopWindowedTimer();
  // The cursor in window client coordinates.
  POINT ClientCursorPosition(bool* over_window);
  void StepDimming(uint32_t elapsed);
  void StepFades(int time);
  bool HoverCheck();
  void DropCapture(bool notify);
  void FrameFromRefreshRate();
  void BeginSwitch();
  void EndSwitch();
  void EndClockPause();
  bool QuitAfterFailedSwitch();
  // The fallback settings and their mode back; false when the mode cannot
  // be set either (or there is no fallback).
  bool RestoreFallbackDisplay();
  void ApplyCursorMode();
  void DragTo(int x, int y);
  bool IsFullScreenButton(const POINT& point);
  void OnButton(uint32_t message, uint32_t keys, int x, int y);
  bool WalkMouseList(uint32_t message, uint32_t keys, const POINT& point);
  // False for the double click of a press made before a screen became
  // active: it and its button-up go nowhere.
  bool DoubleClickBelongsToThePress();
  void SwitchToWindowedFromButton();
  bool SwitchFullScreen(bool on);
  bool SwitchSetting(uint8_t* setting, bool on);
  void SoundSetActive(bool active);
  void SetWindowCursor(int shape);
  void ShowCursorHandle(intptr_t handle);
  // The pixels of a cursor image of the program's resources.
  bool LoadCursorImage(int image_id, std::vector<uint32_t>* argb, int* width, int* height);
  void SetSystemArrow();
  void RedrawPicture();

  CSMScreenDevice* device_ = nullptr;
  std::unique_ptr<struct RendererHolder> renderer_holder_;
  std::unique_ptr<class RendererScreenDevice> renderer_device_;  // the default device
  CSMShellHooks* shell_ = &CSMShellHooks::None();
  const DisplaySettings* fallback_display_ = nullptr;

  bool started_ = false;  // between Init and Shutdown
  bool period_from_refresh_ = false;
  bool suspended_ = true;
  bool running_ = false;
  bool render_enabled_ = true;
  int pause_count_ = 0;
  bool minimized_ = false;
  bool app_active_ = true;
  bool windowed_timer_on_ = false;
  uint32_t clock_base_ = 0;
  uint32_t pause_start_ = 0;
  uint32_t last_present_ = 0;
  uint32_t last_frame_start_ = 0;
  bool synthetic_mouse_move_ = false;

  std::vector<CSMScreenBase*> stack_;     // bottom first, owned
  std::vector<CSMScreenBase*> previous_;  // the screens a cross-fade fades away
  std::vector<CSMScreenBase*> pending_;   // handed over, started by the next RenderFrame
  // Closed by CloseAllScreens, deleted when the handler that closed them has
  // returned.
  std::vector<CSMScreenBase*> closed_;
  bool keep_closed_ = false;
  // Deletes a screen that has left every list, or keeps it in closed_.
  void Discard(CSMScreenBase* screen);
  CSMScreenBase* overlay_ = nullptr;
  CSMScreenBase* replaced_overlay_ = nullptr;
  CSMScreenBase* next_screen_ = nullptr;
  CSMScreenBase* cross_fade_screen_ = nullptr;
  WalkList<CSMLayerBase> update_list_;
  WalkList<CSMScreenBase> dimming_list_;
  WalkList<CSMScreenBase> fading_list_;

  int transition_state_ = kTransitionNone;
  int transition_level_ = 255;
  int cross_fade_start_ = 0;
  int cross_fade_duration_ = 0;
  bool skip_first_step_ = false;
  int vblank_holds_ = 0;
  bool saved_vblank_ = false;
  bool building_screen_ = false;
  uint32_t present_counter_ = 0;
  uint32_t redraw_counter_ = 0;
  uint32_t back_buffer_redraw_[2] = {9999, 9999};

  // Input.
  WalkList<CSMLayerBase> hover_list_;
  WalkList<CSMLayerBase> mouse_list_;
  WalkList<CSMLayerBase> mouse_move_list_;
  WalkList<CSMLayerBase> key_down_list_;
  WalkList<CSMLayerBase> char_list_;
  RECT drag_limit_;
  POINT drag_cursor_start_;
  POINT drag_layer_start_;
  POINT drag_last_position_;
  int drag_flags_ = 0;
  POINT drag_last_clamped_;
  bool cursor_locked_ = false;
  int cursor_shape_ = kCursorArrow;
  bool cursor_dirty_ = true;
  bool cursor_outside_ = false;
  POINT last_mouse_position_{9999, 9999};
  int mouse_moves_ = 0;
  bool last_outside_ = false;
  bool swallow_button_up_ = false;
  uint32_t screen_activations_ = 0;
  uint32_t activations_at_press_ = 0;  // at the last button-down
  intptr_t cursor_handles_[7] = {};  // the cursor of each shape, made when first shown
  bool cursors_wanted_ = false;      // from Init to the cursors' end
  unsigned cursors_tried_ = 0;       // a bit for each shape made (or tried)
  intptr_t system_arrow_ = 0;
  intptr_t wait_cursor_ = 0;
};
