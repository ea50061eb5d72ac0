/*
 * Turns picture points into layer-relative ones and hands them to the input hooks. Each dispatch
 * step asks GetScreenPosition for the origin at the time of the call, so a layer that moves is
 * followed. The hooks here do nothing, and those with a result answer false, so a derived layer
 * overrides just the ones it needs.
 */
#include "runtime/screen/layer_base.h"

#include "platform/window_messages.h"

bool CSMLayerBase::OnLButtonDown(uint32_t, int, int) { return false; }
bool CSMLayerBase::OnLButtonDblClk(uint32_t, int, int) { return false; }
bool CSMLayerBase::OnLButtonUp(uint32_t, int, int) { return false; }
bool CSMLayerBase::OnRButtonDown(uint32_t, int, int) { return false; }
bool CSMLayerBase::OnRButtonDblClk(uint32_t, int, int) { return false; }
bool CSMLayerBase::OnRButtonUp(uint32_t, int, int) { return false; }
void CSMLayerBase::OnMouseMove(uint32_t, int, int) {}
void CSMLayerBase::OnDragEnd(uint32_t, int, int) {}
void CSMLayerBase::OnDragMove(uint32_t, int, int) {}
void CSMLayerBase::OnHover(bool, uint32_t) {}
bool CSMLayerBase::OnKeyDown(uint32_t, uint32_t, uint32_t) { return false; }
void CSMLayerBase::OnChar(uint32_t, uint32_t, uint32_t) {}
void CSMLayerBase::OnCaptureLost() {}

// False can mean that the layer takes no input, that its hook declined, or that the message is
// none of the six handled here.
bool CSMLayerBase::DispatchMouseButton(uint32_t message, uint32_t keys, int x, int y) {
  if (!TakesInput()) return false;
  POINT origin = GetScreenPosition();
  // With the origin at (100, 50), the picture point (130, 70) reaches the hook as (30, 20).
  x -= origin.x;
  y -= origin.y;
  switch (message) {
    case platform::msg::kLButtonDown: return OnLButtonDown(keys, x, y);
    case platform::msg::kLButtonUp: return OnLButtonUp(keys, x, y);
    case platform::msg::kLButtonDblClk: return OnLButtonDblClk(keys, x, y);
    case platform::msg::kRButtonDown: return OnRButtonDown(keys, x, y);
    case platform::msg::kRButtonUp: return OnRButtonUp(keys, x, y);
    case platform::msg::kRButtonDblClk: return OnRButtonDblClk(keys, x, y);
    default: return false;
  }
}

void CSMLayerBase::DispatchMouseMove(uint32_t keys, int x, int y) {
  if (!TakesInput()) return;
  POINT origin = GetScreenPosition();
  OnMouseMove(keys, x - origin.x, y - origin.y);
}

// Not gated by TakesInput, unlike buttons and moves: a layer hidden or disabled in mid-drag still
// learns that the drag ended.
void CSMLayerBase::DispatchDragEnd(uint32_t keys, int x, int y) {
  POINT origin = GetScreenPosition();
  OnDragEnd(keys, x - origin.x, y - origin.y);
}

void CSMLayerBase::DispatchDragMove(uint32_t keys, int x, int y) {
  POINT origin = GetScreenPosition();
  OnDragMove(keys, x - origin.x, y - origin.y);
}
