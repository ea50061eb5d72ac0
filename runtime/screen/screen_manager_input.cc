// The screen manager's input routing: the registration lists, mouse capture,
// drag, hover, keys and characters, picture coordinates, the cursors and the
// clipboard.
#include <algorithm>
#include <cstring>

#include "platform/clipboard.h"
#include "platform/cursors.h"
#include "platform/service.h"
#include "platform/window.h"
#include "platform/window_messages.h"
#include "runtime/core/app_globals.h"
#include "runtime/screen/screen_manager.h"

namespace {

// Turns window input into calls on the layers that registered for it, and keeps the cursor in
// step. Mouse positions are first converted to the 1024 by 768 picture, then go to the dragged
// layer, to the layer holding the capture, or through a registration list until a layer accepts
// them. HoveredLayer, CaptureLayer and DraggedLayer carry the state between messages. Handlers may
// change these pointers or the screen stack, so the code reads them again after a call. Most
// handlers finish by asking for a frame.
struct CursorEntry {
  int image_id;
  // The hot spot is the pixel of the image that lies on the cursor position, counted from the
  // image's top left corner.
  int hot_x;
  int hot_y;
};

// Drawn image and hot spot of each cursor shape (0 none, 1 arrow, 2 pointing
// hand, 3 text, 4 grabbing hand, 5 wait, 6 magnifier).
constexpr CursorEntry kCursorTable[7] = {
    {-1, 0, 0}, {71, 5, 1}, {70, 8, 1}, {72, 15, 13}, {73, 9, 3}, {74, 7, 0}, {90, 10, 10},
};

// Keeps table indexes within 0 to 6: a shape of -1 or 7 becomes the arrow.
int TableShape(int shape) { return shape >= 0 && shape <= 6 ? shape : kCursorArrow; }

}  // namespace

// Polls the current state for notices that have no mouse message of their own to take the keys
// from. A missing service just leaves its bits at zero.
uint32_t GetMouseKeyState() {
  uint32_t keys = 0;
  if (platform::Cursors* cursors = platform::Find<platform::Cursors>()) {
    uint32_t buttons = cursors->ButtonState();
    if (buttons & platform::kCursorButtonLeft) keys |= platform::kMouseLeft;
    if (buttons & platform::kCursorButtonRight) keys |= platform::kMouseRight;
    if (buttons & platform::kCursorButtonMiddle) keys |= platform::kMouseMiddle;
  }
  if (platform::WindowSystem* windows = platform::Find<platform::WindowSystem>()) {
    if (windows->IsKeyDown(platform::vk::kShift)) keys |= platform::kMouseShift;
    if (windows->IsKeyDown(platform::vk::kControl)) keys |= platform::kMouseControl;
  }
  return keys;
}

// ---- Registration -------------------------------------------------------------

void CSMScreenManager::AddHoverLayer(CSMLayerBase* layer) { hover_list_.AddHead(layer); }
// New layers go to the head of their list, ahead of those registered earlier.
void CSMScreenManager::AddMouseLayer(CSMLayerBase* layer) { mouse_list_.AddHead(layer); }
void CSMScreenManager::AddMouseMoveLayer(CSMLayerBase* layer) { mouse_move_list_.AddHead(layer); }
void CSMScreenManager::AddKeyDownLayer(CSMLayerBase* layer) { key_down_list_.AddHead(layer); }
void CSMScreenManager::AddCharLayer(CSMLayerBase* layer) { char_list_.AddHead(layer); }

void CSMScreenManager::RemoveHoverLayer(CSMLayerBase* layer) {
  hover_list_.Remove(layer);
  // Cleared without a leave notice, so that no later hover call goes to a layer that has left the
  // list.
  if (HoveredLayer == layer) HoveredLayer = nullptr;
}
void CSMScreenManager::RemoveMouseLayer(CSMLayerBase* layer) { mouse_list_.Remove(layer); }
void CSMScreenManager::RemoveMouseMoveLayer(CSMLayerBase* layer) { mouse_move_list_.Remove(layer); }
void CSMScreenManager::RemoveKeyDownLayer(CSMLayerBase* layer) { key_down_list_.Remove(layer); }
void CSMScreenManager::RemoveCharLayer(CSMLayerBase* layer) { char_list_.Remove(layer); }

