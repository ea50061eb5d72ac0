// CSMLayer: the node of a screen's layer tree and the base of every layer and
// widget of the game. The input flags and hooks the screen manager uses come
// from CSMLayerBase; this class adds the tree, its flags and their
// propagation, drawing, the layer clock and the hooks game layers override.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "platform/rect.h"
#include "runtime/screen/layer_base.h"

class CSMButtonLayer;
class CSMFrameProcessor;
class CSMLayerContent;
class CSMScreen;
class CSMScreenManager;

// Event codes of CSMLayer::OnNotify and CSMScreen::OnNotify.
enum NotifyEvent : int {
  kNotifyTextChanged = 1,
  kNotifySliderValue = 2,
  kNotifyStarted = 3,
  kNotifyKeyFrame = 4,
  kNotifyCycleStarted = 5,
  kNotifyCycleEnded = 6,
  kNotifyParticlesFinished = 7,
};

// One timer of a layer, counted in layer time.
struct LayerTimer {
  int id = 0;
  int interval = 0;
  int start = 0;
  int count = 0;
  int remaining = 0;
  int firings_per_step = 1;
  bool sound = false;
  int param = 0;
};

class CSMLayer : public CSMLayerBase {
 public:
  CSMLayer();
  ~CSMLayer() override;

  // ---- Hooks (empty or false in the base) -----------------------------------

  // value2 can carry a text pointer (a text entry's text).
  virtual void OnNotify(int source_id, int event, int value1, intptr_t value2, int param);
  virtual void OnDraw();
  virtual void OnDrawOver();
  virtual void OnStart();
  virtual void OnCreate();
  virtual void OnRelease();
  virtual bool OnCommand(int command_id);
  virtual bool OnDoubleClickCommand(int command_id);
  // The mouse, key and character hooks and OnCaptureLost are CSMLayerBase's.
  virtual bool OnTick();
  virtual bool OnTimer(int timer_id, int firing, int param);
  virtual void OnVisibleChanged();
  virtual void OnEnabledChanged();
  virtual void OnFadeDone();
  // Picture coordinates: the drawn bounds, or the hit mask image.
  bool HitTest(int x, int y) override;
  virtual CSMButtonLayer* CreateButton(int layer_id, int image_id, int state_count, int orientation);

  // ---- Tree -------------------------------------------------------------------

  void AttachTo(CSMScreenManager* manager, int x, int y, CSMScreen* screen, CSMLayer* parent);
  // Tears the tree down below the layer and takes it off every list; the
  // owner deletes it afterwards.
  void Release();
  CSMLayer* FindChild(int id);
  POINT GetScreenPosition() override;
  void GetTreeBounds(RECT& out) const;

  // ---- Flags ------------------------------------------------------------------

  void SetVisible(bool visible);
  void SetParentVisible(bool visible);
  void SetEnabled(bool enabled);
  void SetParentEnabled(bool enabled);

  // ---- Clock and update ---------------------------------------------------------

  void Start(int time);
  int GetTime() const;
  void SuspendClock(bool freeze);
  bool Update(int now) override;

  // ---- Drawing ------------------------------------------------------------------

  void Draw();

  // ---- Fields -----------------------------------------------------------------

  CSMScreenManager* manager_ = nullptr;
  CSMScreen* screen_ = nullptr;
  CSMLayer* parent_ = nullptr;
  int id_ = -1;
  bool notify_screen_ = false;
  bool notify_parent_ = false;
  int tag_ = 0;
  RECT drawn_bounds_{};
  RECT* clip_ = nullptr;
  bool saved_clip_valid_ = false;
  RECT saved_clip_{};
  bool track_bounds_ = true;
  std::vector<CSMLayer*> children_;
  std::list<CSMFrameProcessor*> frame_processors_;
  bool draw_self_over_processors_ = false;
  int alpha_ = 255;
  int start_time_ = 0;
  int pause_time_ = 0;
  bool clock_paused_ = false;
  int delta_ = 0;
  int last_time_ = 0;
  bool registered_hover_ = false;
  bool registered_commands_ = false;
  bool registered_mouse_ = false;
  bool registered_mouse_moves_ = false;
  bool registered_keys_ = false;
  bool registered_chars_ = false;
  bool registered_update_ = false;
  bool clock_always_runs_ = false;
  bool draw_on_top_ = false;
  int fade_from_ = 0;
  int fade_to_ = 0;
  int fade_duration_ = 0;
  int fade_start_ = 0;
  int hit_mask_image_ = 0;
  RECT hit_rect_{};
  std::list<LayerTimer> timers_;
  CSMLayerContent* content_ = nullptr;
};
