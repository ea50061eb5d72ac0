// CGameEffectsLayer: the topmost layer of a play screen and of the map
// screen. It runs the illustrated conversations of the game (a face panel
// slides up at the lower left and the lines appear one by one as speech
// frames with their voices, each staying until something advances the
// conversation), shows the single text popups of adventure texts, and the
// short effects of scene play: an object found, a hint pulse on an object,
// a potion fizzling, the gnome asleep, the hint glint.
//
// Two forms: the scene form ("Data\Adventures\Effects.xml", owned by the play
// layer, also in the lab) and the map form ("Data\Adventures\EffectsMap.xml",
// owned by the map layer). The layer reaches its owner only through the
// owner interface of its form (play/effects/effects_owner.h).
#pragma once

#include "gamedata/scene/scene_visits.h"
#include "play/effects/effects_owner.h"
#include "runtime/core/string.h"
#include "ui/layers/layer.h"

class CHintTextAniEffect;
class CSMAnimationEffect;
class CSMParticleEngine;

class CGameEffectsLayer : public CSMLayer {
 public:
  static constexpr const char* kSceneLayerFile = "Data\\Adventures\\Effects.xml";
  static constexpr const char* kMapLayerFile = "Data\\Adventures\\EffectsMap.xml";
  // The glint timer: every 9 s, outside the lab.
  static constexpr int kGlintTimer = 1405;
  static constexpr int kGlintIntervalMs = 9000;
  static constexpr int kGlintRepeats = 1000;
  // A line waits this long before the reminder shows ("TRB1_CONVO_1"'s first
  // line in a scene or the lab: the short wait).
  static constexpr int kReminderDelayMs = 20000;
  static constexpr int kShortReminderDelayMs = 5000;
  // A full swing of the face panel.
  static constexpr int kFacePanelSwingMs = 500;
  // The first line shows this long after the face panel starts to rise.
  static constexpr int kFirstLineLeadMs = 500;
  // How long the sleeping gnome's particles take to fade when the gauge is
  // full.
  static constexpr int kSleepingFadeOutMs = 750;

  explicit CGameEffectsLayer(CSceneEffectsOwner* owner);
  explicit CGameEffectsLayer(CMapEffectsOwner* owner);
  ~CGameEffectsLayer() override;

  // ---- Layer hooks ------------------------------------------------------------

  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  void OnDraw() override;
  // Joins the screen's command listeners and the update list.
  void OnStart() override;
  void OnCreate() override;
  // "BTN_QUICK_CONTINUE" only; every other command goes on to the screen's
  // other listeners.
  bool OnCommand(int command_id) override;
  bool OnTick() override;
  uint32_t TickRestMs() const override;
  bool OnTimer(int timer_id, int firing, int param) override;

  // ---- Owner ------------------------------------------------------------------

  // After the play screen attached the layer (scene form only): the owner's
  // content takes over this content's packed images, the glints are found
  // and, outside the lab, the glint timer starts.
  void BindToOwner();

  // ---- Conversations ----------------------------------------------------------

  // A negative delay waits the story file's "DefaultConversationDelay". Without
  // `appear` the first line's frame starts 1000 ms into its animation. A
  // conversation the story file does not hold ends at once and tells the
  // owner.
  void StartConversation(const char* conversation_id, int delay, bool appear);
  // The next line, `delay` ms from now; false when the conversation has just
  // ended. Nothing (true) while the current line pauses.
  bool AdvanceConversation(int delay, bool appear);
  // A line shows and every line has been taken.
  bool IsConversationFinished() const;
  // The id of the running conversation (empty without one) and its pauses
  // so far; answers whether the current line pauses.
  bool GetConversationState(CSMString* conversation_id, int* pause_count) const;
  // A line of a conversation shows (its popup is up).
  bool IsShowingLine() const { return line_popup_ != nullptr; }
  // The current line waits for the owner's resume (the play layer's
  // ResumeConversation clears it, then advances).
  bool IsConversationPaused() const { return paused_; }
  void ClearConversationPause() { paused_ = false; }
  // The current line lets clicks through to the game.
  bool LineLetsClicksThrough() const { return click_through_; }
  // The face panel, 0 (down) to 255 (fully up).
  int FacePanelProgress() const { return face_progress_; }
  void SetFacePanel(bool wanted, int delay);