void CSMScreenManager::ForgetLayer(CSMLayerBase* layer) {
  // Drops the manager's references to the layer so that later input cannot reach it. The pointers
  // are cleared directly, without OnCaptureLost or DispatchDragEnd, and the system mouse capture
  // is released only if this layer was being dragged.
  RemoveHoverLayer(layer);
  RemoveMouseLayer(layer);
  RemoveMouseMoveLayer(layer);
  RemoveKeyDownLayer(layer);
  RemoveCharLayer(layer);
  RemoveUpdateLayer(layer);
  if (CaptureLayer == layer) CaptureLayer = nullptr;
  if (DraggedLayer == layer) {
    DraggedLayer = nullptr;
    if (platform::Cursors* cursors = platform::Find<platform::Cursors>()) cursors->CaptureMouse(false);
  }
}

void CSMScreenManager::DropCapture(bool notify) {
  CSMLayerBase* layer = CaptureLayer;
  if (layer == nullptr) return;
  if (notify) layer->OnCaptureLost();
  // The layer still holds the capture while it is told. The second comparison keeps a capture that
  // its handler passed to another layer.
  if (CaptureLayer == layer) CaptureLayer = nullptr;
}

// ---- Picture coordinates --------------------------------------------------------

void CSMScreenManager::ScreenToPicture(int x, int y, POINT* out) {
  // Only a full-screen picture is scaled, like everything else that tests
  // the letterbox.
  if (FullScreenMode && device_ != nullptr && device_->LetterboxActive()) {
    RECT viewport = device_->ViewportRect();
    // Guards the divisions below; an empty viewport leaves the coordinates unscaled.
    if (viewport.Width() > 0 && viewport.Height() > 0) {
      // For a viewport 1440 wide starting at 240, x = 960 gives 720 * 1024 / 1440 = 512, the
      // middle of the picture. Points in the side bars fall outside it: x = 0 gives -170. The
      // 64-bit product cannot overflow.
      out->x = static_cast<int32_t>((static_cast<int64_t>(x) - viewport.left) * 1024 / viewport.Width());
      out->y = static_cast<int32_t>((static_cast<int64_t>(y) - viewport.top) * 768 / viewport.Height());
      return;
    }
  }
  out->x = x;
  out->y = y;
}

void CSMScreenManager::PointToPicture(const POINT& in, POINT* out) {
  if (FullScreenMode) {
    ScreenToPicture(in.x, in.y, out);
  } else {
    *out = in;
  }
}

POINT CSMScreenManager::ClientCursorPosition(bool* over_window) {
  platform::Cursors* cursors = platform::Find<platform::Cursors>();
  // Without a cursor service the position lies far off the picture, so windowed callers of
  // GetCursorPosition see it as outside.
  if (cursors == nullptr) {
    if (over_window != nullptr) *over_window = false;
    return {9999, 9999};
  }
  bool over = false;
  POINT point = cursors->MousePosition(shell_->GameWindow(), &over);
  if (over_window != nullptr) *over_window = over;
  return point;
}

// Outside means different things by mode. In full screen it needs check_wide_screen, a wide screen
// and a point off the picture. In a window, being off the picture or not over the window is
// enough. The edges 1024 and 768 themselves still count as inside.
void CSMScreenManager::GetCursorPosition(POINT* point, bool* outside, bool check_wide_screen) {
  bool over_window = false;
  POINT client = ClientCursorPosition(&over_window);
  auto off_picture = [](const POINT& p) { return p.x < 0 || p.x > 1024 || p.y < 0 || p.y > 768; };
  if (FullScreenMode) {
    PointToPicture(client, point);
    *outside = check_wide_screen && WideScreen && off_picture(*point);
  } else {
    *point = client;
    *outside = off_picture(client) || !over_window;
  }
}

void CSMScreenManager::SetCursorPosition(int x, int y) {
  platform::Cursors* cursors = platform::Find<platform::Cursors>();
  if (cursors == nullptr) return;
  // The reverse of ScreenToPicture: with a viewport 1440 wide starting at 240, picture x = 512
  // becomes 240 + 720 = 960. Without a letterbox the position is used as given.
  if (FullScreenMode && device_ != nullptr && device_->LetterboxActive()) {
    RECT viewport = device_->ViewportRect();
    x = viewport.left + static_cast<int>(static_cast<int64_t>(x) * viewport.Width() / 1024);
    y = viewport.top + static_cast<int>(static_cast<int64_t>(y) * viewport.Height() / 768);
  }
  cursors->WarpMouse(shell_->GameWindow(), x, y);
}

