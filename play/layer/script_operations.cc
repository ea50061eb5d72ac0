// The scripting operations: the words the scene scripts are written in.
// Each takes resource names, looks them up in the scene or among the
// layer's processors, and does nothing when the name is not there. While
// the layer probes, the marking words only set ProbeResult, the reading
// words answer as always, and the rest do nothing, except that play with
// notify and callback send their event at once so that a probe follows a
// chain of handlers to its end.
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/adventure_text.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "frontend/overlay/flash_layer.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "play/hints/blink_highlight.h"
#include "play/layer/zandric_layer.h"
#include "play/panels/inventory_panels.h"
#include "play/screens/zandric_screen.h"
#include "runtime/draw/draw_state.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "ui/animation/animation.h"
#include "ui/animation/animation_effect.h"
#include "ui/particles/particle_engine.h"

namespace {

// An empty name becomes -1 without asking the resource manager, so callers can tell "no name" by a
// negative id, as PlaySoundByName does.
int32_t IdOf(const CSMString& name) {
  return name.IsEmpty() ? -1 : CSMResourceManager::GetResourceId(name.view());
}

// An effect's user value that gives its object an end state at its last
// key frame; with `notify` the event "ANI_COMPLETE" follows.
int EndStateParam(int state, bool notify) {
  // The state sits in the low byte and the event flag in bit 8, so state 3 with notify gives
  // 0xFF0103 and without it 0xFF0003. The mask cuts the state to 0..255; a negative one would come
  // out as another number.
  return (0xFF << 16) | ((notify ? 1 : 0) << 8) | (state & 0xFF);
}

// Two key frames over `duration` ms, from one alpha to another.
AnimationKeyFrame* FadeFrames(int from_alpha, int to_alpha, int duration) {
  // The second frame carries the whole duration and the first keeps its default. Callers pass 0 to
  // 255 to fade in, 255 to 0 to fade out, and 255 to 255 to hold a picture unchanged for that
  // time. The array has two entries, which must agree with the count given to SetKeyFrames.
  auto* frames = new AnimationKeyFrame[2];
  frames[0].alpha = from_alpha;
  frames[1].alpha = to_alpha;
  frames[1].duration = duration;
  return frames;
}

// Besides being GetObjectState's answer for an unknown name, this is the value PlayObjectEffect
// takes to mean "give the object back the state it had".
constexpr int kStateAbsent = 11;
// The card picture is this id plus the ingredient's index, so the card ids must stay consecutive
// and in the order of the ingredient table.
constexpr int kIngredientCardBase = rid::IMG_INGREDIENT_CARD_ANGELICA;
// The screen flash of a script: white at half strength, 200 ms in, 1500
// held, 200 out.
constexpr uint32_t kScriptFlashColour = 0x80FFFFFF;
constexpr int kFlashInMs = 200;
constexpr int kFlashHoldMs = 1500;
constexpr int kFlashOutMs = 200;

// PlayZoomAnimation walks four entries of whichever array it picks, so each of these arrays needs
// exactly one name per side.
const char* const kLargeZoomFadeIn[] = {"ANI_ZOOM_FRAME_LG_LEFT_FADE_IN", "ANI_ZOOM_FRAME_LG_RIGHT_FADE_IN",
                                        "ANI_ZOOM_FRAME_LG_TOP_FADE_IN", "ANI_ZOOM_FRAME_LG_BOTTOM_FADE_IN"};
const char* const kLargeZoomFadeOut[] = {"ANI_ZOOM_FRAME_LG_LEFT_FADE_OUT", "ANI_ZOOM_FRAME_LG_RIGHT_FADE_OUT",
                                         "ANI_ZOOM_FRAME_LG_TOP_FADE_OUT", "ANI_ZOOM_FRAME_LG_BOTTOM_FADE_OUT"};
const char* const kSmallZoomFadeIn[] = {"ANI_ZOOM_FRAME_SM_LEFT_FADE_IN", "ANI_ZOOM_FRAME_SM_RIGHT_FADE_IN",
                                        "ANI_ZOOM_FRAME_SM_TOP_FADE_IN", "ANI_ZOOM_FRAME_SM_BOTTOM_FADE_IN"};
const char* const kSmallZoomFadeOut[] = {"ANI_ZOOM_FRAME_SM_LEFT_FADE_OUT", "ANI_ZOOM_FRAME_SM_RIGHT_FADE_OUT",
                                         "ANI_ZOOM_FRAME_SM_TOP_FADE_OUT", "ANI_ZOOM_FRAME_SM_BOTTOM_FADE_OUT"};

}  // namespace

