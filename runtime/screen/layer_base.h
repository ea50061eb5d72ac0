// What the screen manager knows of a layer: the flags it reads when it routes
// input, the input hooks it calls, and the dispatch steps that make a picture
// point layer-relative. The layer class of the layer system (CSMLayer)
// derives from it and adds the tree, drawing, timers and frame processors.
#pragma once

#include <cstdint>

#include "platform/rect.h"

class CSMScreenManager;

// Cursor shapes a layer may ask for while it is hovered.
enum CursorShape : int {
  kCursorNone = 0,
  kCursorArrow = 1,
  kCursorHand = 2,
  kCursorText = 3,
  kCursorGrab = 4,
  kCursorWait = 5,
  kCursorMagnifier = 6,
};

// A layer or a part of the frame loop with nothing due until input comes.
constexpr uint32_t kRestForever = UINT32_MAX;

// The rest from `now` until `due` (both in ms of one clock): 0 once due.
inline uint32_t RestUntil(int now, int due) { return due > now ? static_cast<uint32_t>(due - now) : 0; }

class CSMLayerBase {
 public:
  CSMLayerBase() = default;
  virtual ~CSMLayerBase() = default;
  CSMLayerBase(const CSMLayerBase&) = delete;
  CSMLayerBase& operator=(const CSMLayerBase&) = delete;

  // Input hooks; x and y in layer coordinates, keys the mouse key-state
  // bits. True means handled.
  virtual bool OnLButtonDown(uint32_t keys, int x, int y);
  virtual bool OnLButtonDblClk(uint32_t keys, int x, int y);
  virtual bool OnLButtonUp(uint32_t keys, int x, int y);
  virtual bool OnRButtonDown(uint32_t keys, int x, int y);
  virtual bool OnRButtonDblClk(uint32_t keys, int x, int y);
  virtual bool OnRButtonUp(uint32_t keys, int x, int y);
  virtual void OnMouseMove(uint32_t keys, int x, int y);
  virtual void OnDragEnd(uint32_t keys, int x, int y);
  virtual void OnDragMove(uint32_t keys, int x, int y);
  virtual void OnHover(bool entering, uint32_t keys);
  virtual bool OnKeyDown(uint32_t virtual_key, uint32_t repeat, uint32_t flags);
  virtual void OnChar(uint32_t character, uint32_t repeat, uint32_t flags);
  // The mouse capture this layer held was taken away.
  virtual void OnCaptureLost();
  // Whether the picture point hits the layer.
  virtual bool HitTest(int x, int y) = 0;

  // Supplied by the layer class of the layer system.
  // One frame of the layer's timers, processors and fade; true = changed.
  virtual bool Update(int now) = 0;
  // How long Update has nothing to do from `now` on, in ms: 0 when it has
  // work every frame (the default), kRestForever when only input wakes it.
  virtual uint32_t RestMs(int now) {
    (void)now;
    return 0;
  }
  // The loop rested until `now` (game time) and ran no frame: the next
  // frame's step counts as one of `period` ms, as if the frames had run.
  virtual void CatchUpRest(int now, int period) {
    (void)now;
    (void)period;
  }
  // The picture position of the layer's origin.
  virtual POINT GetScreenPosition() = 0;

  // Dispatch from picture coordinates: the point is made layer-relative; a
  // button or a move reaches the layer only while it takes input.
  bool DispatchMouseButton(uint32_t message, uint32_t keys, int x, int y);
  void DispatchMouseMove(uint32_t keys, int x, int y);
  void DispatchDragEnd(uint32_t keys, int x, int y);
  void DispatchDragMove(uint32_t keys, int x, int y);

  // Visible and parent visible.
  bool IsVisible() const { return visible_ && parent_visible_; }
  // All four visibility and enabled flags.
  bool IsShownAndEnabled() const { return visible_ && parent_visible_ && enabled_ && parent_enabled_; }
  // Started, and shown and enabled unless input reaches it while hidden.
  bool TakesInput() const { return started_ && (IsShownAndEnabled() || !active_only_when_shown_); }

  // Fields the manager reads (and, for a drag, the position it moves).
  int x_ = 0;  // relative to the parent's origin
  int y_ = 0;
  bool started_ = false;
  bool visible_ = true;
  bool parent_visible_ = true;
  bool enabled_ = true;
  bool parent_enabled_ = true;
  bool active_only_when_shown_ = true;
  bool accepts_double_clicks_ = false;
  int cursor_shape_ = kCursorArrow;
};