// ---- Cursors ------------------------------------------------------------------------

bool CSMScreenManager::DrawnCursor() const {
  // Decides for the whole cursor code whether the device draws the cursor or the window shows a
  // system one. CustomCursor alone is not enough: the 3D renderer must be on and the device must
  // agree.
  return Renderer3D && CustomCursor && device_ != nullptr && device_->DrawsCursor();
}

void CSMScreenManager::LoadCursors() {
  // Also forgets which shapes were tried, so each gets a new attempt after a reload.
  FreeCursors();
  // Each shape's cursor is made when it is first shown: a start shows the
  // arrow, and a session may never show some of the others.
  cursors_wanted_ = platform::Find<platform::Cursors>() != nullptr;
}

// The shape must already be within 0 to 6, since it indexes both the handles and the table
// unchecked; SetWindowCursor sees to that through TableShape.
intptr_t CSMScreenManager::ShapeCursor(int shape) {
  const unsigned bit = 1u << shape;
  if (!cursors_wanted_ || (cursors_tried_ & bit) != 0) return cursor_handles_[shape];
  platform::Cursors* cursors = platform::Find<platform::Cursors>();
  if (cursors == nullptr) return 0;
  // Marked before the attempt, so a shape that ends up with no handle is not loaded again on each
  // mouse move. FreeCursors clears the marks.
  cursors_tried_ |= bit;
  const CursorEntry& entry = kCursorTable[shape];
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  platform::CursorHandle handle = 0;
  if (LoadCursorImage(entry.image_id, &pixels, &width, &height)) {
    handle = cursors->CreateImageCursor(pixels.data(), width, height, entry.hot_x, entry.hot_y);
  }
  // A missing image or a failed creation falls back to a system cursor: the text beam, the arrow,
  // or the hand for the remaining shapes.
  if (handle == 0) {
    platform::SystemCursor fallback = shape == kCursorText   ? platform::SystemCursor::kIBeam
                                      : shape == kCursorArrow ? platform::SystemCursor::kArrow
                                                              : platform::SystemCursor::kHand;
    handle = cursors->CreateSystemCursor(fallback);
  }
  cursor_handles_[shape] = handle;
  return handle;
}

void CSMScreenManager::FreeCursors() {
  platform::Cursors* cursors = platform::Find<platform::Cursors>();
  // Handles are zeroed even when the service is gone, so a stale one cannot be shown or freed
  // twice.
  for (intptr_t& handle : cursor_handles_) {
    if (handle != 0 && cursors != nullptr) cursors->FreeCursor(handle);
    handle = 0;
  }
  for (intptr_t* handle : {&system_arrow_, &wait_cursor_}) {
    if (*handle != 0 && cursors != nullptr) cursors->FreeCursor(*handle);
    *handle = 0;
  }
  cursors_wanted_ = false;
  cursors_tried_ = 0;
}

void CSMScreenManager::ShowCursorHandle(intptr_t handle) {
  // The handle goes to the game window as well as to the cursor service. Zero is what callers pass
  // for no system cursor, for instance while the device draws its own.
  shell_->SetGameWindowCursor(handle);
  if (platform::Cursors* cursors = platform::Find<platform::Cursors>()) cursors->SetCursor(handle);
}

void CSMScreenManager::SetWindowCursor(int shape) {
  shape = TableShape(shape);
  intptr_t handle = 0;
  // The wait shape uses the system's wait cursor, made on first use and then kept, and not the
  // image in the table. The table's entry serves the drawn cursor.
  if (shape == kCursorWait) {
    platform::Cursors* cursors = platform::Find<platform::Cursors>();
    if (wait_cursor_ == 0 && cursors != nullptr) wait_cursor_ = cursors->CreateSystemCursor(platform::SystemCursor::kWait);
    handle = wait_cursor_;
  } else if (shape != kCursorNone) {
    handle = ShapeCursor(shape);
  }
  ShowCursorHandle(handle);
}

void CSMScreenManager::SetSystemArrow() {
  platform::Cursors* cursors = platform::Find<platform::Cursors>();
  // Leaves cursor_shape_ alone, so the game's own shape can come back once the cursor returns to
  // the picture.
  if (system_arrow_ == 0 && cursors_wanted_ && cursors != nullptr) {
    system_arrow_ = cursors->CreateSystemCursor(platform::SystemCursor::kArrow);
  }
  ShowCursorHandle(system_arrow_);
}

