// CGameZandricLayer: the layer that plays one visit of one scene. It owns
// the scene's objects (read from the scene file) and the picture they are
// rendered into, the rollover glow, the hint gauge and the idle-hint
// timers, the script state (variables and pending callbacks) and the click
// handling of the three activities (adventure, hidden-object search,
// ingredient collection). The play screen builds it as its first layer;
// the inventory bar, the panels and the effects layer lie above it. The
// lab's layer derives from it.
//
// The code is split by concern: scene_layer.cc (building, loading,
// preparing, drawing, saving the state, the scene list's hooks),
// layer_events.cc (tick, timers, notifications, mouse moves and hover,
// the script interface), activities.cc (starting and ending activities),
// clicks.cc (clicks, finds, the rapid-click penalty), hints.cc (hint gauge
// and button, rollover and cursors), leave_scene.cc (the end of the
// visit, and the fast transition to a prepared scene) and game_commands.cc
// (the commands scripts send).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/scene/scene_play_hooks.h"
#include "gamedata/scene/zandric_scene.h"
#include "platform/rect.h"
#include "play/layer/base_zandric_layer.h"
#include "play/layer/rapid_clicks.h"
#include "play/layer/script_records.h"
#include "play/scripts/script_table.h"
#include "play/effects/effects_owner.h"
#include "play/hints/hint_once.h"
#include "runtime/core/string.h"

class CActivityBase;
class CGameAdventureUILayer;
class CGameEffectsLayer;
class CGameZandricScreen;
class CInventoryLargeLayer;
class CInventorySmallLayer;
class CPotionInventoryLayer;
class CSMAnimationEffect;
class CSMArchive;
class CSMImage;
class CSMLayerContent;
class CSMParticleEngine;
class CSMScreen;
class BlinkHighlight;
struct HitMask;
struct InventorySlot;

// The fixed timer ids of the play layer. Callbacks that scripts post take
// ids of their own range above them, so that no callback ever fires one of
// these rows.
namespace play_timer {
inline constexpr int kRolloverHint = 16;
inline constexpr int kInventoryHint = 32;
inline constexpr int kReminderHint = 64;
inline constexpr int kPenaltyEnd = 1403;
inline constexpr int kFirstCallback = 0x10000;
}  // namespace play_timer

class CGameZandricLayer : public CGameBaseZandricLayer, public CScenePlayHooks, public CSceneEffectsOwner {
 public:
  // Idle times (layer ms) after which the idle timers show their hints.
  static constexpr int kRolloverIdleMs = 20000;
  static constexpr int kInventoryIdleMs = 61000;
  static constexpr int kReminderIdleMs = 21000;
  static constexpr int kGaugeMs = 20000;
  static constexpr int kPenaltyMs = 5000;

  // Keeps the paths and the scene index; the scene loads when the layer is
  // attached.
  CGameZandricLayer(const char* layer_file, const char* scene_file, int32_t scene_index);
  ~CGameZandricLayer() override;

  // ---- CSMLayer --------------------------------------------------------------

  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;
  void OnDraw() override;
  void OnStart() override;
  bool OnLButtonDown(uint32_t keys, int x, int y) override;
  void OnMouseMove(uint32_t keys, int x, int y) override;
  void OnHover(bool entering, uint32_t keys) override;
  bool OnTick() override;
  uint32_t TickRestMs() const override;
  bool OnTimer(int timer_id, int firing, int param) override;
  void OnEnabledChanged() override;
  // The whole scene picture takes clicks.
  bool HitTest(int x, int y) override;

  // ---- Its own virtual operations ---------------------------------------------