  // ---- Text popups and effects -------------------------------------------------

  // The single text popup (adventure texts); a new one fades the old one out.
  void ShowTextPopup(const char* text);
  void HideTextPopup();
  void ShowFoundEffect(int x, int y, int image_id);
  void ShowHintPulse(int image_id, int x, int y, int particle_x, int particle_y);
  void FizzleAt(int x, int y);
  // The sleeping gnome while the hint gauge charges; `with_start_hint` adds
  // the burst of a hint just used.
  void ShowSleeping(int x, int y, bool with_start_hint);
  // The gauge is full: the sleeping particles fade out over 750 ms.
  void EndSleeping();
  void GlintAt(int x, int y);

  // ---- Fields -----------------------------------------------------------------

  CSceneEffectsOwner* scene_owner_ = nullptr;  // not owned; null in the map form
  CMapEffectsOwner* map_owner_ = nullptr;      // not owned; null in the scene form

  // Found in the layer file.
  CSMAnimationEffect* conversation_template_ = nullptr;  // "ANI_CONVERSATION_POPUP"
  CSMAnimationEffect* reminder_ = nullptr;               // "ANI_CONVERSATION_REMINDER"
  CSMParticleEngine* fizzle_ = nullptr;                  // "PE_POTION_FIZZLE"
  CSMParticleEngine* sleeping_ = nullptr;                // "PE_SLEEPING"
  CSMParticleEngine* start_hint_ = nullptr;              // "PE_START_HINT"
  CSMParticleEngine* object_found_ = nullptr;            // "PARTICLE_OBJECT_FOUND"
  CSMParticleEngine* object_hint_ = nullptr;             // "PE_OBJECT_HINT"
  CSMParticleEngine* bonus_found_ = nullptr;             // "PE_BONUS_FOUND"
  CSMAnimationEffect* text_template_ = nullptr;          // "ANI_HINT_POPUP" (the lab: "..._LAB")
  CSMParticleEngine* glint_ = nullptr;                   // "PE_HINT_GLINT", once bound
  CSMParticleEngine* potion_glint_ = nullptr;            // "PE_HINT_POTION_GLINT", once bound

  CHintTextAniEffect* text_popup_ = nullptr;  // the single text popup, null

  // The face panel.
  bool face_wanted_ = false;
  int face_progress_ = 0;  // 0..255
  int face_clock_ = 0;     // layer ms of the last step
  int face_delay_ = 0;     // ms before the panel may rise

  int last_line_time_ = 0;  // layer ms at which the current line showed

  // The conversation.
  const Conversation* conversation_ = nullptr;  // the story file's; null when none
  bool conversation_active_ = false;            // started and not yet ended
  CSMString conversation_id_;
  int line_index_ = 0;  // lines taken so far
  CHintTextAniEffect* line_popup_ = nullptr;
  int pause_count_ = 0;
  bool click_through_ = false;
  int character_ = -1;  // resource ids of the current line's speaker and face
  int face_ = -1;
  bool paused_ = false;

 private:
  // In the lab and on the map the panel slides in from the left, higher up.
  bool InLabOrMap() const;
  void FindEffects();
  // The text template's copy, with its speech frame, notifying the layer and
  // removed when done; null without the template.
  CHintTextAniEffect* MakeTextEffect(const CSMAnimationEffect* text_template, CHintTextAniEffect** slot);
  // Stops a popup notifying and fades it out ("AS_TEXTPOPUP_FADEOUT").
  void FadeOut(CHintTextAniEffect* popup);
  void ClearConversation();
  void EndConversation();
  void TellOwnerComplete(const CSMString& conversation_id);
  void TellOwnerPaused();
  void StepReminder();
  // Whether a reminder waits to play, and the layer ms after which it plays.
  bool ReminderWaits(int* after) const;
  bool StepFacePanel();
  void DrawFacePanel();
  // An animation effect of the image at (x, y) with the key frames, drawn
  // just below `engine`, whose particles then burst at (px, py).
  void BurstAt(int image_id, int x, int y, const AnimationKeyFrame* frames, int count, CSMParticleEngine* engine,
               int px, int py, int sound_id);
  void PlaySound(int sound_id);

  int sleeping_duration_ = 0;  // "PE_SLEEPING"'s own duration, which the fade-out changes
};