// ---- Objects ------------------------------------------------------------------------------

int CGameZandricLayer::GetObjectState(const CSMString& object) {
  // There is no probe test here: a handler run as a probe must read real states, or it would take
  // other branches than the real click.
  const CAdventureObject* found = scene_->FindAdventureObject(IdOf(object));
  return found != nullptr ? found->state_ : kStateAbsent;
}

void CGameZandricLayer::SetObjectState(const CSMString& object, int state, int x, int y) {
  if (ProbeMode) {
    ProbeResult = true;
    return;
  }
  const POINT point{x, y};
  // One missing coordinate drops the whole point: x = 100 with y = kKeepPosition passes null, and
  // the object's own position is used.
  const bool with_point = x != kKeepPosition && y != kKeepPosition;
  const int32_t id = IdOf(object);
  // A name found neither in the scene nor in the bar is reported, but the call still goes on,
  // because an id without an object can be put into the bar.
  if (scene_->FindAdventureObject(id) == nullptr && (bar_ == nullptr || bar_->FindItemSlot(id) == nullptr))
    OnMissingName("object", object);
  SetObjectStateById(id, state, with_point ? &point : nullptr);
}

// Keeps the bar and the object in step: the present state is worked out first, then the item is
// removed from or added to the bar, and the object's state is written last. It does not test
// ProbeMode itself, so a caller must have returned already when the layer probes.
void CGameZandricLayer::SetObjectStateById(int32_t id, int state, const POINT* point) {
  CAdventureObject* object = scene_->FindAdventureObject(id);
  InventorySlot* slot = bar_ != nullptr ? bar_->FindItemSlot(id) : nullptr;
  // The object's own state counts before the bar's. An id with no object counts as in the
  // inventory when a slot holds it, and otherwise as not in the scene.
  const int current = object != nullptr ? object->state_ : (slot != nullptr ? kStateInventory : kStateNotInScene);
  int final_state = state;
  if (current == kStateInventory) {
    if (state == kStateInventoryUnshown) {
      // Kept in the bar's list but no longer drawn there: the held item has
      // gone into the scene.
      if (slot != nullptr) slot->shown = false;
    } else if (state != kStateInventory && bar_ != nullptr) {
      bar_->RemoveItem(id);
    }
  } else if (current == kStateInventoryHeld) {
    if (state != kStateInventoryHeld && bar_ != nullptr) bar_->RemoveItem(id);
  } else if ((state == kStateInventory || state == kStateInventoryHeld) && bar_ != nullptr) {
    // An id without an object goes in untilted, at its own size, unnamed.
    int32_t rotation = 0;
    float scale = 1.0f;
    CSMString name;
    POINT position{0, 0};
    // The defaults above are passed by reference and stand when the scene has no such object. A
    // point from the caller then takes precedence over the position found here.
    scene_->GetAdventureObjectInfo(id, rotation, scale, name, position);
    const POINT at = point != nullptr ? *point : position;
    // The two inventory states differ in how the item arrives: kStateInventory sends it flying to
    // its slot, kStateInventoryHeld puts it straight on the pointer.
    const bool flies = state == kStateInventory;
    const int index = bar_->AddItem(id, rotation, scale, name, flies, flies, !flies, at.x, at.y);
    // A full bar takes nothing: the object stays where it was.
    if (index < 0) return;
    // The index is known to be valid from here on. The early return above also skips the sound,
    // the state and StatesChanged, so a refused item leaves no trace.
    if (flies) {
      bar_->FlyItemToBar(index, at.x, at.y);
    } else {
      bar_->PickUp(&bar_->slots_[static_cast<size_t>(index)], at.x, at.y);
    }
  }
  // "Unshown" is an instruction to the bar and is not stored: the object is recorded as plain
  // kStateInventory. As this comes before the sound test, the sound plays for that request too.
  if (final_state == kStateInventoryUnshown) final_state = kStateInventory;
  if (final_state == kStateInventory) PlaySound(IdOf("IDR_OGG_TO_INVENTORY_1"));
  // An id without an object has no state to keep; for it the bar's slot is the sole record.
  if (object != nullptr) object->state_ = final_state;
  StatesChanged = true;
}

