/*
 * Plays conversations line by line, shows single text popups and starts short effects for a scene
 * or map owner. StartConversation looks the conversation up and hands over to AdvanceConversation,
 * which fades out the old popup, builds the next from a template and ends the conversation once
 * its lines are used up. Popups are frame processors of the layer that also know the address of
 * the field pointing at them, so they are detached from it before being let go. Ticks move the
 * face panel and start the reminder, and TickRestMs has to agree with both about when the next
 * tick is due.
 */
#include "play/effects/effects_layer.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "gamedata/resource_name_table.h"
#include "play/hints/hint_text_effect.h"
#include "runtime/core/tween.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/animation/animation_effect.h"
#include "ui/content/layer_content.h"
#include "ui/particles/particle_engine.h"

namespace {

constexpr int kLabSceneIndex = 29;
// A line's popup lies this far right of its template in a scene, this far
// up in the lab and on the map.
constexpr int kSceneLineShift = 66;
constexpr int kLabLineRaise = 45;
// Without the appear flag a line's frame starts this far into its animation.
constexpr int kSkipAppearMs = 1000;
// A line without text is drawn where no one sees it.
constexpr int kOffPicture = -2000;
constexpr const char* kShortReminderConversation = "TRB1_CONVO_1";

// The face panel: at x 66 rising from below in a scene, sliding in from the
// left 45 pixels higher in the lab and on the map, 200 pixels of travel.
constexpr int kPanelTravel = 200;
constexpr int kScenePanelX = 66;
constexpr int kFaceTop = 568;
constexpr int kFrameTop = 565;
constexpr RECT kScenePanelClip{0, 560, 200, 660};
// The scene's clip moved up by kLabLineRaise: 560 - 45 = 515 and 660 - 45 = 615. Change them
// together.
constexpr RECT kLabPanelClip{0, 515, 200, 615};

AnimationKeyFrame Frame(float scale, int alpha, int duration, bool visible = true) {
  AnimationKeyFrame frame;
  frame.scale_x = frame.scale_y = scale;
  frame.alpha = alpha;
  frame.duration = duration;
  frame.visible = visible ? 1 : 0;
  return frame;
}

// An object found: it swells, settles and fades.
const AnimationKeyFrame kFoundFrames[] = {Frame(1.0f, 255, 0),   Frame(1.6f, 255, 300), Frame(1.4f, 255, 200),
                                          Frame(1.45f, 255, 200), Frame(1.45f, 0, 250),  Frame(1.45f, 0, 0, false)};
// A hint on an object: it fades in and pulses three times.
const AnimationKeyFrame kHintPulseFrames[] = {Frame(1.0f, 0, 0, false), Frame(1.1f, 255, 300), Frame(1.0f, 255, 300),
                                              Frame(1.1f, 255, 300),     Frame(1.0f, 255, 300), Frame(1.1f, 255, 300),
                                              Frame(1.0f, 0, 300),       Frame(1.0f, 0, 0, false)};

// Checks kind_ before the cast, since static_cast alone would accept a processor of another type.
// A missing id or another kind gives null, which callers must expect.
template <class Processor>
Processor* FindProcessor(CSMLayer& layer, int id, int kind) {
  CSMFrameProcessor* found = layer.FindFrameProcessor(id);
  return found != nullptr && found->kind_ == kind ? static_cast<Processor*>(found) : nullptr;
}

CSMAnimationEffect* FindEffect(CSMLayer& layer, int id) {
  return FindProcessor<CSMAnimationEffect>(layer, id, kProcessorAnimationEffect);
}

CSMParticleEngine* FindEngine(CSMLayer& layer, int id) {
  return FindProcessor<CSMParticleEngine>(layer, id, kProcessorParticleEngine);
}

// Emitting at full strength; an engine that already emits starts its
// emission over.
void StartOrRestart(CSMParticleEngine* engine) {
  if (engine == nullptr) return;
  engine->SetRunning(true, engine->running_ && engine->emitting_);
  engine->alpha_ = 255;
}

void PlaceEngine(CSMParticleEngine* engine, int x, int y) {
  if (engine == nullptr) return;
  engine->x_ = x;
  engine->y_ = y;
}

}  // namespace

// ---- Life -------------------------------------------------------------------------

