// The layer tree: construction on a layer file, attaching, tearing down,
// the visibility and enabled flags with their propagation, the manager's
// lists and the constants of the layer's content.
#include "ui/layers/layer.h"

#include <algorithm>

#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "ui/content/layer_content.h"
#include "ui/content/layer_items.h"
#include "ui/layers/screen.h"
#include "ui/widgets/button.h"

namespace {

// Sets the flag and answers true when the layer is to join the list now.
bool Joins(const CSMScreenManager* manager, bool& flag) {
  // The flag keeps a layer from being listed twice. Without a manager it stays false, so the layer
  // can still register once it is attached.
  if (flag || manager == nullptr) return false;
  flag = true;
  return true;
}

}  // namespace

CSMLayer::CSMLayer() = default;

CSMLayer::CSMLayer(const char* layer_file) {
  // Every early return leaves the layer without content; the methods below therefore test content_
  // before using it.
  if (layer_file == nullptr || ScreenManager == nullptr || ScreenManager->ResourceManager == nullptr) return;
  CSMXMLBase* document = ScreenManager->ResourceManager->LoadXML(layer_file, true);
  if (document == nullptr || document->GetRootName().CompareNoCase("Layer") != 0) return;
  // The root name test above is what justifies this cast from the general document type.
  content_ = static_cast<CSMLayerContent*>(document);
  // This layer's use of the images is given back in Release.
  ScreenManager->ResourceManager->AcquireContentImages(content_->deferred_images_);
}

// Guards form a stack on the layer, newest first. Code that may cause the layer's deletion holds
// one and reads alive afterwards.
CSMLayer::Guard::Guard(CSMLayer* layer) : layer(layer), next(layer->guards_) { layer->guards_ = this; }

CSMLayer::Guard::~Guard() {
  // When the layer is gone its memory must not be touched. Otherwise the head moves to the next
  // guard, which is right only if guards are destroyed in the reverse order of their making.
  if (alive) layer->guards_ = next;
}

CSMLayer::~CSMLayer() {
  // Guards are told first, before anything the layer owns is freed.
  for (Guard* guard = guards_; guard != nullptr; guard = guard->next) guard->alive = false;
  // Normally Release tore the tree down already; a layer deleted without it
  // still frees what it owns and leaves no list pointing at it.
  for (CSMLayer* child : children_) delete child;
  DropProcessors();
  // UnregisterAll clears all these flags, so after a normal Release it is not run again.
  if (registered_hover_ || registered_commands_ || registered_mouse_ || registered_mouse_moves_ ||
      registered_keys_ || registered_chars_ || registered_update_) {
    UnregisterAll();
  }
}

void CSMLayer::OnNotify(int, int, int, intptr_t, int) {}
void CSMLayer::OnDraw() {}
void CSMLayer::OnDrawOver() {}
void CSMLayer::OnStart() {}
void CSMLayer::OnCreate() {}
void CSMLayer::OnRelease() {}
bool CSMLayer::OnCommand(int) { return false; }
bool CSMLayer::OnDoubleClickCommand(int) { return false; }
bool CSMLayer::OnTick() {
  // Only this default sets the flag, and TickRestMs then lets the layer rest forever. An override
  // that does not call it leaves the flag as it was.
  on_tick_idle_ = true;
  return false;
}

uint32_t CSMLayer::TickRestMs() const { return on_tick_idle_ ? kRestForever : 0; }
bool CSMLayer::OnTimer(int, int, int) { return false; }
void CSMLayer::OnVisibleChanged() {}
void CSMLayer::OnEnabledChanged() {}
void CSMLayer::OnFadeDone() {}
const CSMString& CSMLayer::ItemText(const CSMLayerItemText& item) const { return item.text_; }
// The builder sets the layer id afterwards.
CSMButtonLayer* CSMLayer::CreateButton(int, int image_id, int state_count, int orientation) {
  return new CSMButtonLayer(image_id, state_count, orientation, false);
}

int CSMLayer::Now() const {
  // Before it is attached a layer reads the global manager's clock, and with no manager at all the
  // time is 0.
  const CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  return manager != nullptr ? manager->GameTime : 0;
}

// ---- Tree ---------------------------------------------------------------------

