/*
 * Shows one or two newly acquired ingredients on an overlay, brings in the map beneath and flies
 * the pictures to their lines on it. The layer is driven by state_: the name's key frame starts a
 * short timer, the timer opens the map, and the flights wait for target points sent to the
 * screen's OnNotify. Each finished particle engine reports its ingredient to the map, and the last
 * arrival closes the overlay. An abort can end the sequence at any stage, after which late timers
 * and events are ignored.
 */
#include "frontend/transition_map/transition_map.h"

#include <memory>

#include "frontend/map/map_screen.h"
#include "frontend/screen_layers.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/tables/potion_tables.h"
#include "play/screen_messages.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/animation/animation_effect.h"
#include "ui/content/layer_content.h"
#include "ui/particles/particle_engine.h"

namespace {

// Where the ingredients are shown: one in the middle, two side by side.
constexpr int kSingleX = 512;
// The two places divide the 1024-wide picture into thirds.
constexpr int kFirstOfTwoX = 341;
constexpr int kSecondOfTwoX = 683;
constexpr int kPictureY = 384;
constexpr int kNameY = 254;
// The name stays this long before the map comes.
constexpr int kNameShownTimer = rid::ANI_ACQUIRED_INGREDIENT_NAME_REVEAL;
constexpr int kNameShownMs = 300;
// The second ingredient flies this long after the first.
constexpr int kSecondFlightTimer = 1541;
constexpr int kSecondFlightMs = 2000;
constexpr int kMapCrossFadeMs = 1500;
// The key frame of the flight that reaches the ingredient's line.
constexpr int kFlightTargetFrame = 2;

// A copy of the layer's key-frame sequence, owned by whoever takes it.
AnimationKeyFrame* CopySequence(const CSMLayer& layer, int id, int& count) {
  // The layer's sequence is read-only here, and each flight writes its own target into its frames,
  // hence the copy. A missing or empty sequence gives null and a count of 0.
  const AnimationKeyFrame* frames = layer.GetAnimationSequence(id, count);
  if (frames == nullptr || count <= 0) {
    count = 0;
    return nullptr;
  }
  auto* copy = new AnimationKeyFrame[count];
  std::copy(frames, frames + count, copy);
  return copy;
}

// Anything outside the table, such as -1, marks a slot that carries no ingredient.
bool IsIngredient(int32_t ingredient) {
  return ingredient >= 0 && ingredient < kIngredientCount;
}

}  // namespace

// Puts x in the low and y in the high 16 bits, so a point fits one message argument: (341, 384)
// becomes 0x01800155. Each coordinate must fit a signed 16-bit value to survive the trip.
int32_t PackPoint(POINT point) {
  return static_cast<int32_t>((static_cast<uint32_t>(point.x) & 0xFFFF) |
                              ((static_cast<uint32_t>(point.y) & 0xFFFF) << 16));
}

POINT UnpackPoint(intptr_t packed) {
  const auto bits = static_cast<uint32_t>(packed);
  // Going through int16_t restores the sign: a low half of 0xFFFF comes back as -1, not 65535.
  return {static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16)};
}

void NotifyOverlayScreen(CSMScreenManager& manager, int message, intptr_t value2, int param) {
  if (CSMScreenBase* overlay = manager.OverlayScreen())
    AsScreen(overlay)->OnNotify(message, kNotifyMessage, 0, value2, param);
}

// ---- The layer --------------------------------------------------------------------

CTransitionGameMapLayer::CTransitionGameMapLayer(int32_t first_ingredient, int32_t second_ingredient)
    : CSMLayer("Data\\TransitionGameMap.xml"), ingredients_{first_ingredient, second_ingredient} {}

void CTransitionGameMapLayer::OnCreate() {
  auto effect = [&](int id) { return dynamic_cast<CSMAnimationEffect*>(FindFrameProcessor(id)); };
  pictures_[0] = effect(rid::ANI_ACQUIRED_INGREDIENT_REVEAL);
  names_[0] = effect(rid::ANI_ACQUIRED_INGREDIENT_NAME_REVEAL);
  engines_[0] = FindParticleEngine(*this, rid::PE_INGREDIENT_TO_LAB);
  engines_[1] = FindParticleEngine(*this, rid::PE_INGREDIENT_TO_LAB2);
  // The second slot shows its ingredient with copies of the first's effects.
  for (CSMAnimationEffect** slots : {pictures_, names_}) {
    if (slots[0] == nullptr) continue;
    // Copied before the loop below sets notify_layer_ and param_, so each slot then gets its own
    // values.
    slots[1] = new CSMAnimationEffect(*slots[0]);
    AddFrameProcessor(slots[1]);
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (names_[slot] != nullptr) {
      names_[slot]->notify_layer_ = true;
      names_[slot]->param_ = slot;
    }
    if (engines_[slot] != nullptr) engines_[slot]->notify_layer_ = true;
  }
  if (content_ != nullptr) ingredient_names_ = content_->GetArrayConstant(rid::STRING_POTION_INGREDIENT_NAMES, true);
  if (manager_->SoundController != nullptr) manager_->SoundController->PlaySample(rid::IDR_OGG_INGREDIENT_ACQUIRED);
}