CGameEffectsLayer::CGameEffectsLayer(CSceneEffectsOwner* owner) : CSMLayer(kSceneLayerFile), scene_owner_(owner) {}

// Leaves scene_owner_ null, which is how the rest of the layer recognises the map form.
CGameEffectsLayer::CGameEffectsLayer(CMapEffectsOwner* owner) : CSMLayer(kMapLayerFile), map_owner_(owner) {}

// MakeTextEffect gave each popup the address of a field of this object. The addresses are
// withdrawn here, while the fields still exist.
CGameEffectsLayer::~CGameEffectsLayer() {
  // The popups go with the layer's processors, after this object's fields.
  if (line_popup_ != nullptr) line_popup_->WatchWith(nullptr);
  if (text_popup_ != nullptr) text_popup_->WatchWith(nullptr);
}

// A null scene owner means the map form, so that test must come before the scene index is asked
// for.
bool CGameEffectsLayer::InLabOrMap() const {
  return scene_owner_ == nullptr || scene_owner_->GetSceneIndex() == kLabSceneIndex;
}

void CGameEffectsLayer::OnCreate() {
  FindEffects();
  face_progress_ = face_clock_ = face_delay_ = 0;
  last_line_time_ = 0;
  paused_ = false;
  if (CSMLayer* button = FindChild(rid::BTN_QUICK_CONTINUE)) button->SetVisible(false);
}

void CGameEffectsLayer::FindEffects() {
  conversation_template_ = FindEffect(*this, rid::ANI_CONVERSATION_POPUP);
  reminder_ = FindEffect(*this, rid::ANI_CONVERSATION_REMINDER);
  // The map form stops here, so its engines and text template stay null. PlaceEngine,
  // StartOrRestart and ShowTextPopup check for that.
  if (scene_owner_ == nullptr) return;
  fizzle_ = FindEngine(*this, rid::PE_POTION_FIZZLE);
  sleeping_ = FindEngine(*this, rid::PE_SLEEPING);
  // Saved before a fade-out can change it; ShowSleeping puts it back.
  if (sleeping_ != nullptr) sleeping_duration_ = sleeping_->duration_;
  start_hint_ = FindEngine(*this, rid::PE_START_HINT);
  object_found_ = FindEngine(*this, rid::PARTICLE_OBJECT_FOUND);
  object_hint_ = FindEngine(*this, rid::PE_OBJECT_HINT);
  bonus_found_ = FindEngine(*this, rid::PE_BONUS_FOUND);
  text_template_ = FindEffect(*this, InLabOrMap() ? rid::ANI_HINT_POPUP_LAB : rid::ANI_HINT_POPUP);
}

void CGameEffectsLayer::OnStart() {
  RegisterCommands();
  RegisterUpdate();
}

void CGameEffectsLayer::BindToOwner() {
  if (scene_owner_ == nullptr) return;
  if (CSMLayerContent* owner_content = scene_owner_->GetOwnerContent(); owner_content != nullptr && content_ != nullptr)
    CSMLayerContent::AddPackedImagesFrom(*content_, *owner_content);
  glint_ = FindEngine(*this, rid::PE_HINT_GLINT);
  potion_glint_ = FindEngine(*this, rid::PE_HINT_POTION_GLINT);
  if (scene_owner_->GetSceneIndex() != kLabSceneIndex) AddTimer(kGlintTimer, kGlintIntervalMs, kGlintRepeats, 0);
}

// ---- Hooks ------------------------------------------------------------------------

bool CGameEffectsLayer::OnCommand(int command_id) {
  if (command_id != rid::BTN_QUICK_CONTINUE) return false;
  if (scene_owner_ != nullptr) scene_owner_->OnQuickContinue();
  if (map_owner_ != nullptr) map_owner_->FinishBugMovers();
  return true;
}

bool CGameEffectsLayer::OnTimer(int timer_id, int, int) {
  if (scene_owner_ != nullptr && scene_owner_->IsVisitEnding()) return false;
  // While a line is up, the firing passes without asking the owner for a target; otherwise the
  // owner's answer becomes the result.
  if (timer_id == kGlintTimer && line_popup_ == nullptr && scene_owner_ != nullptr)
    return scene_owner_->NextGlintTarget();
  return true;
}