  void LoadScene() override;
  // The current activity set up (its objects placed) and the scene rendered;
  // `restored` when the objects came from an interrupted-scene save.
  virtual void PrepareScene(bool restored);
  virtual void StartCurrentActivity();
  virtual bool CanSave() { return true; }
  virtual void OnLeaveScene() {}
  // Zooms, activity and objects of the interrupted-scene save, both ways.
  virtual void SerializeState(CSMArchive& archive);
  // Where hints start: the hint gnome, in picture coordinates.
  virtual POINT GetHintOrigin() { return POINT{37, 607}; }
  void OnQuickContinue() override {}
  // Probe: whether the click would make any scripting operation act.
  bool TestObjectClick(int32_t object_id, int32_t held_item, int32_t x, int32_t y) override;
  // The scene script's handlers, chosen by the scene and the visit (the
  // defaults where it has none).
  virtual bool OnObjectClick(const CSMString& object, const CSMString& held_item, int x, int y);
  virtual bool OnPotionUsed(const CSMString& potion, const CSMString& target, int x, int y);
  virtual bool ShowAdventureHint();
  virtual void OnBookCardShown() {}
  virtual void OnPotionCardClosed(int32_t potion, bool push);
  virtual bool UsesRapidClickPenalty() { return true; }
  virtual int GetRolloverCursor() { return kCursorMagnifier; }
  virtual bool SuppressRollover() { return false; }
  virtual bool AllowsInputDuringConversation() { return false; }
  // The scene script's set-up and start of an adventure.
  virtual void SetUpAdventure();
  virtual void StartAdventure();
  virtual void OnScriptEvent(const ScriptEvent& event);
  // What the bar and the clicks tell the script.
  void OnInSceneInventoryReturn(int32_t item);
  void OnBusyObjectClicked(int32_t held_item);
  virtual void OnGameCommand(const GameCommand& command);

  // ---- Scene, drawing ---------------------------------------------------------

  // The picture of every visible object of the zoom in front, with its
  // frames and the glow of `glowing`; `refresh_rects` gives the objects
  // their images' sizes.
  void RenderScene(bool refresh_rects, const CGameBaseObject* glowing);
  bool IsVisitEnding() const override;
  CXMLZandricScene* scene() const { return scene_.get(); }
  int32_t scene_index() const { return scene_index_; }

  // ---- Activities -------------------------------------------------------------

  void StartNextActivity();
  void SetUpAdventureActivity();
  void SetUpHiddenObjectActivity(const CActivityBase& activity);
  void StartAdventureActivity(const CActivityBase& activity);
  void StartHiddenObjectActivity();
  void StartIngredientActivity(const CActivityBase& activity);
  // The end of the visit: where the player goes next.
  void LeaveScene();
  // A script's fast transition: the next scene's screen is built ahead
  // (its files load while this scene goes on), then handed over with this
  // visit done and a cross-fade. Completing without a prepared screen does
  // nothing; a second prepare frees the first.
  void PrepareSceneTransition(int32_t scene_index, int32_t visit_index);
  void CompleteSceneTransition();
  // After every pass of script work: stale texts go, the rollover is
  // looked at again.
  void CommitStateChanges();
  // The event (name, "CALLBACK") after the delay in layer time; in a probe
  // at once. Each pending callback has an id of its own above the fixed
  // timers: one above the largest pending, the first of the range when none
  // is.
  void PostCallback(const CSMString& name, int delay);

  // ---- Clicks and finds -------------------------------------------------------

  void ClickObject(CGameBaseObject* object, int x, int y);
  void OnAdventureClick(CGameBaseObject* object, int x, int y);
  void OnHiddenObjectFound(CGameBaseObject* object);
  void OnIngredientPieceFound(CGameBaseObject* object);
  void CollectIngredientPiece(CGameBaseObject* object);
  void CheckRapidClicks(int x, int y);
  bool IsConversationBlockingInput();
  void ShowNoActionText(CGameBaseObject* object, CGameBaseObject* held_object);
  // The text in a popup over the adventure object of that name; (-2000,
  // -2000) places it by the object, any other point centres it there.
  void ShowObjectText(const CSMString& object_name, const CSMString& text, bool below, int x, int y);

  // ---- Potions (potion_use.cc) ---------------------------------------------------