void CTransitionGameMapLayer::ShowIngredient(int slot, int x) {
  // An empty slot is passed over, so its effects never start.
  if (slot < 0 || slot >= kSlotCount || !IsIngredient(ingredients_[slot])) return;
  const int32_t ingredient = ingredients_[slot];
  if (CSMAnimationEffect* picture = pictures_[slot]) {
    // The ingredient pictures have consecutive resource ids in the order of the ingredient
    // numbers, so the number serves as an offset from the first.
    const int id = rid::IMG_INGREDIENT_PRESENT_ANGELICA + ingredient;
    if (manager_->ResourceManager != nullptr && content_ != nullptr)
      manager_->ResourceManager->AcquireImage(id, content_->deferred_images_);
    picture->SetImageId(id);
    picture->anchor_ = ALIGN_CENTER;
    // The base is the picture's top left corner, so half the size is taken off: a 100-wide picture
    // centred at 512 starts at 462. The size is read after SetImageId so that it belongs to this
    // ingredient's picture.
    picture->base_x_ = x - picture->width_ / 2;
    picture->base_y_ = kPictureY - picture->height_ / 2;
    picture->Start();
  }
  if (CSMAnimationEffect* name = names_[slot]) {
    const char* text = GetStringArrayEntry(ingredient_names_, ingredient);
    name->base_x_ = x;
    name->base_y_ = kNameY;
    name->SetText(text != nullptr ? text : "");
    name->Start();
  }
}

void CTransitionGameMapLayer::OnNotify(int source_id, int event, int, intptr_t value2, int) {
  if (aborted_) return;
  if (source_id == rid::ANI_ACQUIRED_INGREDIENT_NAME_REVEAL && event == kNotifyKeyFrame && value2 == 1) {
    // With two ingredients both names send this key frame; the first moves the state on and the
    // second stops here, so the timer is started once.
    if (state_ != kShown) return;
    state_ = kNameShown;
    AddTimer(kNameShownTimer, kNameShownMs, 1, 0);
    return;
  }
  const int slot = source_id == rid::PE_INGREDIENT_TO_LAB ? 0 : source_id == rid::PE_INGREDIENT_TO_LAB2 ? 1 : -1;
  // Accepts one finish per slot, and only during the flights, so the map is not told twice about
  // the same ingredient.
  if (slot < 0 || event != kNotifyParticlesFinished || state_ != kFlying || arrived_[slot]) return;
  arrived_[slot] = true;
  if (CSMScreenBase* map = manager_->FindMapScreen())
    AsScreen(map)->OnNotify(msg::kTransitionIngredientArrived, kNotifyMessage, 0, ingredients_[slot], 0);
  // The overlay goes once every ingredient it carries has arrived.
  for (int s = 0; s < kSlotCount; ++s) {
    // Empty slots are not waited for: with a single ingredient, its own arrival is enough to
    // close.
    if (IsIngredient(ingredients_[s]) && !arrived_[s]) return;
  }
  state_ = kDone;
  CloseOverlay();
}

bool CTransitionGameMapLayer::OnTimer(int timer_id, int, int) {
  if (aborted_) return false;
  // The state tests let a timer act only in the stage it was started for.
  if (timer_id == kNameShownTimer && state_ == kNameShown) OpenMap();
  if (timer_id == kSecondFlightTimer && state_ == kFlying) FlyIngredient(1);
  return false;
}

void CTransitionGameMapLayer::OpenMap() {
  // Set before the cross-fade begins because StartFlights accepts targets in this state alone; an
  // answer arriving during the call is then not lost.
  state_ = kMapOpening;
  manager_->CrossFadeToScreen(new CMapScreen(ingredients_[0], ingredients_[1], false), kMapCrossFadeMs);
}