void CGameEffectsLayer::OnNotify(int source_id, int event, int, intptr_t value2, int) {
  if (event != kNotifyKeyFrame || value2 != 1) return;
  if (source_id == rid::ANI_CONVERSATION_POPUP) {
    // The line stays at its last key frame until the next advance.
    if (line_popup_ != nullptr) line_popup_->Pause(true);
  } else if (source_id == rid::FONT_ADVENTURE_HINT) {
    // The popup has run its course, so the field is only cleared, without a fade. A popup replaced
    // earlier cannot arrive here and clear its successor, because FadeOut turned its notification
    // off.
    text_popup_ = nullptr;
    SetFacePanel(false, 0);
  }
}

bool CGameEffectsLayer::OnTick() {
  StepReminder();
  return StepFacePanel();
}

// ---- Conversations ----------------------------------------------------------------

void CGameEffectsLayer::ClearConversation() {
  if (line_popup_ != nullptr) {
    // Notification and watch come off before Stop, so that stopping the popup neither calls
    // OnNotify nor touches line_popup_ in the middle of the reset.
    line_popup_->notify_layer_ = false;
    line_popup_->WatchWith(nullptr);
    line_popup_->Stop();
    line_popup_ = nullptr;
  }
  conversation_ = nullptr;
  conversation_active_ = false;
  conversation_id_.Empty();
  line_index_ = pause_count_ = 0;
  click_through_ = paused_ = false;
  // With face_ at -1 DrawFacePanel leaves out the portrait, so after a conversation the frame
  // slides away empty.
  character_ = face_ = -1;
}

void CGameEffectsLayer::StartConversation(const char* conversation_id, int delay, bool appear) {
  CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  const CXMLSceneVisits* visits =
      manager != nullptr && manager->ResourceManager != nullptr ? LoadSceneVisits(*manager->ResourceManager) : nullptr;
  if (delay < 0) delay = visits != nullptr ? visits->GetDefaultConversationDelay() : 0;
  // This empties conversation_id_, so the conversation_id passed in must not point into that
  // string.
  ClearConversation();
  // Must be set before AdvanceConversation: with the flag off that call returns false early, and
  // the owner would not hear that an unknown conversation is over.
  conversation_active_ = true;
  conversation_id_ = conversation_id;
  // Without the line template nothing could show the lines: such a
  // conversation ends at once, as one the story does not hold.
  if (visits != nullptr && conversation_template_ != nullptr) conversation_ = visits->FindConversation(conversation_id);
  // A delay of 1000 starts the panel at 1000 ms and the line at 1500. On false the owner has
  // already been told of the end and may have started another conversation, whose panel must not
  // be overwritten here.
  if (!AdvanceConversation(delay + kFirstLineLeadMs, appear)) return;
  SetFacePanel(true, delay);
}

bool CGameEffectsLayer::AdvanceConversation(int delay, bool appear) {
  // A paused line blocks the call before anything changes, until ClearConversationPause lifts it.
  if (paused_) return true;
  if (reminder_ != nullptr) reminder_->Stop();
  HideTextPopup();
  if (line_popup_ != nullptr) {
    CHintTextAniEffect* shown = line_popup_;
    // FadeOut detaches the popup from this field, so the field has to be cleared by hand.
    line_popup_ = nullptr;
    FadeOut(shown);
  }
  if (!conversation_active_) return false;
  // With three lines, the calls that find line_index_ at 0, 1 and 2 show a line, and the one that
  // finds 3 ends the conversation. A null conversation_ ends on the first call.
  if (conversation_ == nullptr || line_index_ >= static_cast<int>(conversation_->lines.size())) {
    EndConversation();
    return false;
  }

  // Relies on the template being there: StartConversation sets conversation_ only when it was
  // found.
  CHintTextAniEffect* popup = MakeTextEffect(conversation_template_, &line_popup_);
  if (InLabOrMap()) {
    popup->base_y_ -= kLabLineRaise;
  } else {
    popup->base_x_ += kSceneLineShift;
  }
  // The index moves on at once, so it counts the line now being shown. ReminderWaits and
  // IsConversationFinished depend on that.
  const ConversationLine& line = conversation_->lines[line_index_++];
  popup->SetText(line.display);
  // An empty line still gets a popup, because line_popup_ is what marks a line as showing; its
  // voice, pause and reminder work as usual.
  if (line.display.IsEmpty()) {
    popup->base_x_ = kOffPicture;
    popup->base_y_ = kOffPicture;
  }
  // A delay of zero or less keeps the start delay copied from the template.
  if (delay > 0) popup->start_delay_ = delay;
  popup->Start();
  character_ = line.character_id;
  face_ = line.face_image_id;
  click_through_ = line.click_through;
  paused_ = line.pause;
  if (line.pause) ++pause_count_;
  if (!appear) popup->StartAt(kSkipAppearMs);
  // Taken when the line is requested, so its delay counts toward the reminder's wait: with a delay
  // of 1500 the reminder comes about 18500 ms after the line appears.
  last_line_time_ = GetTime();
  if (line.sound_id != -1) PlaySoundDelayed(line.sound_id, delay);
  // Comes last because the owner may start another conversation inside the call, after which the
  // fields set above belong to the new one.
  if (line.pause) TellOwnerPaused();
  return true;
}