  // A potion from the shelf, used on the adventure object its picture
  // touches with the picture's corner at (x, y), or with no target when
  // there is no picture (a potion drunk). When nothing takes it, it fizzles
  // at the drop point. True when the scene script took it.
  bool UsePotionAt(const HitMask* picture, int32_t potion, int x, int y, int drop_x, int drop_y);
  // Probe: whether drinking the potion would make any scripting operation act.
  bool TestPotionWithoutTarget(int32_t potion);
  // The shelf opens or closes: the scene script hears of it.
  virtual void OnPotionInventoryOpening();
  virtual void OnPotionInventoryClosing();

  // ---- Hints, rollover, cursors ------------------------------------------------

  void OnHintButton();
  void StartHintGauge(bool fresh);
  void SetHintReady();
  // The effects layer's glint moves on to the next adventure object.
  bool NextGlintTarget() override;
  bool SetRollover(CGameBaseObject* object, bool no_cursor);
  void ClearRollover();
  void RefreshRollover(bool clear);
  bool SetHandCursor(CGameBaseObject* hint_object);
  void SetLayerCursor(int cursor);
  void ShowObjectGlow(int32_t object_id);

  // ---- CSceneEffectsOwner (the effects layer's calls) ------------------------------

  // The highlights go, the goal shows when it waited for the conversation,
  // and the script hears of it.
  void OnConversationComplete(const CSMString& conversation_id) override;
  void OnConversationPaused(const CSMString& conversation_id, int pause_number) override;
  int GetSceneIndex() const override { return scene_index_; }
  CSMLayerContent* GetOwnerContent() override { return content_; }

  // ---- CScenePlayHooks ----------------------------------------------------------

  int32_t GetCurrentZoom() const override { return ActiveZoom; }
  SceneHaloSettings GetHaloSettings() const override { return halo_; }
  void BlitImageByIdAt(CSMImage* target, int32_t id, int32_t x, int32_t y) override;
  bool GetImageSize(int32_t id, int32_t& width, int32_t& height) override;
  CSMImage* ResolveImage(int32_t id, RECT& rect, bool& packed) override;
  bool HitTestImagePixel(int32_t id, int32_t x, int32_t y, int32_t threshold, int32_t radius) override;
  CSMImage* CreateHaloImageById(int32_t id, uint32_t colour, int32_t size, int32_t weight,
                                int32_t inner_glow) override;
  void ShowEffectImageById(CSMAnimationEffect* effect, int32_t image_id, int32_t x, int32_t y) override;
  void ShowEffectImage(CSMAnimationEffect* effect, CSMImage* image, int32_t x, int32_t y) override;
  void FadeOutEffect(CSMAnimationEffect* effect) override;
  bool TestPotionOnObject(int32_t object_id, int32_t potion, int32_t x, int32_t y) override;

  // ---- Scripting operations (the scene scripts' words) ---------------------------
  //
  // Names are resource names; an operation on a name the layer does not hold
  // does nothing. While the layer probes, the operations that mark only set
  // ProbeResult, those that read answer as always, and the rest do nothing,
  // except that play with notify and callback send their event at once.

  // State 11 when there is no adventure object of that name.
  int GetObjectState(const CSMString& object);
  // The point matters for the states 5 and 7, and only when neither
  // coordinate is 0xFFFF. Marks.
  void SetObjectState(const CSMString& object, int state, int x = kKeepPosition, int y = kKeepPosition);
  void SetObjectStateById(int32_t id, int state, const POINT* point);
  // The object's picture fades in; then the end state, and with `notify` the
  // event (object, "ANI_COMPLETE"). Marks.
  void AnimateObject(const CSMString& object, int end_state, int duration, bool notify);
  // The state at once, and the old picture fades out. Marks.
  void SetStateAndAnimateObject(const CSMString& object, int state, int duration, bool notify);
  void PlayObjectEffect(const CSMString& object, int duration, bool with_state, int state);
  void BlinkObject(const CSMString& object, int state_after, int count);
  void StopBlink();
  void PutObjectInBar(const CSMString& object);
  void PlayFoundEffect(const CSMString& object);
  void SetActiveZoom(int zoom);
  CSMString GetObjectDisplayName(const CSMString& object);
  POINT GetObjectPosition(const CSMString& object);
  POINT GetObjectCenter(const CSMString& object);