void CSMScreenManager::ApplyCursorMode() {
  if (DrawnCursor()) ShowCursorHandle(0);
}

void CSMScreenManager::SetCursorShape(int shape) {
  if (DrawnCursor()) {
    // A drawn cursor only needs marking when its shape changes. The system cursor is set again on
    // every call, even for the same shape.
    if (shape != cursor_shape_) {
      cursor_shape_ = shape;
      cursor_dirty_ = true;
    }
    return;
  }
  cursor_shape_ = shape;
  SetWindowCursor(shape);
}

void CSMScreenManager::ResetCursor() {
  // Releases the lock as well, so hovering may choose the shape again.
  cursor_locked_ = false;
  if (DrawnCursor()) {
    if (cursor_shape_ != kCursorArrow) {
      cursor_shape_ = kCursorArrow;
      cursor_dirty_ = true;
    }
    return;
  }
  cursor_shape_ = kCursorArrow;
  SetWindowCursor(kCursorArrow);
}

void CSMScreenManager::UpdateSoftwareCursor() {
  POINT point;
  bool outside = false;
  // Passing false means that a full-screen cursor does not count as outside; the branch below
  // serves the windowed game.
  GetCursorPosition(&point, &outside, false);
  if (outside) {
    // The flag makes the system arrow appear once per exit. The device's image is removed on each
    // call, so two cursors do not show together.
    if (!cursor_outside_) {
      SetSystemArrow();
      cursor_outside_ = true;
    }
    if (device_ != nullptr) device_->SetCursorImage(RECT{}, -1);
    return;
  }
  ShowCursorHandle(0);
  cursor_outside_ = false;
  const CursorEntry& entry = kCursorTable[TableShape(cursor_shape_)];
  if (device_ != nullptr) {
    if (entry.image_id < 0) {
      device_->SetCursorImage(RECT{}, -1);
    } else {
      // Shifts the 32 by 32 image so that its hot spot lies on the point: the arrow, with hot spot
      // 5, 1, at 100, 200 covers {95, 199, 127, 231}.
      RECT rect{point.x - entry.hot_x, point.y - entry.hot_y, point.x - entry.hot_x + 32, point.y - entry.hot_y + 32};
      device_->SetCursorImage(rect, entry.image_id);
    }
  }
}

// ---- Hover ----------------------------------------------------------------------------

void CSMScreenManager::NotifyHover(uint32_t keys, bool enter) {
  // Works on the current HoveredLayer, so callers send the leave notice before replacing it and
  // the enter notice after. While another layer has the capture, neither is sent.
  CSMLayerBase* layer = HoveredLayer;
  if (layer == nullptr) return;
  if (CaptureLayer != nullptr && CaptureLayer != layer) return;
  if (!layer->TakesInput()) return;
  layer->OnHover(enter, keys);
}

bool CSMScreenManager::HoverCheck() {
  if (HoveredLayer == nullptr) return false;
  POINT point;
  bool outside = false;
  GetCursorPosition(&point, &outside, true);
  bool changed = false;
  // Acts only on the step from inside to outside, as remembered in last_outside_. The result is
  // true only if the layer was shown and enabled when the cursor left.
  if (outside && outside != last_outside_) {
    if (HoveredLayer->IsShownAndEnabled()) {
      NotifyHover(GetMouseKeyState(), false);
      changed = true;
    }
    HoveredLayer = nullptr;
    DropCapture(true);
  }
  last_outside_ = outside;
  return changed;
}

// ---- Mouse ------------------------------------------------------------------------------

bool CSMScreenManager::IsFullScreenButton(const POINT& point) {
  return FullScreenMode && shell_->WindowedModeUsable() && PtInRect(WindowedModeButtonRect, point);
}

void CSMScreenManager::DragTo(int x, int y) {
  // The position is measured from the start of the drag, not from the last move. A layer at 100
  // gripped at 130 goes to 150 when the cursor reaches 180, or to 140 if that is its right limit.
  // The std::max is needed because std::clamp is undefined for an upper bound below the lower.
  int nx = std::clamp(drag_layer_start_.x + x - drag_cursor_start_.x, drag_limit_.left,
                      std::max(drag_limit_.left, drag_limit_.right));
  int ny = std::clamp(drag_layer_start_.y + y - drag_cursor_start_.y, drag_limit_.top,
                      std::max(drag_limit_.top, drag_limit_.bottom));
  if (nx == drag_last_position_.x && ny == drag_last_position_.y) return;
  drag_last_position_ = {nx, ny};
  DraggedLayer->x_ = nx;
  DraggedLayer->y_ = ny;
  RedrawNeeded = 1;
}