// The object keeps its old state while the picture fades in, so GetObjectState answers the old one
// until the effect ends. The end state travels in the effect's param_.
void CGameZandricLayer::AnimateObject(const CSMString& object, int end_state, int duration, bool notify) {
  if (ProbeMode) {
    ProbeResult = true;
    return;
  }
  const CAdventureObject* found = scene_->FindAdventureObject(IdOf(object));
  if (found == nullptr) return;
  auto* effect = new CSMAnimationEffect;
  effect->id_ = found->id_;
  effect->anchor_ = ALIGN_LEFT_TOP;
  effect->remove_when_done_ = true;
  // Set whether or not `notify` is asked for, because the layer must hear of the end to apply the
  // state. The caller's wish for an event is carried in param_ instead.
  effect->notify_layer_ = true;
  effect->param_ = EndStateParam(end_state, notify);
  AddFrameProcessor(effect);
  ShowEffectImageById(effect, found->id_, found->rect_.left, found->rect_.top);
  effect->SetKeyFrames(FadeFrames(0, 255, duration), 2, true, true);
  effect->Start();
}

// Unlike SetObjectState, this needs an object in the scene: an id known to the bar alone is
// ignored, since its rectangle places the fading picture.
void CGameZandricLayer::SetStateAndAnimateObject(const CSMString& object, int state, int duration, bool notify) {
  if (ProbeMode) {
    ProbeResult = true;
    return;
  }
  const int32_t id = IdOf(object);
  const CAdventureObject* found = scene_->FindAdventureObject(id);
  if (found == nullptr) return;
  // This has to run before param_ is built, which reads the object's state again. The result can
  // differ from `state`: with a full bar the object stays as it was, and that state is then the
  // one repeated at the end.
  SetObjectStateById(id, state, nullptr);
  auto* effect = new CSMAnimationEffect;
  effect->id_ = id;
  effect->anchor_ = ALIGN_LEFT_TOP;
  effect->remove_when_done_ = true;
  effect->notify_layer_ = true;
  // The state is set already; at the end only the event, when asked for.
  effect->param_ = notify ? 0 : EndStateParam(found->state_, false);
  AddFrameProcessor(effect);
  ShowEffectImageById(effect, id, found->rect_.left, found->rect_.top);
  effect->SetKeyFrames(FadeFrames(255, 0, duration), 2, true, true);
  effect->Start();
  // The scene is drawn with the new state beneath the old picture, which the effect shows at full
  // strength first and then lets vanish.
  RenderScene(false, nullptr);
}

// Holds the object's picture at full alpha for the duration. Without `with_state` the object is
// left alone and the layer is not notified.
void CGameZandricLayer::PlayObjectEffect(const CSMString& object, int duration, bool with_state, int state) {
  if (ProbeMode) return;
  CAdventureObject* found = scene_->FindAdventureObject(IdOf(object));
  if (found == nullptr) return OnMissingName("object", object);
  auto* effect = new CSMAnimationEffect;
  effect->id_ = found->id_;
  effect->anchor_ = ALIGN_LEFT_TOP;
  effect->remove_when_done_ = true;
  if (with_state) {
    // The picture stays drawn by the effect while the object is away, then
    // the object takes its state, without an event.
    const int end_state = state == kStateAbsent ? found->state_ : state;
    // The end state had to be taken before this line, which overwrites the one it may come from:
    // an object in state 2 called with kStateAbsent returns to 2, called with 3 it ends in 3. The
    // write is direct, so the bar is not touched.
    found->state_ = kStateNotInScene;
    StatesChanged = true;
    effect->notify_layer_ = true;
    effect->param_ = EndStateParam(end_state, false);
    // Redrawn now so that the object's own picture leaves the scene and the effect's copy alone
    // stands in its place.
    RenderScene(false, nullptr);
  }
  AddFrameProcessor(effect);
  ShowEffectImageById(effect, found->id_, found->rect_.left, found->rect_.top);
  effect->SetKeyFrames(FadeFrames(255, 255, duration), 2, true, true);
  effect->Start();
}

// Looks among all scene objects rather than just the adventure ones, so other kinds can blink as
// well. The new state is set as soon as the blinking has started, not when it ends; -1 leaves it
// alone.
void CGameZandricLayer::BlinkObject(const CSMString& object, int state_after, int count) {
  if (ProbeMode) return;
  const int32_t id = IdOf(object);
  const CGameBaseObject* found = scene_->FindObject(id);
  if (found == nullptr) return OnMissingName("object", object);
  // Made on the first blink and then kept, so one highlight serves the layer.
  if (blink_ == nullptr) blink_ = std::make_unique<BlinkHighlight>(this);
  blink_->StartWithImage(id, count, found->rect_.left, found->rect_.top);
  if (state_after != -1) SetObjectStateById(id, state_after, nullptr);
}