  void PlayAnimation(const CSMString& animation, bool notify = false, bool copy = false);
  void PlayAnimationSequence(const CSMString& animation, const CSMString& sequence, bool notify = false,
                             bool copy = false);
  // Marks.
  void PlayZoomAnimation(const CSMString& animation, bool notify, bool large, bool fade_in);
  void StopAnimation(const CSMString& animation);
  void RestartAnimation(const CSMString& animation, bool notify);
  void SetAnimationPosition(const CSMString& animation, int x, int y);
  void ShowScenePatch(int left, int top, int right, int bottom, int duration);
  void FlashScreen();
  void StartEmitter(const CSMString& emitter, int fade_in = 0, int warm_up = 0);
  void StopEmitter(const CSMString& emitter, int fade_out = 0);
  void SetEmitterEnabled(const CSMString& emitter, bool on);
  void PlaySoundByName(const CSMString& sound, int delay = 0);
  int GetScriptVar(const CSMString& variable);
  int ReadScriptVar(const CSMString& variable) { return GetScriptVar(variable); }
  void SetScriptVar(const CSMString& variable, int value);
  int WriteScriptVar(const CSMString& variable, int value) { return SetScriptVar(variable, value), 0; }

  void ShowAdventureText(const CSMString& text_id);
  void StartConversation(const CSMString& conversation_id, int delay = -1, bool animate_first_line = true);
  void ResumeConversation();
  void NextConversationLine();
  void ShowActivityGoal(bool show);

  void SetBarItemImage(const CSMString& item, const CSMString& image, bool also_held);
  void SetBarItemFlag(const CSMString& item, bool flag);
  void SetBarItemEmitter(const CSMString& item, const CSMString& emitter, bool start);
  void StartHeldItemEmitter();
  void LockHeldItem();
  void SuspendHeldItem();
  void ResumeHeldItemAt(int x, int y);
  // A script that keeps the released item on the pointer (outside probes).
  void KeepHeldItem(bool keep) { keep_held_item_ = keep; }
  void SetBusyObject(bool busy, const CSMString& object);
  void SetIngredientPanel(const CSMString& ingredient, const CSMString& caption, int count);

  void FizzlePotionAt(int x, int y, const CSMString& potion);
  // An operation found nothing of that name in the data (what: "object",
  // "animation", "particle engine", "adventure text"); scenes let it pass.
  virtual void OnMissingName(const char* /*what*/, const CSMString& /*name*/) {}
  // True when the potion and target used are the expected ones; otherwise
  // the fizzle and the text that says what was wrong.
  bool CheckPotionTarget(const CSMString& expected_potion, const CSMString& expected_target,
                         const CSMString& potion, const CSMString& target, int x, int y);

  // ---- The held item over the scene (the bar's calls) ---------------------------

  // The drop code of the held item released with its picture's top-left at
  // (x, y) of the screen.
  int UseHeldItemAt(int x, int y, InventorySlot& slot);
  // The held picture moved: the object it touches is the rollover.
  void TrackHeldItem(int x, int y, const HitMask* picture);

  // The position that keeps an object where it is.
  static constexpr int kKeepPosition = 0xFFFF;
  // How deep a probe follows callbacks and notified animations.
  static constexpr int kProbeDepthCap = 32;

  // ---- Fields, in the order the layer keeps them --------------------------------