void CSMLayer::AttachTo(CSMScreenManager* manager, int x, int y, CSMScreen* screen, CSMLayer* parent) {
  screen_ = screen;
  parent_ = parent;
  manager_ = manager;
  x_ = x;
  y_ = y;
  // Taken after manager_ is set, because Now prefers the layer's own manager.
  start_time_ = Now();
  // A hit mask given before the layer was attached is applied now.
  if (hit_rect_pending_) SetHitMask(hit_mask_image_, hit_rect_);
  if (content_ != nullptr) {
    // The file's offset is added to the caller's position, before the children are made: x 100
    // with an offset of 20 puts the layer at 120.
    x_ += content_->offset_x_;
    y_ += content_->offset_y_;
    content_->CreateChildren(this);
    content_->ResetItemStates();
  }
  // Called last, so that a subclass finds its children built and the groups as the file gives
  // them.
  OnCreate();
}

void CSMLayer::Release() {
  // The subclass hears of it first, while children, processors and registrations are still there.
  OnRelease();
  std::vector<CSMLayer*> children;
  // The list is emptied before any child is released, so the loop runs over a private copy and
  // code reached from a child's Release finds no half-deleted siblings in children_.
  children.swap(children_);
  for (CSMLayer* child : children) {
    child->Release();
    delete child;
  }
  DropProcessors();
  UnregisterAll();
  // While a walk is under way its timers must not be erased beneath it. They are only marked, and
  // Sweep erases them later.
  if (walks_ > 0) {
    for (LayerTimer& timer : timers_) timer.removed = true;
  } else {
    timers_.clear();
  }
  clip_.reset();
  // The content stays in the cache; the images it loads for its layers lose
  // this layer's use.
  CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  if (content_ != nullptr && manager != nullptr && manager->ResourceManager != nullptr) {
    manager->ResourceManager->ReleaseContentImages(content_->deferred_images_);
  }
}

void CSMLayer::DropProcessors() {
  for (CSMFrameProcessor*& processor : frame_processors_) {
    if (processor == nullptr) continue;
    // The owner is cleared before the processor is disposed of, so it no longer points at this
    // layer. The reference in the loop lets the slot itself be set to null afterwards.
    processor->owner_ = nullptr;
    DisposeFrameProcessor(processor);
    processor = nullptr;
  }
  // During a walk the null slots stay in the list, which is why loops over it test for null; Sweep
  // takes them out.
  if (walks_ == 0) frame_processors_.clear();
}

void CSMLayer::UnregisterAll() {
  if (registered_commands_ && screen_ != nullptr) screen_->RemoveCommandListener(this);
  // Off every list, and no longer the manager's capture, hovered or dragged
  // layer.
  if (manager_ != nullptr) manager_->ForgetLayer(this);
  // With the flags cleared, the layer could register again after a new attach.
  registered_hover_ = registered_commands_ = registered_mouse_ = registered_mouse_moves_ = false;
  registered_keys_ = registered_chars_ = registered_update_ = false;
  delta_ = 0;
}

void CSMLayer::Sweep() {
  // Erases what was only marked or set to null during walks, so it must not run while one is still
  // going over these lists.
  timers_.remove_if([](const LayerTimer& timer) { return timer.removed; });
  frame_processors_.remove(nullptr);
}

CSMLayer* CSMLayer::FindChild(int id) {
  for (CSMLayer* child : children_) {
    // Looks at direct children only, not at their descendants.
    if (child->id_ == id) return child;
  }
  return nullptr;
}

CSMFrameProcessor* CSMLayer::FindFrameProcessor(int id) {
  for (CSMFrameProcessor* processor : frame_processors_) {
    if (processor != nullptr && processor->id_ == id) return processor;
  }
  return nullptr;
}

POINT CSMLayer::GetScreenPosition() {
  // Each position is relative to the parent, so the sum runs up to the root and then adds the
  // screen's origin: (10, 5) in a parent at (100, 50) on a screen at (0, 20) gives (110, 75).
  POINT position{x_, y_};
  for (const CSMLayer* layer = parent_; layer != nullptr; layer = layer->parent_) {
    position.x += layer->x_;
    position.y += layer->y_;
  }
  if (screen_ != nullptr) {
    position.x += screen_->origin_x_;
    position.y += screen_->origin_y_;
  }
  return position;
}

void CSMLayer::GetTreeBounds(RECT& out) const {
  // Adds to what the rectangle already holds, so the caller must initialise it.
  out = UnionRect(out, drawn_bounds_);
  for (const CSMLayer* child : children_) child->GetTreeBounds(out);
}

// ---- Flags ----------------------------------------------------------------------

void CSMLayer::SetVisible(bool visible) {
  if (visible == visible_) return;
  // The children get the new state worked out from the argument, since visible_ still holds the
  // old value here. A layer under a hidden parent passes on false even when it is shown.
  for (CSMLayer* child : children_) child->SetParentVisible(visible && parent_visible_);
  visible_ = visible;
  if (!visible) drawn_bounds_ = RECT{};
  // The layer under the pointer may have changed without the mouse moving.
  if (manager_ != nullptr) manager_->RequestSyntheticMouseMove();
  OnVisibleChanged();
  RedrawNeeded = 1;
}