void CTransitionGameMapLayer::StartFlights(POINT first_target, POINT second_target) {
  // Once the first flight has set kFlying, repeated scroll positions are ignored and cannot
  // restart it.
  if (aborted_ || state_ != kMapOpening) return;
  targets_[0] = first_target;
  targets_[1] = second_target;
  FlyIngredient(0);
  // Both targets are stored already, so the delayed flight needs nothing more from the map.
  if (IsIngredient(ingredients_[1])) AddTimer(kSecondFlightTimer, kSecondFlightMs, 1, 0);
}

void CTransitionGameMapLayer::FlyIngredient(int slot) {
  state_ = kFlying;
  const POINT target = targets_[slot];
  if (CSMAnimationEffect* picture = pictures_[slot]) {
    int count = 0;
    if (AnimationKeyFrame* frames = CopySequence(*this, rid::AS_ACQUIRED_INGREDIENT_TO_SCROLL, count)) {
      // A line the map does not list answers (0, 0): the picture then fades
      // where it is instead of flying off to the corner.
      if (count > kFlightTargetFrame && (target.x != 0 || target.y != 0)) {
        // The frame holds an offset from the picture's resting centre, not a screen position. A
        // picture centred at (341, 384) with its target at (600, 100) gets (259, -284).
        frames[kFlightTargetFrame].x = target.x - (picture->base_x_ + picture->width_ / 2);
        frames[kFlightTargetFrame].y = target.y - (picture->base_y_ + picture->height_ / 2);
      }
      picture->SetKeyFrames(frames, count, false, true);
    }
    picture->Start();
  }
  if (CSMAnimationEffect* name = names_[slot]) {
    // The reveal's key frame has done its work by now, so the fade-out runs without notifying the
    // layer.
    name->notify_layer_ = false;
    name->SetKeyFramesFromConstant(rid::AS_ACQUIRED_INGREDIENT_NAME_FADEOUT, false);
    name->Start();
  }
  if (CSMParticleEngine* engine = engines_[slot]) {
    // The particles are placed at the target itself, in picture coordinates, unlike the key frame
    // above; their finish is what OnNotify counts as the arrival.
    engine->x_ = target.x;
    engine->y_ = target.y;
    engine->SetRunning(true, true);
  }
  if (manager_->SoundController != nullptr) manager_->SoundController->PlaySample(rid::IDR_OGG_INGREDIENT_COLLECTED);
}

void CTransitionGameMapLayer::Abort() {
  if (aborted_) return;
  // Set before the effects are reset and the overlay closed, so an event or timer that still comes
  // in finds the layer aborted and does nothing.
  aborted_ = true;
  state_ = kDone;
  ResetFrameProcessors();
  CloseOverlay();
}

void CTransitionGameMapLayer::CloseOverlay() {
  // Leaves the manager alone when another overlay has already replaced this screen.
  if (manager_ != nullptr && manager_->OverlayScreen() == screen_) manager_->SetOverlayScreen(nullptr);
}

// ---- The screen -------------------------------------------------------------------

CTransitionGameMapScreen::CTransitionGameMapScreen(int32_t first_ingredient, int32_t second_ingredient)
    : first_ingredient_(first_ingredient), second_ingredient_(second_ingredient) {}

void CTransitionGameMapScreen::CreateLayers() {
  // Attaching runs the layer's OnCreate, which fills the effect slots that ShowIngredient needs.
  layer_ = AddScreenLayer(*this, new CTransitionGameMapLayer(first_ingredient_, second_ingredient_));
  // An abort may already have come while the layer was being attached; nothing is started then.
  if (layer_->aborted_) return;
  if (IsIngredient(second_ingredient_)) {
    layer_->ShowIngredient(0, kFirstOfTwoX);
    layer_->ShowIngredient(1, kSecondOfTwoX);
  } else {
    layer_->ShowIngredient(0, kSingleX);
  }
}

void CTransitionGameMapScreen::OnNotify(int source_id, int, int, intptr_t value2, int param) {
  if (layer_ == nullptr) return;
  if (source_id == msg::kTransitionScrollPositions) {
    // The two points arrive packed as PackPoint makes them, the first ingredient's in value2 and
    // the second's in param.
    layer_->StartFlights(UnpackPoint(value2), UnpackPoint(param));
  } else if (source_id == msg::kTransitionAbort) {
    layer_->Abort();
  }
}