void CGameEffectsLayer::EndConversation() {
  // Copied before ClearConversation empties it. The owner is told only after the reset, so a
  // conversation it starts in response is not wiped here.
  const CSMString finished = conversation_id_;
  ClearConversation();
  SetFacePanel(false, 0);
  TellOwnerComplete(finished);
}

void CGameEffectsLayer::TellOwnerComplete(const CSMString& conversation_id) {
  if (scene_owner_ != nullptr) scene_owner_->OnConversationComplete(conversation_id);
  if (map_owner_ != nullptr) map_owner_->OnConversationDone(conversation_id);
}

void CGameEffectsLayer::TellOwnerPaused() {
  // The owner may start another conversation: it hears copies.
  const CSMString id = conversation_id_;
  const int pause = pause_count_;
  if (scene_owner_ != nullptr) scene_owner_->OnConversationPaused(id, pause);
  if (map_owner_ != nullptr) map_owner_->OnConversationLine(id, pause);
}

bool CGameEffectsLayer::IsConversationFinished() const {
  return line_popup_ != nullptr && conversation_ != nullptr &&
         line_index_ >= static_cast<int>(conversation_->lines.size());
}

bool CGameEffectsLayer::GetConversationState(CSMString* conversation_id, int* pause_count) const {
  if (conversation_id != nullptr) *conversation_id = conversation_id_;
  if (pause_count != nullptr) *pause_count = pause_count_;
  return paused_;
}

uint32_t CGameEffectsLayer::TickRestMs() const {
  const int now = GetTime();
  uint32_t rest = kRestForever;
  if (face_delay_ > 0) {
    rest = RestUntil(now, face_clock_ + face_delay_);
  } else if (face_progress_ != (face_wanted_ ? 255 : 0)) {
    // In mid-swing the panel needs a tick at once, and no reminder could be due sooner.
    return 0;
  }
  int after = 0;
  // StepReminder waits for a time strictly greater than `after`, so a tick at `after` itself would
  // start nothing; hence the added 1.
  if (ReminderWaits(&after)) rest = std::min(rest, RestUntil(now, after + 1));
  return rest;
}

bool CGameEffectsLayer::ReminderWaits(int* after) const {
  // `after` is written only when the answer is true. A playing reminder does not count as waiting,
  // but once it stops the wait is already over, so it starts again until the line changes.
  if (reminder_ == nullptr || line_popup_ == nullptr || paused_ || reminder_->IsPlaying()) return false;
  // line_index_ is 1 while the first line shows, since it moved on when the line was taken.
  const bool short_wait = scene_owner_ != nullptr && line_index_ == 1 &&
                          std::strcmp(conversation_id_, kShortReminderConversation) == 0;
  *after = last_line_time_ + (short_wait ? kShortReminderDelayMs : kReminderDelayMs);
  return true;
}

void CGameEffectsLayer::StepReminder() {
  int after = 0;
  if (!ReminderWaits(&after) || GetTime() <= after) return;
  reminder_->SetKeyFramesFromConstant(InLabOrMap() ? rid::AS_CONVERSATION_REMINDER_LAB : rid::AS_CONVERSATION_REMINDER,
                                      true);
  reminder_->Start();
}