void CSMScreenManager::OnMouseMove(uint32_t keys, int x, int y) {
  if (DrawnCursor() && (x != last_mouse_position_.x || y != last_mouse_position_.y)) {
    last_mouse_position_ = {x, y};
    // With a drawn cursor, every second change of position marks it for redrawing, which halves
    // that work.
    if (++mouse_moves_ >= 2) {
      mouse_moves_ = 0;
      cursor_dirty_ = true;
    }
  }
  POINT point;
  ScreenToPicture(x, y, &point);

  if (DraggedLayer != nullptr) {
    CSMLayerBase* layer = DraggedLayer;
    if (drag_flags_ & kDragMoveLayer) DragTo(point.x, point.y);
    // DragTo only moves the layer, but a DispatchDragMove handler can end the drag. Each later
    // report therefore checks that this layer is still the dragged one.
    if ((drag_flags_ & kDragReportMoves) && DraggedLayer == layer) layer->DispatchDragMove(keys, point.x, point.y);
    if ((drag_flags_ & kDragReportClamped) && DraggedLayer == layer) {
      POINT clamped{std::clamp(point.x, drag_limit_.left, std::max(drag_limit_.left, drag_limit_.right)),
                    std::clamp(point.y, drag_limit_.top, std::max(drag_limit_.top, drag_limit_.bottom))};
      // Reported only when the clamped point changes, so pushing against a limit does not repeat
      // the same position.
      if (!(clamped == drag_last_clamped_)) {
        drag_last_clamped_ = clamped;
        layer->DispatchDragMove(keys, clamped.x, clamped.y);
      }
    }
    RenderFrame(false);
    return;
  }

  bool over_button = false;
  bool skip_moves = false;
  if (IsFullScreenButton(point)) {
    if (CaptureLayer != nullptr) {
      skip_moves = true;
    } else {
      SetCursorShape(kCursorHand);
      // Keeps the hand from being replaced below by the hovered layer's shape or the arrow.
      over_button = true;
    }
  }
  if (!skip_moves && CaptureLayer == nullptr) {
    mouse_move_list_.Walk([&](CSMLayerBase* layer) {
      if (!layer->HitTest(point.x, point.y)) return false;
      layer->DispatchMouseMove(keys, point.x, point.y);
      return true;
    });
  }

  CSMLayerBase* hit = nullptr;
  hover_list_.Walk([&](CSMLayerBase* layer) {
    // A hidden or disabled layer is passed over, so one registered behind it can be hovered
    // instead.
    if (layer->HitTest(point.x, point.y) && layer->IsShownAndEnabled()) {
      hit = layer;
      return true;
    }
    return false;
  });
  if (hit != nullptr) {
    if (hit != HoveredLayer) {
      if (HoveredLayer != nullptr && HoveredLayer->IsShownAndEnabled()) NotifyHover(keys, false);
      HoveredLayer = hit;
      NotifyHover(keys, true);
    }
    // Tested again because the hover handlers just called may have removed the layer. A locked
    // cursor, or a capture held by another layer, keeps the present shape.
    if (HoveredLayer != nullptr && (CaptureLayer == nullptr || CaptureLayer == HoveredLayer) && !cursor_locked_ &&
        !over_button) {
      SetCursorShape(HoveredLayer->cursor_shape_);
    }
  } else {
    if (!cursor_locked_ && !over_button) SetCursorShape(kCursorArrow);
    if (HoveredLayer != nullptr) {
      if (HoveredLayer->IsShownAndEnabled()) NotifyHover(keys, false);
      HoveredLayer = nullptr;
    }
  }
  RenderFrame(false);
}

bool CSMScreenManager::WalkMouseList(uint32_t message, uint32_t keys, const POINT& point) {
  bool double_click = message == platform::msg::kLButtonDblClk || message == platform::msg::kRButtonDblClk;
  return mouse_list_.Walk([&](CSMLayerBase* layer) {
    // Layers that do not accept double clicks are passed over. If none takes it, the result is
    // false and the callers treat the second click as an ordinary press.
    if (double_click && !layer->accepts_double_clicks_) return false;
    if (!layer->TakesInput() || !layer->HitTest(point.x, point.y)) return false;
    return layer->DispatchMouseButton(message, keys, point.x, point.y);
  });
}

