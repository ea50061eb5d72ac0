// The scripting operations that the lab's own steps use (object states
// with the bar, object pictures, animations, emitters, sounds, texts,
// conversations, the blink, variables), on the names of the data. Every
// operation that changes something keeps to the probe rules: a state marks,
// the others do nothing while probing. A name the data lacks leaves the
// operation doing nothing and is named once on stderr, so that a missing
// item cannot stall a visit unseen.
#include <cstdio>

#include "gamedata/resource_name_table.h"
#include "gamedata/scene/adventure_text.h"
#include "lab/layer/lab_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/blink_highlight.h"
#include "play/stand_ins/adventure_ui_layer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "ui/animation/animation.h"
#include "ui/animation/animation_effect.h"
#include "ui/particles/particle_engine.h"

namespace {

// As a coordinate this value means that no point was given, and one such coordinate is enough; as
// a state it leaves the object's state alone.
constexpr int kKeepPosition = 0xFFFF;

int32_t IdOf(const CSMString& name) {
  return CSMResourceManager::GetResourceId(name.view());
}

}  // namespace

// The set is keyed by the name alone, so a name missing both as an object and as an animation is
// printed once, under the kind asked for first. An empty name is passed over in silence.
void CGameLabLayer::ReportMissingItem(const char* what, const CSMString& name) {
  if (name.IsEmpty() || !reported_items_.insert(std::string(name.view())).second) return;
  std::fprintf(stderr, "zandric: the lab's data has no %s %s\n", what, name.c_str());
}

// ---- Objects ----------------------------------------------------------------------------------

int CGameLabLayer::GetObjectState(const CSMString& object) const {
  // A missing scene and an unknown object give the same answer, 11, and neither is reported.
  const CAdventureObject* found = scene_ != nullptr ? scene_->FindAdventureObject(IdOf(object)) : nullptr;
  return found != nullptr ? found->state_ : 11;
}

// Moves an object between scene and inventory and keeps the bar in step. A probe only notes that
// something would change. Otherwise the old state decides what the bar does, so the new state is
// written last.
void CGameLabLayer::SetObjectState(const CSMString& object, int state, int x, int y) {
  if (ProbeMode) {
    ProbeResult = true;
    return;
  }
  // Set before the checks below, so a call that keeps the state or names an unknown object still
  // marks the states as changed.
  StatesChanged = true;
  if (state == kKeepPosition) return;
  const int32_t id = IdOf(object);
  CAdventureObject* found = scene_ != nullptr ? scene_->FindAdventureObject(id) : nullptr;
  if (found == nullptr) {
    ReportMissingItem("object", object);
    return;
  }
  const bool at_point = x != kKeepPosition && y != kKeepPosition;
  int final_state = state;
  // An object already in the inventory keeps its bar item when it is asked into the inventory
  // again; other states take the item off the bar.
  if (found->state_ == kStateInventory) {
    if (state == kStateInventoryUnshown || state == kStateInventory) final_state = kStateInventory;
    else if (bar_ != nullptr) bar_->RemoveItem(id);
  } else if (found->state_ == kStateInventoryHeld) {
    if (state != kStateInventoryHeld && bar_ != nullptr) bar_->RemoveItem(id);
  } else if ((state == kStateInventory || state == kStateInventoryHeld) && bar_ != nullptr) {
    // Without a full point the item starts from the object's own top left corner: with x 0xFFFF
    // and y 300, the 300 is ignored too.
    const POINT place = at_point ? POINT{x, y} : POINT{found->rect_.left, found->rect_.top};
    const int slot = bar_->AddItem(id, found->rotation_, found->scale_, found->display_name_, true, false,
                                   at_point ? 1 : 0, place.x, place.y);
    if (state == kStateInventoryHeld) bar_->PickUp(slot, place.x, place.y);
  }
  // kStateInventoryUnshown is never stored: an object from the scene asked into it becomes
  // kStateInventory without AddItem having run, though the sound below still plays.
  if (final_state == kStateInventoryUnshown) final_state = kStateInventory;
  if (final_state == kStateInventory) PlaySound(IdOf("IDR_OGG_TO_INVENTORY_1"));
  found->state_ = final_state;
}