void CGameZandricLayer::StopBlink() {
  if (ProbeMode || blink_ == nullptr) return;
  blink_->Stop();
}

// A quiet way into the bar, with no flight and no sound. If the bar refuses the item, the object
// keeps its state and stays in the scene.
void CGameZandricLayer::PutObjectInBar(const CSMString& object) {
  if (ProbeMode || bar_ == nullptr) return;
  CAdventureObject* found = scene_->FindAdventureObject(IdOf(object));
  if (found == nullptr) return;
  if (bar_->AddItem(found->id_, found->rotation_, found->scale_, found->display_name_, false, false, false,
                    found->rect_.left, found->rect_.top) < 0)
    return;
  found->state_ = kStateInventory;
  StatesChanged = true;
}

void CGameZandricLayer::PlayFoundEffect(const CSMString& object) {
  if (ProbeMode || effects_ == nullptr) return;
  const CAdventureObject* found = scene_->FindAdventureObject(IdOf(object));
  if (found != nullptr) effects_->ShowFoundEffect(found->rect_.left, found->rect_.top, found->id_);
}

void CGameZandricLayer::SetActiveZoom(int zoom) {
  if (ProbeMode) return;
  // The zoom must change before the redraw, which draws the objects of the zoom in front. The
  // rollover goes too, as its object may belong to the view just left.
  ActiveZoom = zoom;
  ClearRollover();
  RenderScene(false, nullptr);
  RedrawNeeded = 1;
}

CSMString CGameZandricLayer::GetObjectDisplayName(const CSMString& object) {
  const CAdventureObject* found = scene_->FindAdventureObject(IdOf(object));
  return found != nullptr ? found->display_name_ : CSMString();
}

POINT CGameZandricLayer::GetObjectPosition(const CSMString& object) {
  return scene_->GetAdventureObjectPosition(IdOf(object));
}

// Adds half the picture's size to the corner, rounding down: a 61 by 40 picture at (100, 50) gives
// (130, 70). With no object or no known size the position is returned as it is.
POINT CGameZandricLayer::GetObjectCenter(const CSMString& object) {
  const int32_t id = IdOf(object);
  POINT centre = scene_->GetAdventureObjectPosition(id);
  int32_t width = 0;
  int32_t height = 0;
  if (scene_->FindAdventureObject(id) != nullptr && GetImageSize(id, width, height)) {
    centre.x += width / 2;
    centre.y += height / 2;
  }
  return centre;
}

// ---- Animations, emitters, sounds, variables ------------------------------------------------

namespace {

// The effect of that id among the layer's processors, or null.
CSMAnimationEffect* EffectOf(CSMFrameProcessor* processor) {
  // The kind is checked before the cast, so a processor of another kind gives null. A processor
  // has one kind, so of this helper and AnimationOf at most one succeeds.
  return processor != nullptr && processor->kind_ == kProcessorAnimationEffect
             ? static_cast<CSMAnimationEffect*>(processor)
             : nullptr;
}
CSMAnimation* AnimationOf(CSMFrameProcessor* processor) {
  return processor != nullptr && processor->kind_ == kProcessorAnimation ? static_cast<CSMAnimation*>(processor)
                                                                         : nullptr;
}

}  // namespace

void CGameZandricLayer::PlayAnimation(const CSMString& animation, bool notify, bool copy) {
  PlayAnimationSequence(animation, CSMString(), notify, copy);
}