bool CSMScreenManager::DoubleClickBelongsToThePress() {
  if (screen_activations_ == activations_at_press_) return true;
  // The first press closed the screen it went to (the one below came back)
  // or opened one: the second would act on a screen the player did not
  // click on.
  swallow_button_up_ = true;
  return false;
}

void CSMScreenManager::OnButton(uint32_t message, uint32_t keys, int x, int y) {
  if (message == platform::msg::kLButtonDown || message == platform::msg::kRButtonDown) {
    // Recorded before the press is dispatched, because the press itself may open or close a
    // screen; DoubleClickBelongsToThePress compares against it.
    activations_at_press_ = screen_activations_;
  }
  POINT point;
  ScreenToPicture(x, y, &point);
  if (CaptureLayer != nullptr) {
    // The capturing layer gets the message without a hit test, even when the point lies outside
    // it.
    CaptureLayer->DispatchMouseButton(message, keys, point.x, point.y);
  } else {
    WalkMouseList(message, keys, point);
  }
}

void CSMScreenManager::OnLButtonDown(uint32_t keys, int x, int y) {
  // A click while a layer holds the capture belongs to that layer alone.
  bool captured = CaptureLayer != nullptr;
  OnButton(platform::msg::kLButtonDown, keys, x, y);
  POINT point;
  // Converted after the dispatch, so the button test uses the display as the handlers left it.
  ScreenToPicture(x, y, &point);
  if (!captured && IsFullScreenButton(point)) SwitchToWindowedFromButton();
  RenderFrame(false);
}

void CSMScreenManager::OnLButtonDblClk(uint32_t keys, int x, int y) {
  if (!DoubleClickBelongsToThePress()) {
    RenderFrame(false);
    return;
  }
  POINT point;
  ScreenToPicture(x, y, &point);
  bool handled = false;
  if (CaptureLayer != nullptr) {
    handled = CaptureLayer->DispatchMouseButton(platform::msg::kLButtonDblClk, keys, point.x, point.y);
  } else {
    handled = WalkMouseList(platform::msg::kLButtonDblClk, keys, point);
    // The release that follows was part of this double click and must not reach the list as a
    // click of its own. A capturing layer still receives its release.
    if (handled) swallow_button_up_ = true;
  }
  if (!handled) {
    OnLButtonDown(keys, x, y);
    return;
  }
  RenderFrame(false);
}

void CSMScreenManager::OnLButtonUp(uint32_t keys, int x, int y) {
  if (swallow_button_up_) {
    swallow_button_up_ = false;
    return;
  }
  POINT point;
  ScreenToPicture(x, y, &point);
  if (CaptureLayer != nullptr) {
    CaptureLayer->DispatchMouseButton(platform::msg::kLButtonUp, keys, point.x, point.y);
  } else {
    if (DraggedLayer != nullptr) {
      CSMLayerBase* layer = DraggedLayer;
      // Cleared before the layer is told, so a new drag begun in its handler survives. The release
      // then also goes through the mouse list.
      DraggedLayer = nullptr;
      if (platform::Cursors* cursors = platform::Find<platform::Cursors>()) cursors->CaptureMouse(false);
      layer->DispatchDragEnd(keys, point.x, point.y);
    }
    WalkMouseList(platform::msg::kLButtonUp, keys, point);
  }
  RenderFrame(false);
}

void CSMScreenManager::OnRButtonDown(uint32_t keys, int x, int y) {
  OnButton(platform::msg::kRButtonDown, keys, x, y);
  RenderFrame(false);
}

void CSMScreenManager::OnRButtonDblClk(uint32_t keys, int x, int y) {
  if (!DoubleClickBelongsToThePress()) {
    RenderFrame(false);
    return;
  }
  POINT point;
  ScreenToPicture(x, y, &point);
  bool handled = false;
  if (CaptureLayer != nullptr) {
    handled = CaptureLayer->DispatchMouseButton(platform::msg::kRButtonDblClk, keys, point.x, point.y);
  } else {
    handled = WalkMouseList(platform::msg::kRButtonDblClk, keys, point);
    if (handled) swallow_button_up_ = true;
  }
  // An unclaimed double click becomes a second press, so fast clicking on an ordinary layer loses
  // none.
  if (!handled) {
    OnRButtonDown(keys, x, y);
    return;
  }
  RenderFrame(false);
}