POINT CGameLabLayer::GetObjectCenter(const CSMString& object) const {
  const CAdventureObject* found = scene_ != nullptr ? scene_->FindAdventureObject(IdOf(object)) : nullptr;
  if (found == nullptr) return POINT{0, 0};
  // The size comes from the picture, not from rect_: a 60 by 40 picture at (100, 200) has its
  // centre at (130, 220).
  const ImageInfo size = const_cast<CGameLabLayer*>(this)->GetImageInfo(found->id_);
  return POINT{found->rect_.left + size.width / 2, found->rect_.top + size.height / 2};
}

CSMString CGameLabLayer::GetObjectDisplayName(const CSMString& object) const {
  const CAdventureObject* found = scene_ != nullptr ? scene_->FindAdventureObject(IdOf(object)) : nullptr;
  return found != nullptr ? found->display_name_ : CSMString();
}

void CGameLabLayer::PlayObjectEffect(const CSMString& object, int duration) {
  if (ProbeMode) return;
  CAdventureObject* found = scene_->FindAdventureObject(IdOf(object));
  if (found == nullptr) {
    ReportMissingItem("object", object);
    return;
  }
  // The effect shows the object's picture at the object's place and leaves the object itself
  // untouched. The second key frame carries the duration and the third is invisible, so the
  // picture is gone at the end.
  auto* frames = new AnimationKeyFrame[3];
  frames[1].duration = duration;
  frames[2].visible = 0;
  auto* effect = new CSMAnimationEffect;
  effect->SetImageId(found->id_);
  effect->base_x_ = found->rect_.left;
  effect->base_y_ = found->rect_.top;
  effect->remove_when_done_ = true;
  AddFrameProcessor(effect);
  effect->SetKeyFrames(frames, 3, true, true);
  effect->Start();
}

// ---- Animations, emitters, sounds ----------------------------------------------------------

void CGameLabLayer::PlayAnimation(const CSMString& animation, bool notify) {
  CSMFrameProcessor* processor = FindFrameProcessor(IdOf(animation));
  if (ProbeMode) {
    // In a probe the end of the animation is reported at once, so that the script steps waiting
    // for it are probed as well.
    if (notify) OnScriptEvent(ScriptEvent{animation, script_event::kAnimationComplete, CSMString()});
    return;
  }
  // A name that finds nothing gives null, which fails both casts and reaches the report.
  // notify_layer_ is written at every start, so the choice of an earlier call does not linger.
  if (auto* effect = dynamic_cast<CSMAnimationEffect*>(processor)) {
    effect->notify_layer_ = notify;
    effect->Start();
  } else if (auto* frames = dynamic_cast<CSMAnimation*>(processor)) {
    frames->notify_layer_ = notify;
    frames->Start();
  } else {
    ReportMissingItem("animation", animation);
  }
}

void CGameLabLayer::StartEmitter(const CSMString& emitter, int fade_in, int warm_up) {
  if (ProbeMode) return;
  CSMParticleEngine* engine = FindParticleEngine(*this, IdOf(emitter));
  if (engine == nullptr) {
    ReportMissingItem("particle engine", emitter);
    return;
  }
  if (fade_in > 0) {
    engine->StartWithFadeIn(fade_in, warm_up);
  } else {
    engine->SetRunning(true, engine->running_);
    engine->alpha_ = 255;
  }
}