// ---- Face panel ---------------------------------------------------------------------

void CGameEffectsLayer::SetFacePanel(bool wanted, int delay) {
  face_wanted_ = wanted;
  face_delay_ = delay;
  // Resetting the clock keeps idle time since the last tick out of the next step. The progress is
  // left alone, so without a delay a panel caught halfway turns round where it stands.
  face_clock_ = GetTime();
}

bool CGameEffectsLayer::StepFacePanel() {
  const int now = GetTime();
  const int elapsed = now - face_clock_;
  if (face_delay_ > 0) {
    // Time beyond the end of the delay is dropped; the swing begins on the following tick, from 0.
    face_delay_ -= elapsed;
    face_progress_ = 0;
    face_clock_ = now;
    return false;
  }
  // At 16 ms a tick the step is 16 * 255 / 500 = 8, so a full swing takes 32 ticks, about 512 ms.
  // The minimum of 1 matters below 2 ms, where the division gives 0 and the panel would stand
  // still.
  const int step = std::max(elapsed * 255 / kFacePanelSwingMs, 1);
  const int before = face_progress_;
  face_progress_ = face_wanted_ ? std::min(face_progress_ + step, 255) : std::max(face_progress_ - step, 0);
  face_clock_ = now;
  return face_progress_ != before;
}

void CGameEffectsLayer::OnDraw() {
  if (face_progress_ > 0) DrawFacePanel();
}

void CGameEffectsLayer::DrawFacePanel() {
  Tween slide;
  slide.mode = 1;
  slide.from = 0.0f;
  slide.to = static_cast<float>(kPanelTravel);
  slide.duration = 255;
  // Runs against the progress: 255 gives no offset, 0 gives the full 200 pixels.
  slide.elapsed = 255 - face_progress_;
  const int offset = static_cast<int>(TweenValue(slide));
  const bool lab_or_map = InLabOrMap();
  const int x = lab_or_map ? -offset : kScenePanelX;
  // In a scene the face moves between 568 and 768, past the clip's lower edge at 660. In the lab
  // and on the map x moves instead and the face stays at 568 - 45 = 523.
  const int y_offset = lab_or_map ? -kLabLineRaise : offset;
  const RECT& clip = lab_or_map ? kLabPanelClip : kScenePanelClip;
  if (face_ != -1) {
    DrawImageById(rid::IMG_CONVERSATION_FRAME_SCREEN, x, kFaceTop + y_offset, nullptr, nullptr, 255, &clip);
    DrawImageById(face_, x, kFaceTop + y_offset, nullptr, nullptr, 255, &clip);
  }
  // Drawn last, so that the frame lies over the face.
  DrawImageById(lab_or_map ? rid::IMG_CONVERSATION_FRAME_MAP : rid::IMG_CONVERSATION_FRAME, x, kFrameTop + y_offset,
                nullptr, nullptr, 255, &clip);
}

// ---- Text popups ----------------------------------------------------------------------

CHintTextAniEffect* CGameEffectsLayer::MakeTextEffect(const CSMAnimationEffect* text_template,
                                                      CHintTextAniEffect** slot) {
  auto* effect = new CHintTextAniEffect(*text_template);
  AddFrameProcessor(effect);
  effect->remove_when_done_ = true;
  effect->notify_layer_ = true;
  effect->notify_screen_ = false;
  effect->SetSpeechFrame(true);
  // The slot must outlive the popup or be withdrawn with WatchWith(nullptr), as the destructor,
  // FadeOut and ClearConversation do.
  effect->WatchWith(slot);
  *slot = effect;
  return effect;
}

void CGameEffectsLayer::FadeOut(CHintTextAniEffect* popup) {
  popup->notify_layer_ = false;
  popup->WatchWith(nullptr);
  // A line started with a delay would otherwise wait that long again before fading.
  popup->start_delay_ = 0;
  popup->SetKeyFramesFromConstant(rid::AS_TEXTPOPUP_FADEOUT, true);
  // OnNotify may have paused the line at its last key frame, and the fade has to run.
  popup->Pause(false);
  popup->Start();
}