void CGameZandricLayer::PlayAnimationSequence(const CSMString& animation, const CSMString& sequence, bool notify,
                                              bool copy) {
  // The event goes out before any lookup, so in a probe even an unknown animation continues the
  // chain. The handler runs inside this call, and the words it reaches may have set ProbeResult by
  // the time it returns.
  if (ProbeMode) {
    if (notify) OnScriptEvent(ScriptEvent{animation, script_event::kAnimationComplete, CSMString()});
    return;
  }
  CSMFrameProcessor* processor = FindFrameProcessor(IdOf(animation));
  // An animation of this kind has no use for `sequence` or `copy`; both are ignored.
  if (CSMAnimation* frames = AnimationOf(processor)) {
    frames->notify_layer_ = notify;
    frames->Start();
    return;
  }
  CSMAnimationEffect* effect = EffectOf(processor);
  if (effect == nullptr) return OnMissingName("animation", animation);
  // From here `effect` is the copy, so the frames, the notification and the start below leave the
  // layer's own effect untouched. That lets one effect run several times at once.
  if (copy) {
    effect = new CSMAnimationEffect(*effect);
    effect->remove_when_done_ = true;
    AddFrameProcessor(effect);
  }
  if (!sequence.IsEmpty()) effect->SetKeyFramesFromConstant(IdOf(sequence), true);
  effect->notify_layer_ = notify;
  // Clears any end state left in the user value, so that finishing this run does not change an
  // object's state.
  effect->param_ = 0;
  effect->Start();
}

// A probe stops here after marking and never reaches PlayAnimation, so `notify` sends no event and
// the chain of handlers ends at this word.
void CGameZandricLayer::PlayZoomAnimation(const CSMString& animation, bool notify, bool large, bool fade_in) {
  if (ProbeMode) {
    ProbeResult = true;
    return;
  }
  PlayAnimation(animation, notify, false);
  const char* const* frames = large ? (fade_in ? kLargeZoomFadeIn : kLargeZoomFadeOut)
                                    : (fade_in ? kSmallZoomFadeIn : kSmallZoomFadeOut);
  // The frame sides run as copies without notification, so the script hears of one completion,
  // that of `animation`, and not of five.
  for (int i = 0; i < 4; ++i) PlayAnimation(frames[i], false, true);
}

void CGameZandricLayer::StopAnimation(const CSMString& animation) {
  if (ProbeMode) return;
  CSMFrameProcessor* processor = FindFrameProcessor(IdOf(animation));
  if (CSMAnimationEffect* effect = EffectOf(processor)) effect->Stop();
  if (CSMAnimation* frames = AnimationOf(processor)) frames->Stop();
  RedrawNeeded = 1;
}

// Acts on CSMAnimation alone; an effect of that name is passed over. A probe sends no event here
// even with `notify`, unlike PlayAnimation.
void CGameZandricLayer::RestartAnimation(const CSMString& animation, bool notify) {
  if (ProbeMode) return;
  CSMAnimation* frames = AnimationOf(FindFrameProcessor(IdOf(animation)));
  if (frames == nullptr) return;
  frames->notify_screen_ = false;
  frames->param_ = 0;
  frames->notify_layer_ = notify;
  frames->Start();
  // Start is followed by an explicit unpause, so an animation paused earlier does not stay frozen
  // on its first picture.
  frames->Pause(false);
}

void CGameZandricLayer::SetAnimationPosition(const CSMString& animation, int x, int y) {
  if (ProbeMode) return;
  CSMFrameProcessor* processor = FindFrameProcessor(IdOf(animation));
  // Each kind keeps its place in different fields: effects in a base position, animations as
  // floats, particle engines as integers.
  if (CSMAnimationEffect* effect = EffectOf(processor)) {
    effect->base_x_ = x;
    effect->base_y_ = y;
  } else if (CSMAnimation* frames = AnimationOf(processor)) {
    frames->x_ = static_cast<float>(x);
    frames->y_ = static_cast<float>(y);
  } else if (processor != nullptr && processor->kind_ == kProcessorParticleEngine) {
    auto* engine = static_cast<CSMParticleEngine*>(processor);
    engine->x_ = x;
    engine->y_ = y;
  } else {
    OnMissingName("animation", animation);
  }
  RedrawNeeded = 1;
}

void CGameZandricLayer::ShowScenePatch(int left, int top, int right, int bottom, int duration) {
  if (ProbeMode || scene_picture_ == nullptr) return;
  auto* effect = new CSMAnimationEffect;
  effect->anchor_ = ALIGN_LEFT_TOP;
  effect->remove_when_done_ = true;
  AddFrameProcessor(effect);
  const RECT part{left, top, right, bottom};
  // The patch is cut from the scene picture and shown at the place it was cut from: (200, 100,
  // 300, 180) appears with its corner at (200, 100). The layer still owns the picture.
  effect->SetImage(scene_picture_.get(), &part, false);
  effect->base_x_ = left;
  effect->base_y_ = top;
  effect->SetKeyFrames(FadeFrames(255, 255, duration), 2, true, true);
  effect->Start();
}