void CGameLabLayer::StopEmitter(const CSMString& emitter, int fade_out) {
  if (ProbeMode) return;
  CSMParticleEngine* engine = FindParticleEngine(*this, IdOf(emitter));
  if (engine == nullptr || !engine->running_) return;
  if (fade_out <= 0) {
    engine->SetRunning(false);
  } else {
    // A fade stops the emission but lets the engine run on: with elapsed_ at 2000 and fade_out
    // 500, the fade is set as (2000, 500).
    engine->emitting_ = false;
    engine->SetFadeOut(engine->elapsed_, fade_out);
  }
}

void CGameLabLayer::SetAnimationPosition(const CSMString& item, int x, int y) {
  if (ProbeMode) return;
  CSMFrameProcessor* processor = FindFrameProcessor(IdOf(item));
  if (auto* engine = dynamic_cast<CSMParticleEngine*>(processor)) {
    engine->x_ = x;
    engine->y_ = y;
  } else if (auto* effect = dynamic_cast<CSMAnimationEffect*>(processor)) {
    effect->base_x_ = x;
    effect->base_y_ = y;
  } else {
    ReportMissingItem("animation", item);
  }
}

void CGameLabLayer::PlaySoundByName(const CSMString& sound, int delay) {
  if (ProbeMode) return;
  if (delay <= 0) {
    PlaySound(IdOf(sound));
  } else {
    PlaySoundDelayed(IdOf(sound), delay);
  }
}

// ---- Texts and conversations --------------------------------------------------------------

void CGameLabLayer::ShowAdventureText(const char* text_id) {
  if (ProbeMode || effects_ == nullptr || manager_ == nullptr) return;
  const CXMLAdventureText* texts = LoadAdventureText(*manager_->ResourceManager);
  if (texts == nullptr) return;
  const CSMString text = texts->GetString(text_id);
  if (text.IsEmpty()) {
    ReportMissingItem("adventure text", text_id);
    return;
  }
  effects_->ShowTextPopup(text);
}

void CGameLabLayer::StartConversation(const char* conversation_id, int delay, bool appear) {
  if (ProbeMode || effects_ == nullptr) return;
  effects_->StartConversation(conversation_id, delay, appear);
  ClearRollover();
  SetHintReady();
}

void CGameLabLayer::ResumeConversation() {
  // Acts only while a conversation is active; the pause is cleared before the advance.
  if (ProbeMode || effects_ == nullptr || !effects_->conversation_active_) return;
  effects_->ClearConversationPause();
  effects_->AdvanceConversation(0, true);
}

void CGameLabLayer::BlinkObject(const CSMString& object, int state_after, int count) {
  if (ProbeMode || blink_ == nullptr) return;
  const CGameBaseObject* found = scene_->FindObject(IdOf(object));
  if (found == nullptr) {
    ReportMissingItem("object", object);
    return;
  }
  blink_->StartWithImage(found->id_, count, found->rect_.left, found->rect_.top);
  // The new state is applied as soon as the blink has been started, not when it ends; -1 keeps the
  // present state.
  if (state_after != -1) SetObjectState(object, state_after);
}

void CGameLabLayer::StopBlink() {
  if (ProbeMode || blink_ == nullptr) return;
  blink_->Stop();
}

void CGameLabLayer::FizzlePotionAt(int x, int y, const CSMString& potion) {
  if (ProbeMode || effects_ == nullptr) return;
  if (PotionIndexByName(potion.c_str()) < kPotionCount) effects_->FizzleAt(x, y);
}

// ---- Variables -------------------------------------------------------------------------------

int CGameLabLayer::GetScriptVar(const char* variable) const {
  // Reading uses find, so asking for an unset variable answers 0 without creating it; unset and
  // set to 0 look alike.
  auto found = script_variables_.find(variable);
  return found != script_variables_.end() ? found->second : 0;
}

void CGameLabLayer::SetScriptVar(const char* variable, int value) {
  // GetScriptVar still answers in a probe, so a probed script reads the values from before it.
  // Outside a probe VariablesChanged is raised even when the value stays the same.
  if (ProbeMode) return;
  script_variables_[variable] = value;
  VariablesChanged = true;
}