void CSMScreenManager::OnRButtonUp(uint32_t keys, int x, int y) {
  if (swallow_button_up_) {
    swallow_button_up_ = false;
    return;
  }
  OnButton(platform::msg::kRButtonUp, keys, x, y);
  RenderFrame(false);
}

// ---- Drag ---------------------------------------------------------------------------------

void CSMScreenManager::BeginDrag(CSMLayerBase* layer, int flags, const RECT& limit) {
  // A capture still held would take the button release in OnLButtonUp, and the drag would not end
  // there.
  DropCapture(true);
  platform::Cursors* cursors = platform::Find<platform::Cursors>();
  if (cursors != nullptr) cursors->CaptureMouse(true);
  DraggedLayer = layer;
  drag_flags_ = flags;
  drag_layer_start_ = drag_last_position_ = {layer->x_, layer->y_};
  POINT client = ClientCursorPosition(nullptr);
  if (FullScreenMode) {
    // The grip point must be in the same coordinates as the moves passed to DragTo, otherwise the
    // layer would jump on the first one.
    ScreenToPicture(client.x, client.y, &drag_cursor_start_);
  } else {
    drag_cursor_start_ = client;
  }
  drag_limit_ = limit;
  // A value no real point reaches, so the first clamped position is reported.
  drag_last_clamped_ = {-99999, -99999};
}

void CSMScreenManager::EndDrag(bool notify) {
  CSMLayerBase* layer = DraggedLayer;
  if (layer == nullptr) return;
  if (platform::Cursors* cursors = platform::Find<platform::Cursors>()) cursors->CaptureMouse(false);
  // As in OnLButtonUp, the drag is over before the layer hears of it. With notify false it ends
  // silently, and without a drag nothing happens.
  DraggedLayer = nullptr;
  if (notify) {
    POINT point;
    PointToPicture(ClientCursorPosition(nullptr), &point);
    layer->DispatchDragEnd(GetMouseKeyState(), point.x, point.y);
  }
}

// ---- Keys and characters ------------------------------------------------------------------

void CSMScreenManager::OnKeyDown(uint32_t virtual_key, uint32_t repeat, uint32_t flags) {
  key_down_list_.Walk([&](CSMLayerBase* layer) {
    // A layer that handles the key keeps it from the rest.
    return layer->TakesInput() && layer->OnKeyDown(virtual_key, repeat, flags);
  });
  RenderFrame(false);
}

void CSMScreenManager::OnChar(uint32_t character, uint32_t repeat, uint32_t flags) {
  char_list_.Walk([&](CSMLayerBase* layer) {
    if (layer->TakesInput()) layer->OnChar(character, repeat, flags);
    // Returning false passes the character on, so every listening layer that takes input receives
    // it.
    return false;
  });
  // Character 9 is Tab: it moves the text focus on the top screen, backwards with Shift. The stack
  // is tested after the walk, since a handler may have closed the last screen.
  if (character == 9 && !stack_.empty()) {
    platform::WindowSystem* windows = platform::Find<platform::WindowSystem>();
    bool shift = windows != nullptr && windows->IsKeyDown(platform::vk::kShift);
    if (shift) {
      stack_.back()->FocusPreviousTextEntry();
    } else {
      stack_.back()->FocusNextTextEntry();
    }
  }
  RenderFrame(false);
}

// ---- Clipboard ------------------------------------------------------------------------------

bool CSMScreenManager::GetClipboardText(CSMString* text) {
  platform::Clipboard* clipboard = platform::Find<platform::Clipboard>();
  std::string contents;
  // On failure the caller's text is left as it was; an empty clipboard text that reads
  // successfully gives an empty string and true.
  if (clipboard == nullptr || !clipboard->GetText(&contents)) return false;
  // Outside text: up to its first zero, and no longer than any entry takes.
  size_t length = std::min(std::strlen(contents.c_str()), kMaxClipboardText);
  *text = CSMString(std::string_view(contents.data(), length));
  return true;
}

bool CSMScreenManager::SetClipboardText(const CSMString& text) {
  platform::Clipboard* clipboard = platform::Find<platform::Clipboard>();
  if (clipboard == nullptr) return false;
  return clipboard->SetText(std::string(text.view()));
}