void CGameZandricLayer::FlashScreen() {
  if (ProbeMode) return;
  CGameZandricScreen* screen = PlayScreen();
  CFlashLayer* flash = screen != nullptr ? screen->flash_ : nullptr;
  if (flash == nullptr) return;
  // Colour and times are written before SetPhase starts the run. The whole flash lasts 200 + 1500
  // + 200 = 1900 ms.
  flash->colour_ = kScriptFlashColour;
  flash->durations_[kFlashFadingIn] = kFlashInMs;
  flash->durations_[kFlashHolding] = kFlashHoldMs;
  flash->durations_[kFlashFadingOut] = kFlashOutMs;
  flash->SetPhase(kFlashFadingIn);
}

void CGameZandricLayer::StartEmitter(const CSMString& emitter, int fade_in, int warm_up) {
  if (ProbeMode) return;
  CSMParticleEngine* engine = FindParticleEngine(*this, IdOf(emitter));
  if (engine == nullptr) return OnMissingName("particle engine", emitter);
  // `warm_up` counts only together with a fade-in; with fade_in = 0 it is ignored.
  if (fade_in > 0) {
    engine->StartWithFadeIn(fade_in, warm_up);
  } else {
    // A running engine starts its emission cycle again; its particles stay.
    engine->SetRunning(true, true);
  }
}

void CGameZandricLayer::StopEmitter(const CSMString& emitter, int fade_out) {
  if (ProbeMode) return;
  CSMParticleEngine* engine = FindParticleEngine(*this, IdOf(emitter));
  if (engine == nullptr) return;
  // With no fade asked for, or an engine already stopped, it is switched off at once. Otherwise
  // the fade begins at the engine's own present time: elapsed 4000 with fade_out 500 starts at
  // 4000 and takes 500.
  if (fade_out <= 0 || !engine->running_) {
    engine->SetRunning(false);
    return;
  }
  engine->SetFadeOut(engine->elapsed_, fade_out);
}

void CGameZandricLayer::SetEmitterEnabled(const CSMString& emitter, bool on) {
  if (ProbeMode) return;
  CSMParticleEngine* engine = FindParticleEngine(*this, IdOf(emitter));
  if (engine == nullptr) return;
  if (on) {
    engine->SetRunning(true, true);
  } else {
    // Only emission is turned off; the engine is not stopped as it is in StopEmitter.
    engine->emitting_ = false;
  }
}

void CGameZandricLayer::PlaySoundByName(const CSMString& sound, int delay) {
  if (ProbeMode) return;
  const int32_t id = IdOf(sound);
  if (id < 0) return;
  if (delay <= 0) {
    PlaySound(id);
  } else {
    PlaySoundDelayed(id, delay);
  }
}

// Looks up with find, so reading a variable does not create it. One never set reads as 0, the same
// as one set to 0. As SetScriptVar does nothing in a probe, a handler that sets and then reads a
// variable sees its old value there.
int CGameZandricLayer::GetScriptVar(const CSMString& variable) {
  auto found = script_variables_.find(variable.str());
  return found != script_variables_.end() ? found->second : 0;
}

void CGameZandricLayer::SetScriptVar(const CSMString& variable, int value) {
  // A probe leaves the script's own state as it was.
  if (ProbeMode) return;
  script_variables_[variable.str()] = value;
  VariablesChanged = true;
}

// ---- Texts and conversations -------------------------------------------------------------

void CGameZandricLayer::ShowAdventureText(const CSMString& text_id) {
  if (ProbeMode || effects_ == nullptr || manager_ == nullptr) return;
  const CXMLAdventureText* texts = LoadAdventureText(*manager_->ResourceManager);
  if (texts == nullptr) return;
  const CSMString text = texts->GetString(text_id.c_str());
  if (text.IsEmpty()) return OnMissingName("adventure text", text_id);
  effects_->ShowTextPopup(text.c_str());
}

// The rollover is cleared and the hint made ready even when there is no effects layer to show the
// conversation.
void CGameZandricLayer::StartConversation(const CSMString& conversation_id, int delay, bool animate_first_line) {
  if (ProbeMode) return;
  if (effects_ != nullptr) effects_->StartConversation(conversation_id.c_str(), delay, animate_first_line);
  ClearRollover();
  SetHintReady();
}

