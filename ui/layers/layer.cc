// The layer tree's core: attaching, tearing down, the visibility and enabled
// flags with their propagation, starting and the layer clock, drawing the
// tree and the default hit test. Layer files, content, timers, frame
// processors and the drawing operations build on this.
#include "ui/layers/layer.h"

#include <algorithm>

#include "runtime/screen/screen_manager.h"
#include "ui/layers/screen.h"

namespace {

RECT UnionOf(const RECT& a, const RECT& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

CSMLayer::CSMLayer() = default;

CSMLayer::~CSMLayer() = default;

void CSMLayer::OnNotify(int, int, int, intptr_t, int) {}
void CSMLayer::OnDraw() {}
void CSMLayer::OnDrawOver() {}
void CSMLayer::OnStart() {}
void CSMLayer::OnCreate() {}
void CSMLayer::OnRelease() {}
bool CSMLayer::OnCommand(int) { return false; }
bool CSMLayer::OnDoubleClickCommand(int) { return false; }
bool CSMLayer::OnTick() { return false; }
bool CSMLayer::OnTimer(int, int, int) { return false; }
void CSMLayer::OnVisibleChanged() {}
void CSMLayer::OnEnabledChanged() {}
void CSMLayer::OnFadeDone() {}
CSMButtonLayer* CSMLayer::CreateButton(int, int, int, int) { return nullptr; }

bool CSMLayer::HitTest(int x, int y) { return PtInRect(drawn_bounds_, POINT{x, y}); }

void CSMLayer::AttachTo(CSMScreenManager* manager, int x, int y, CSMScreen* screen, CSMLayer* parent) {
  screen_ = screen;
  parent_ = parent;
  manager_ = manager;
  x_ = x;
  y_ = y;
  start_time_ = manager != nullptr ? manager->GameTime : 0;
  OnCreate();
}

void CSMLayer::Release() {
  OnRelease();
  std::vector<CSMLayer*> children;
  children.swap(children_);
  for (CSMLayer* child : children) {
    child->Release();
    delete child;
  }
  if (screen_ != nullptr && registered_commands_) screen_->RemoveCommandListener(this);
  if (manager_ != nullptr) manager_->ForgetLayer(this);
  registered_hover_ = registered_commands_ = registered_mouse_ = registered_mouse_moves_ = false;
  registered_keys_ = registered_chars_ = registered_update_ = false;
  delta_ = 0;
  timers_.clear();
  delete clip_;
  clip_ = nullptr;
}

CSMLayer* CSMLayer::FindChild(int id) {
  for (CSMLayer* child : children_) {
    if (child->id_ == id) return child;
  }
  return nullptr;
}

POINT CSMLayer::GetScreenPosition() {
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
  out = UnionOf(out, drawn_bounds_);
  for (const CSMLayer* child : children_) child->GetTreeBounds(out);
}

void CSMLayer::SetVisible(bool visible) {
  if (visible == visible_) return;
  for (CSMLayer* child : children_) child->SetParentVisible(visible);
  visible_ = visible;
  if (!visible) drawn_bounds_ = RECT{};
  if (manager_ != nullptr) manager_->RequestSyntheticMouseMove();
  OnVisibleChanged();
  RedrawNeeded = 1;
}

void CSMLayer::SetParentVisible(bool visible) {
  parent_visible_ = visible;
  drawn_bounds_ = RECT{};
  for (CSMLayer* child : children_) child->SetParentVisible(visible);
  OnVisibleChanged();
}

void CSMLayer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  for (CSMLayer* child : children_) child->SetParentEnabled(enabled);
  enabled_ = enabled;
  SuspendClock(!enabled);
}

void CSMLayer::SetParentEnabled(bool enabled) {
  parent_enabled_ = enabled;
  for (CSMLayer* child : children_) child->SetParentEnabled(enabled);
  SuspendClock(!enabled);
  OnEnabledChanged();
}

void CSMLayer::Start(int time) {
  OnStart();
  started_ = true;
  start_time_ = time;
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Start(time);
}

int CSMLayer::GetTime() const {
  if (!started_) return 0;
  int now = manager_ != nullptr ? manager_->GameTime : 0;
  if ((enabled_ && parent_enabled_) || clock_always_runs_) return now - start_time_;
  return pause_time_ - start_time_;
}

void CSMLayer::SuspendClock(bool freeze) {
  int now = manager_ != nullptr ? manager_->GameTime : 0;
  if (freeze && !clock_paused_) {
    clock_paused_ = true;
    pause_time_ = now;
  } else if (!freeze && clock_paused_) {
    clock_paused_ = false;
    start_time_ += now - pause_time_;
  }
}

bool CSMLayer::Update(int now) {
  if (!started_) return false;
  if (!IsShownAndEnabled() && active_only_when_shown_ && !clock_always_runs_) return false;
  int local = now - start_time_;
  delta_ = local - last_time_;
  last_time_ = local;
  return ScreenListChanged == 0 && OnTick();
}

void CSMLayer::Draw() {
  drawn_bounds_ = RECT{};
  if (!IsVisible()) return;
  OnDraw();
  CSMLayer* on_top = nullptr;
  for (CSMLayer* child : children_) {
    if (child->draw_on_top_ && on_top == nullptr) {
      on_top = child;
      continue;
    }
    child->Draw();
  }
  if (on_top != nullptr) on_top->Draw();
  OnDrawOver();
}