  int32_t scene_index_;
  CSMString scene_file_path_;
  std::unique_ptr<CXMLZandricScene> scene_;
  std::unique_ptr<CSMImage> scene_picture_;
  std::unique_ptr<CSMImage> rollover_picture_;
  int rollover_x_ = 0;
  int rollover_y_ = 0;
  // The close-up panel in front (-1: none), and the one when the adventure
  // was set up, which a restored adventure returns to.
  int32_t ActiveZoom = -1;
  int32_t activity_zoom_ = -1;
  CGameEffectsLayer* effects_ = nullptr;
  bool hand_cursor_ = false;
  CSMString ingredient_display_name_;
  std::vector<int32_t> required_ids_;
  // The objects of a hidden-object search in the order of the find list;
  // an entry may be empty.
  std::array<CGameBaseObject*, kFindListSize> FoundSet{};
  CGameAdventureUILayer* bar_ = nullptr;
  CPotionInventoryLayer* potion_inventory_ = nullptr;
  std::map<std::string, int32_t> script_variables_;
  std::map<int, CSMString> pending_callbacks_;
  CGameBaseObject* rollover_object_ = nullptr;
  // The held item's name when the last "ROLLOVER" event was sent.
  CSMString rollover_held_item_;
  CSMParticleEngine* rollover_emitter_ = nullptr;
  CSMParticleEngine* conversation_emitter_ = nullptr;
  bool ActivityRunning = false;
  bool restored_ = false;
  bool mouse_inside_ = true;
  bool StatesChanged = false;
  bool VariablesChanged = false;
  // Layer times of the last click or use (A), rollover change (B) and use
  // of the bar (C).
  int idle_a_ = 0;
  int idle_b_ = 0;
  int idle_c_ = 0;
  bool missed_click_ = false;
  CGameBaseObject* last_drop_target_ = nullptr;
  bool keep_held_item_ = false;
  int glint_counter_ = 0;
  bool hint_objects_usable_ = true;
  bool gauge_charging_ = false;
  int gauge_full_time_ = 0;
  POINT last_mouse_{-200, -200};
  SceneHaloSettings halo_;
  CSMAnimationEffect* selection_effect_ = nullptr;
  CSMAnimationEffect* text_popup_template_ = nullptr;
  CSMParticleEngine* penalty_emitter_ = nullptr;
  bool ProbeMode = false;
  bool ProbeResult = false;
  bool text_popup_shown_ = false;
  CGameZandricScreen* prepared_screen_ = nullptr;  // owned until handed over
  int32_t prepared_scene_ = 0;
  int32_t prepared_visit_ = 0;
  RapidClickRing click_ring_;
  bool penalty_cursor_active_ = false;
  int cursor_to_restore_ = kCursorArrow;
  int32_t delayed_in_progress_potion_ = 14;
  std::unique_ptr<BlinkHighlight> blink_;
  CSMScreen* pending_potion_card_ = nullptr;
  bool busy_ = false;
  CSMString busy_object_name_;
  bool show_goal_after_conversation_ = false;
  // The scene script's handlers for this visit, chosen when the layer is
  // made (a fast transition moves the player on while it still lives).
  SceneScript script_;
  // How many event handlers a probe is inside.
  int probe_depth_ = 0;
  // Inside the script's set-up or start, where "NEXT_ACTIVITY" waits for
  // the next tick.
  int in_activity_start_ = 0;
  bool next_activity_deferred_ = false;
  POINT last_held_point_{-1, -1};

  // The screen's panels, set by the screen with the bar and the effects.
  CInventoryLargeLayer* large_panel_ = nullptr;
  CInventorySmallLayer* small_panel_ = nullptr;

 protected:
  CGameZandricScreen* PlayScreen() const;
  // The resource name of an id, empty for none.
  static CSMString NameOf(int32_t id);
  // The event to the scene script, then the commit.
  void DispatchEvent(const CSMString& name, const char* kind, const CSMString& extra);
  // The held item's tidy-up after a script handler: a held slot emptied by
  // the script lets go of the pointer.
  void TidyHeldItem();
  void PlaySound(int id);
  // While a line shows the idle clocks start afresh.
  void KeepIdleClocksWhileTalking();

 private:
  // The glow of the rollover object, and the frames over it.
  void RebuildRolloverPicture();
  void DrawZoomFrames(CSMImage* target, int origin_x, int origin_y);
  // Rectangle of the glow picture of an object.
  RECT RolloverRect(const CGameBaseObject& object);
  void ResetIdleClocks();
  void StartPenalty(int x, int y);
  // The current activity's kind, -1 when the visit has none.
  int CurrentActivityKind() const;
  void ArmHintTimers(const CActivityBase& activity);
};

// The scene's flag and its map location's flag of the current player's
// working progress: the player has entered it.
void MarkSceneEntered(int32_t scene);