// Both this and NextConversationLine need a conversation under way; the null arguments ask for
// just that yes or no. Here the pause is lifted before advancing, while NextConversationLine
// leaves the pause alone.
void CGameZandricLayer::ResumeConversation() {
  if (ProbeMode || effects_ == nullptr || !effects_->GetConversationState(nullptr, nullptr)) return;
  effects_->ClearConversationPause();
  effects_->AdvanceConversation(0, true);
}

void CGameZandricLayer::NextConversationLine() {
  if (ProbeMode || effects_ == nullptr || !effects_->GetConversationState(nullptr, nullptr)) return;
  effects_->AdvanceConversation(0, true);
}

void CGameZandricLayer::ShowActivityGoal(bool show) {
  if (ProbeMode || bar_ == nullptr) return;
  const CActivityBase* activity = CurrentUser.GetCurrentActivity();
  // The kind is checked first because the cast below is unchecked: another kind of activity has no
  // goal_ to read.
  if (activity == nullptr || activity->GetKind() != kAdventureActivity) return;
  if (show) {
    bar_->ShowGoalText(static_cast<const CActivityAdventure*>(activity)->goal_);
  } else {
    bar_->HideGoalText();
  }
}

// ---- The held item, the bar and the panels ------------------------------------------------

namespace {

// The slot of all twelve that holds the item, or null.
InventorySlot* AnySlotOf(CGameAdventureUILayer* bar, int32_t item) {
  // Refusing negative ids keeps an empty name, which IdOf turns into -1, from matching a slot that
  // holds a negative number. The pointer returned leads into the bar's own slots.
  if (bar == nullptr || item < 0) return nullptr;
  for (InventorySlot& slot : bar->slots_) {
    if (slot.item == item) return &slot;
  }
  return nullptr;
}

}  // namespace

void CGameZandricLayer::SetBarItemImage(const CSMString& item, const CSMString& image, bool also_held) {
  if (ProbeMode) return;
  const int32_t item_id = IdOf(item);
  InventorySlot* slot = AnySlotOf(bar_, item_id);
  if (slot == nullptr) return;
  slot->carried_image = IdOf(image);
  // The picture replaces a carried animation, so the slot does not keep both. Whether the carried
  // picture is used is a separate flag, set by SetBarItemFlag.
  slot->carried_animation = -1;
  if (also_held) bar_->SetHeldItemImage(slot->carried_image, item_id);
  RedrawNeeded = 1;
}

void CGameZandricLayer::SetBarItemFlag(const CSMString& item, bool flag) {
  if (ProbeMode) return;
  if (InventorySlot* slot = AnySlotOf(bar_, IdOf(item))) slot->use_carried_image = flag;
  RedrawNeeded = 1;
}

void CGameZandricLayer::SetBarItemEmitter(const CSMString& item, const CSMString& emitter, bool start) {
  if (ProbeMode) return;
  if (InventorySlot* slot = AnySlotOf(bar_, IdOf(item))) {
    // This just records the emitter in the slot and starts nothing. An empty name stores -1.
    slot->emitter = IdOf(emitter);
    slot->emitter_flag = start;
  }
}

void CGameZandricLayer::StartHeldItemEmitter() {
  if (ProbeMode || bar_ == nullptr) return;
  bar_->StartHeldItemEmitter();
}

void CGameZandricLayer::LockHeldItem() {
  if (ProbeMode || bar_ == nullptr) return;
  bar_->locked_ = true;
}

void CGameZandricLayer::SuspendHeldItem() {
  if (ProbeMode || bar_ == nullptr) return;
  // Locks the held item as LockHeldItem does and hides it too; ResumeHeldItemAt undoes both.
  bar_->locked_ = true;
  bar_->hidden_ = true;
  RedrawNeeded = 1;
}

void CGameZandricLayer::ResumeHeldItemAt(int x, int y) {
  if (ProbeMode || bar_ == nullptr) return;
  if (manager_ != nullptr) manager_->SetCursorPosition(x, y);
  bar_->locked_ = false;
  bar_->hidden_ = false;
  const POINT origin = bar_->GetScreenPosition();
  // The point is in screen coordinates and the bar wants its own, so its corner is subtracted:
  // (400, 650) with the bar at (0, 600) becomes (400, 50).
  bar_->SetHeldItemPos(x - origin.x, y - origin.y);
  RedrawNeeded = 1;
}

void CGameZandricLayer::SetBusyObject(bool busy, const CSMString& object) {
  if (ProbeMode) return;
  // UseHeldItemAt compares the drop target's name with this one while `busy_` is set, and then
  // calls OnBusyObjectClicked in place of the normal click handler.
  busy_ = busy;
  busy_object_name_ = object;
}