void CSMLayer::SetParentVisible(bool visible) {
  parent_visible_ = visible;
  // Cleared in both directions; the bounds count again only once the layer has been drawn. There
  // is no test for an unchanged value, so OnVisibleChanged runs for every descendant at each call.
  drawn_bounds_ = RECT{};
  for (CSMLayer* child : children_) child->SetParentVisible(visible_ && visible);
  OnVisibleChanged();
}

void CSMLayer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  // Taken before either flag changes, so that ApplyEnabledChange can compare the old state with
  // the new one.
  const bool was_running = enabled_ && parent_enabled_;
  for (CSMLayer* child : children_) child->SetParentEnabled(enabled && parent_enabled_);
  enabled_ = enabled;
  ApplyEnabledChange(was_running);
  if (manager_ != nullptr) manager_->RequestSyntheticMouseMove();
  OnEnabledChanged();
  RedrawNeeded = 1;
}

void CSMLayer::SetParentEnabled(bool enabled) {
  const bool was_running = enabled_ && parent_enabled_;
  parent_enabled_ = enabled;
  // parent_enabled_ is already updated, but a layer disabled in its own right keeps its children
  // disabled even when its parent is enabled again.
  for (CSMLayer* child : children_) child->SetParentEnabled(enabled_ && enabled);
  ApplyEnabledChange(was_running);
  OnEnabledChanged();
}

// The clock stands still exactly while the layer is disabled in its own
// right or through its parents.
void CSMLayer::ApplyEnabledChange(bool was_running) {
  const bool running = enabled_ && parent_enabled_;
  // Acting only on a change keeps the suspensions paired: a layer already disabled whose parent is
  // disabled too goes from not running to not running, and its clock is not suspended twice.
  if (running != was_running) SuspendClock(!running);
}

// ---- Registration -----------------------------------------------------------------

void CSMLayer::RegisterHover() {
  if (Joins(manager_, registered_hover_)) manager_->AddHoverLayer(this);
}

void CSMLayer::RegisterCommands() {
  // Commands are listed by the screen and not by the manager, so Joins does not fit here.
  if (registered_commands_ || screen_ == nullptr) return;
  registered_commands_ = true;
  screen_->AddCommandListener(this);
}

void CSMLayer::RegisterMouse() {
  if (Joins(manager_, registered_mouse_)) manager_->AddMouseLayer(this);
}

void CSMLayer::RegisterMouseMoves() {
  if (Joins(manager_, registered_mouse_moves_)) manager_->AddMouseMoveLayer(this);
}

void CSMLayer::RegisterKeys() {
  if (Joins(manager_, registered_keys_)) manager_->AddKeyDownLayer(this);
}

void CSMLayer::RegisterChars() {
  if (Joins(manager_, registered_chars_)) manager_->AddCharLayer(this);
}

void CSMLayer::RegisterUpdate() {
  if (!Joins(manager_, registered_update_)) return;
  // Time is counted from the moment of joining, so that the first update does not include the time
  // before it.
  last_time_ = GetTime();
  delta_ = 0;
  manager_->AddUpdateLayer(this);
}

void CSMLayer::ChangeCursorShape(int shape) {
  if (shape == cursor_shape_) return;
  // The shape is kept even without a manager, but it is passed on only while this layer is the
  // hovered one. The lock is released in either case.
  cursor_shape_ = shape;
  if (manager_ == nullptr) return;
  if (manager_->HoveredLayer == this) manager_->SetCursorShape(shape);
  manager_->SetCursorLocked(false);
}

// ---- Constants ----------------------------------------------------------------------

RECT CSMLayer::GetRectConstant(int id) const {
  // Without content the answer is a rectangle of zeros, and GetPointConstant answers in the same
  // way.
  return content_ != nullptr ? content_->GetRectConstant(id, true) : RECT{};
}

POINT CSMLayer::GetPointConstant(int id) const {
  return content_ != nullptr ? content_->GetPointConstant(id, true) : POINT{};
}

const AnimationKeyFrame* CSMLayer::GetAnimationSequence(int id, int& count) const {
  const CSMLayerConstantValue* array = content_ != nullptr ? content_->GetArrayConstant(id, true) : nullptr;
  const AnimationKeyFrame* frames = GetAniSeqArrayData(array);
  // The count is set on every path, so it is 0 whenever the result is null and the caller need not
  // initialise it.
  count = frames != nullptr ? GetAniSeqArrayCount(array) : 0;
  return frames;
}