void CGameEffectsLayer::HideTextPopup() {
  if (text_popup_ == nullptr) return;
  CHintTextAniEffect* shown = text_popup_;
  text_popup_ = nullptr;
  FadeOut(shown);
}

void CGameEffectsLayer::ShowTextPopup(const char* text) {
  HideTextPopup();
  if (text_template_ == nullptr) return;
  CHintTextAniEffect* popup = MakeTextEffect(text_template_, &text_popup_);
  // OnNotify tells text popups from conversation lines by this id.
  popup->id_ = rid::FONT_ADVENTURE_HINT;
  if (CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
      manager != nullptr && manager->Renderer != nullptr) {
    if (CSMImageText* font = manager->Renderer->GetFont(rid::FONT_ADVENTURE_HINT)) popup->font_ = font;
  }
  popup->SetText(text);
  popup->Start();
}

// ---- Effects ----------------------------------------------------------------------------

void CGameEffectsLayer::PlaySound(int sound_id) {
  CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  if (manager != nullptr && manager->SoundController != nullptr) manager->SoundController->PlaySample(sound_id);
}

void CGameEffectsLayer::BurstAt(int image_id, int x, int y, const AnimationKeyFrame* frames, int count,
                                CSMParticleEngine* engine, int px, int py, int sound_id) {
  auto* effect = new CSMAnimationEffect;
  InsertFrameProcessor(effect, engine);
  effect->base_x_ = x;
  effect->base_y_ = y;
  effect->SetImageId(image_id);
  effect->remove_when_done_ = true;
  // Both callers pass constant tables from the top of the file, which the effect must not free.
  effect->SetKeyFrames(frames, count, true, false);
  effect->Start();
  PlaceEngine(engine, px, py);
  StartOrRestart(engine);
  PlaySound(sound_id);
}

void CGameEffectsLayer::ShowFoundEffect(int x, int y, int image_id) {
  // The size is needed to centre the particles: a 64 by 48 image at (100, 200) puts them at (132,
  // 224).
  const ImageInfo size = GetImageInfo(image_id);
  BurstAt(image_id, x, y, kFoundFrames, static_cast<int>(std::size(kFoundFrames)), object_found_,
          x + size.width / 2, y + size.height / 2, rid::IDR_OGG_FOUND_OBJECT);
}

void CGameEffectsLayer::ShowHintPulse(int image_id, int x, int y, int particle_x, int particle_y) {
  BurstAt(image_id, x, y, kHintPulseFrames, static_cast<int>(std::size(kHintPulseFrames)), object_hint_, particle_x,
          particle_y, rid::IDR_OGG_HINT_END);
}

void CGameEffectsLayer::FizzleAt(int x, int y) {
  PlaceEngine(fizzle_, x, y);
  StartOrRestart(fizzle_);
  PlaySound(rid::IDR_OGG_POTION_FIZZLE);
}

void CGameEffectsLayer::ShowSleeping(int x, int y, bool with_start_hint) {
  if (sleeping_ != nullptr) {
    // A fade-out of the last gauge ends here.
    sleeping_->duration_ = sleeping_duration_;
    sleeping_->fade_out_start_ = sleeping_->fade_out_time_ = 0;
    PlaceEngine(sleeping_, x, y);
    StartOrRestart(sleeping_);
  }
  if (with_start_hint) {
    PlaceEngine(start_hint_, x, y);
    StartOrRestart(start_hint_);
  }
}

void CGameEffectsLayer::EndSleeping() {
  // The test of fade_out_time_ lets this be called repeatedly: another SetFadeOut would start the
  // fade over from a later elapsed_. With elapsed_ at 4000 the fade runs to 4750.
  if (sleeping_ == nullptr || !sleeping_->running_ || sleeping_->fade_out_time_ > 0) return;
  sleeping_->SetFadeOut(sleeping_->elapsed_, kSleepingFadeOutMs);
}

void CGameEffectsLayer::GlintAt(int x, int y) {
  if (glint_ == nullptr) return;
  PlaceEngine(glint_, x, y);
  // Unlike in StartOrRestart, an engine that still emits is only moved, and its emission is not
  // started over.
  if (glint_->running_ && glint_->emitting_) return;
  glint_->SetRunning(true);
  glint_->alpha_ = 255;
}