void CGameZandricLayer::SetIngredientPanel(const CSMString& ingredient, const CSMString& caption, int count) {
  if (ProbeMode || small_panel_ == nullptr) return;
  const int32_t index = FindIngredientIndex(ingredient.c_str());
  // An unknown ingredient gives picture 0 instead of an id outside the cards; index 2 gives the
  // base plus 2. The caption and count are shown either way.
  const int icon = index >= 0 && index < kIngredientCount ? kIngredientCardBase + index : 0;
  small_panel_->SetIngredient(caption, count, icon);
  RedrawNeeded = 1;
}

// ---- Potions ----------------------------------------------------------------------------------

void CGameZandricLayer::FizzlePotionAt(int x, int y, const CSMString& potion) {
  if (ProbeMode || effects_ == nullptr) return;
  const int32_t index = PotionIndexByName(potion.c_str());
  if (index >= 0 && index < kPotionCount) effects_->FizzleAt(x, y);
}

bool CGameZandricLayer::CheckPotionTarget(const CSMString& expected_potion, const CSMString& expected_target,
                                          const CSMString& potion, const CSMString& target, int x, int y) {
  // The answer is the same in a probe; there just the fizzle and the text are left out. The texts
  // follow what was wrong: right potion on the wrong target, wrong potion on the right target, or
  // both wrong.
  const bool right_potion = potion == expected_potion;
  const bool right_target = target == expected_target;
  if (right_potion && right_target) return true;
  // Every potion fizzles alike, so the first one names the fizzle.
  FizzlePotionAt(x, y, expected_potion);
  ShowAdventureText(right_potion ? "INCORRECT_POTION_TARGET" : right_target ? "INCORRECT_POTION" : "CLEAR_2");
  return false;
}

// ---- The held item over the scene ----------------------------------------------------------

int CGameZandricLayer::UseHeldItemAt(int x, int y, InventorySlot& slot) {
  // Finds the object the held picture touches, lets the script handle the drop, then reads the
  // slot to learn what the script did with the item and returns a drop code. The slot must outlive
  // the handler, since it is read again afterwards.
  CAdventureObject* target = scene_->FindAdventureObjectAt(x, y, slot.hit_mask.get(), *this);
  last_drop_target_ = target;
  // The id and name are taken before any handler runs, because the script may empty or refill the
  // slot.
  const int32_t item = slot.item;
  const CSMString held_name = NameOf(item);
  if (target == nullptr) {
    DispatchEvent(held_name, script_event::kDroppedItem, CSMString());
    return 0;
  }
  const CSMString target_name = NameOf(target->id_);
  // The busy object is tested before the normal handler, so the script's click handling does not
  // see this drop.
  if (busy_ && target_name == busy_object_name_) {
    OnBusyObjectClicked(item);
    return 4;
  }
  // Cleared just before the handler, so that a KeepHeldItem call from an earlier event cannot
  // affect this drop.
  keep_held_item_ = false;
  const bool handled = OnObjectClick(target_name, held_name, x, y);
  const int now = GetTime();
  if (handled) {
    idle_b_ = idle_c_ = now;
  } else {
    ShowNoActionText(target, scene_->FindAdventureObject(item));
  }
  // DispatchEvent commits by itself, but this path called the handler directly and has to do it
  // here.
  CommitStateChanges();
  idle_a_ = now;
  // A request to keep the item comes first, whatever happened to the slot, and is used up by this
  // drop.
  if (keep_held_item_) {
    keep_held_item_ = false;
    return 4;
  }
  // The slot shows what became of the item: a different id in it gives 3, the same id no longer
  // shown gives 2, and one left untouched gives 1.
  if (slot.item != item) return 3;
  if (!slot.shown) return 2;
  return item <= 0 ? 3 : 1;
}

void CGameZandricLayer::TrackHeldItem(int x, int y, const HitMask* picture) {
  // An unmoved picture is not tested again, which spares the search through the objects' pictures.
  // An object that changes under a still pointer is therefore not noticed here.
  if (!ActivityRunning || (x == last_held_point_.x && y == last_held_point_.y)) return;
  last_held_point_ = POINT{x, y};
  // Touching nothing passes null, which takes the place of the former rollover object. The cursor
  // is left alone while an item is carried.
  SetRollover(scene_->FindAdventureObjectAt(x, y, picture, *this), true);
}
