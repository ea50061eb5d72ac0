/*
 * Plays one named particle effect on a screen of its own and removes that screen when the effect
 * ends. CreateLayers adds the layer, then OnShown finds the effect in it, places it and starts it.
 * The engine's finished event comes back through OnNotify and leads to Close. If the effect cannot
 * play, OnShown only sets close_pending_, and the layer's next tick does the closing.
 */
#include "frontend/overlay/effects_overlay_screen.h"

#include "frontend/missing_items.h"
#include "frontend/screen_layers.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "ui/particles/particle_engine.h"

namespace {

constexpr const char* kOverlayFile = "Data\\EffectsOverlay.xml";

// The overlay's layer: it closes its screen at its first update when the
// effect could not play.
class CEffectsOverlayLayer : public CSMLayer {
 public:
  CEffectsOverlayLayer() : CSMLayer(kOverlayFile) {}
  void OnStart() override { RegisterUpdate(); }
  bool OnTick() override {
    // The cast holds because this layer is created only by CEffectsOverlayScreen::CreateLayers,
    // which attaches it to that screen.
    auto* overlay = static_cast<CEffectsOverlayScreen*>(screen_);
    if (overlay->close_pending_) overlay->Close();
    return false;
  }
};

}  // namespace

CEffectsOverlayScreen::CEffectsOverlayScreen(const char* item_name, int x, int y)
    : item_name_(item_name != nullptr ? item_name : ""), x_(x), y_(y) {}

CEffectsOverlayScreen::~CEffectsOverlayScreen() = default;

void CEffectsOverlayScreen::CreateLayers() {
  layer_ = AddScreenLayer(*this, new CEffectsOverlayLayer);
}

void CEffectsOverlayScreen::OnShown() {
  const int id = CSMResourceManager::GetResourceId(item_name_);
  CSMParticleEngine* engine = layer_ != nullptr ? FindParticleEngine(*layer_, id) : nullptr;
  // An effect that never finishes would keep the overlay above the game
  // for good: it counts as missing.
  if (engine == nullptr || engine->IsEndless()) {
    ReportMissingItem(kOverlayFile, item_name_.IsEmpty() ? "(no name)" : item_name_.c_str());
    close_pending_ = true;
    return;
  }
  engine->x_ = x_;
  engine->y_ = y_;
  // The finished event has to reach the screen, since OnNotify there is what closes the overlay.
  engine->notify_screen_ = true;
  engine->notify_layer_ = false;
  engine->param_ = 0;
  engine->alpha_ = 255;
  engine->emitting_ = true;
  engine->SetRunning(true, engine->running_);
}

void CEffectsOverlayScreen::OnNotify(int source_id, int event, int, intptr_t, int) {
  if (event == kNotifyParticlesFinished && source_id == CSMResourceManager::GetResourceId(item_name_))
    Close();
}

void CEffectsOverlayScreen::Close() {
  close_pending_ = false;
  // Clears the overlay only while it is still this one, so a late call cannot remove another
  // screen that has taken its place.
  if (manager_ != nullptr && manager_->OverlayScreen() == this) manager_->SetOverlayScreen(nullptr);
}
