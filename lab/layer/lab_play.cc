// The lab layer in play: where a click goes (the way out, the book, the
// shelf, the visit's script, the text of a click that does nothing), the
// potions that never work in the lab, the script events and the lab's
// commands, making the potion, the lab's timers, the recipe book on the
// table, and the end of the visit.
#include <cstdio>

#include "frontend/book/generic_book_screen.h"
#include "frontend/map/map_screen.h"
#include "frontend/map/story_beats.h"
#include "gamedata/players/story_counts.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_visits.h"
#include "lab/book/book_layer.h"
#include "lab/cards/potion_card_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/screen/lab_screen.h"
#include "lab/visits/lab_visits.h"
#include "play/effects/effects_layer.h"
#include "play/hints/blink_highlight.h"
#include "play/hints/hint_once.h"
#include "play/layer/rewards.h"
#include "play/screen_messages.h"
#include "play/screens/scene_music.h"
#include "play/bar/adventure_ui_layer.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "ui/particles/particle_engine.h"

namespace {

constexpr const char* kMap = "LAB_MAP";
// Two scene objects share the part of the one book: GetBookObjectName picks the one that stands
// for it, and UpdateBookObject takes both out before showing the pick.
constexpr const char* kBookOpen = "LAB_BOOKOPEN";
constexpr const char* kBookClosed = "LAB_BOOKCLOSED";
constexpr const char* kPotionUsedConversation = "LAB_CONVO_POTION_USED";
// The player has been told that potions do not work in the lab.
constexpr uint32_t kPotionUsedHintBit = 0x20000000;
// The potion whose making leaves the map's places open.
constexpr int32_t kPotionKeepingPlaces = 8;
// The dragons book sets this potion in progress when none is.
constexpr int32_t kDragonsPotion = 13;

// The timers all start when the potion is made: the potion inventory opens at 4000 ms, closes at
// 6000 ms together with the event for the script, and just_acquired_ ends at 7000 ms
// (kJustAcquiredMs).
constexpr int kInventoryOpensMs = 4000;
constexpr int kPotionAcquiredMs = 6000;
constexpr int kShelfFadeMs = 500;
constexpr int kBarLeftWithShelf = 120;
constexpr int kSleepingFadeMs = 150;

bool Is(const CSMString& name, const char* text) {
  return name == text;
}

}  // namespace

// ---- Clicks --------------------------------------------------------------------------------------

bool CGameLabLayer::OnObjectClick(const CSMString& object, const CSMString& held_item, int x, int y) {
  // Stored before dispatching, because a jar grabbed during the dispatch is lifted at this point.
  click_point_ = POINT{x, y};
  const bool handled = DispatchObjectClick(object, held_item);
  if (!ProbeMode) idle_a_ = GetTime();
  return handled;
}

bool CGameLabLayer::DispatchObjectClick(const CSMString& object, const CSMString& held_item) {
  // While an object blinks, clicks on anything else are refused.
  const bool blink_elsewhere = blink_ != nullptr && blink_->IsRunning() &&
                               CSMResourceManager::GetResourceId(object.view()) != blink_->image_id_;
  // Checked before everything else, so even the way out is shut: on the visit with index 2 a click
  // on the map does nothing until OnBookClosed has set book_seen_. The visit with index 0 does not
  // wait for the book.
  if (left_ || !pending_reveals_.empty() || (CurrentVisitIndex > 0 && !book_seen_) || blink_elsewhere) {
    // Nothing in the lab takes a click yet (or any more).
  } else if (Is(object, kMap) && held_item.IsEmpty()) {
    StopBlink();
    ClearRollover();
    if (!ProbeMode) {
      // Set before the screen changes, so that OnScriptEvent drops events that arrive during the
      // change.
      left_ = true;
      LeaveLabToMap();
    }
  } else if (Is(object, GetBookObjectName()) && held_item.IsEmpty()) {
    OpenBook(true);
  } else if (!held_item.IsEmpty() || !GrabIngredient(object)) {
    // Reached with an item in hand, or with an empty hand when GrabIngredient took nothing. A
    // successful grab ends the click without asking the script.
    const LabVisitScript& script = Script();
    const bool handled =
        script.on_object_click != nullptr && script.on_object_click(*this, object, held_item, ProbeMode);
    // The table, the pot and empty space stay silent when the script has no use for the click;
    // other objects get the text.
    if (!handled && !object.IsEmpty() && !Is(object, "LAB_TABLE") && !Is(object, "LAB_POT"))
      ShowAdventureText("CLEAR_POTION");
  }
  TidyHeldItem();
  return true;
}

bool CGameLabLayer::TestObjectClick(int32_t object_id, int32_t held_item, int32_t x, int32_t y) {
  const CSMString name = NameOf(object_id);
  // These answer false whatever is held, so a search that uses this test passes over them;
  // ShowAdventureHint turns to the map by itself when nothing else is left.
  if (Is(name, kMap) || Is(name, kBookOpen) || Is(name, kBookClosed)) return false;
  return CGameZandricLayer::TestObjectClick(object_id, held_item, x, y);
}

bool CGameLabLayer::CanGrabIngredient(const CSMString& cursor_object) {
  const LabVisitScript& script = Script();
  return script.can_grab == nullptr || script.can_grab(*this, cursor_object);
}

bool CGameLabLayer::OnPotionUsed(const CSMString& potion, const CSMString&, int x, int y) {
  // Potions never work in the lab; a probe finds nothing to use them on.
  if (ProbeMode || left_) return false;
  uint32_t& shown = CurrentUser.ShownHintBits;
  // The visit with index 1 plays the conversation at each use. Other visits react once: the first
  // use sets the bit, a later one finds it and returns false. Index 1 sets the bit too, so visits
  // after it stay quiet.
  if (CurrentVisitIndex == 1) {
    StartConversation(kPotionUsedConversation, -1, true);
    shown |= kPotionUsedHintBit;
  } else {
    if ((shown & kPotionUsedHintBit) != 0) return false;
    shown |= kPotionUsedHintBit;
    // A conversation already running is not replaced, yet the bit is set and the potion still
    // fizzles.
    if (effects_ == nullptr || !effects_->conversation_active_) StartConversation(kPotionUsedConversation, -1, true);
  }
  FizzlePotionAt(x, y, potion);
  return true;
}

// ---- Events and commands ----------------------------------------------------------------------

void CGameLabLayer::OnScriptEvent(const ScriptEvent& event) {
  // A callback or event that arrives after the player left belongs to no
  // visit any more.
  if (left_) return;
  // An item that went back to the shelf ends the event here; the visit's script hears only of
  // returns that ReturnIngredientToShelf did not take.
  if (Is(event.kind, lab_event::kInSceneInventoryReturn) && ReturnIngredientToShelf(event.name)) return;
  const LabVisitScript& script = Script();
  if (script.on_script_event != nullptr) script.on_script_event(*this, event);
  TidyHeldItem();
}

void CGameLabLayer::OnGameCommand(const GameCommand& command) {
  const bool acquire = Is(command.name, "ACQUIRE_POTION");
  const bool interaction = Is(command.name, "BOOK_ENABLE_INTERACTION");
  const bool flash = Is(command.name, "FLASH_POTION_ICON");
  if (ProbeMode) {
    // Only the lab's own commands count as acting in a probe.
    if (acquire || interaction || flash) ProbeResult = true;
    return;
  }
  if (acquire) {
    AcquirePotion();
    return;
  }
  if (interaction) {
    if (CGameLabScreen* screen = LabScreen()) screen->SetBookInteraction(Is(command.argument, "true"), command.value1 != 0);
    return;
  }
  // Unlike the two commands above, the flash goes on to the play layer as well, as does every
  // command the lab does not know.
  if (flash && potion_inventory_ != nullptr) potion_inventory_->FlashTab();
  CGameZandricLayer::OnGameCommand(command);
}

void CGameLabLayer::AcquirePotion() {
  const int32_t potion = InProgressPotion();
  if (!story::IsPotion(potion)) {
    // A second "ACQUIRE_POTION" (or one without a potion being brewed) has
    // nothing to make.
    std::fprintf(stderr, "zandric: lab visit %d makes a potion while none is in progress\n",
                 CurrentVisitIndex + 1);
    return;
  }
  // Lets the book stay open on the finished potion although none is in progress: GetBookObjectName
  // and OnDrawOver both look at this flag.
  just_acquired_ = true;
  acquired_potion_ = potion;
  CGameLabScreen* screen = LabScreen();
  if (screen != nullptr && screen->card_layer_ != nullptr) {
    screen->card_layer_->SwitchTo(potion);
    // Kept because OnDrawOver draws this name once the potion is no longer in progress.
    acquired_potion_name_ = screen->card_layer_->GetPotionName();
  }
  ProgressRecord& progress = CurrentUser.Progress.Working;
  progress.PotionAcquired[potion] = true;
  progress.LastAcquiredPotion = potion;
  // Clearing this makes a second "ACQUIRE_POTION" stop at the check above.
  progress.InProgressPotion = kNoPotion;

  if (potion_inventory_ != nullptr) {
    // The potion inventory stays hidden until potion 0 has been acquired. The flag was set just
    // above, so making potion 0 itself already brings the inventory up.
    if (!progress.PotionAcquired[0]) {
      potion_inventory_->SetVisible(false);
    } else if (!potion_inventory_->IsShownAndEnabled()) {
      potion_inventory_->FadeAlpha(0, 255, kShelfFadeMs);
      if (bar_ != nullptr) bar_->SetBarLeft(kBarLeftWithShelf);
    }
  }
  if (screen != nullptr) screen->RevealPotion(potion);
  AddTimer(lab_timer::kInventoryOpens, kInventoryOpensMs, 1, 0);
  AddTimer(lab_timer::kPotionAcquired, kPotionAcquiredMs, 1, 0);
  AddTimer(lab_timer::kJustAcquiredEnds, kJustAcquiredMs, 1, 0);
  if (potion != kPotionKeepingPlaces) CurrentUser.Progress.ClearOpenLocations();
}

bool CGameLabLayer::OnTimer(int timer_id, int firing, int param) {
  switch (timer_id) {
    case lab_timer::kInventoryOpens:
      if (potion_inventory_ != nullptr) potion_inventory_->SetOpen(true, true);
      return true;
    case lab_timer::kPotionAcquired:
      if (potion_inventory_ != nullptr) potion_inventory_->SetOpen(false, false);
      PostPotionAcquired();
      return true;
    case lab_timer::kJustAcquiredEnds:
      // Cleared before the update, which asks GetBookObjectName: with no potion in progress the
      // answer is now the closed book.
      just_acquired_ = false;
      UpdateBookObject(kStateActive, true);
      return true;
    case lab_timer::kPotionResetHint:
      ShowHintOnce(hint_bits::kPotionReset, "Data\\HintPotionReset.xml", nullptr, false, msg::kHintDialogClosed);
      PlaySound(rid::IDR_OGG_POTION_EXPLODE);
      return true;
    default:
      return CGameZandricLayer::OnTimer(timer_id, firing, param);
  }
}

void CGameLabLayer::OnPotionCardClosed(int32_t potion, bool push) {
  UpdateBookObject(kStateActive, true);
  CGameZandricLayer::OnPotionCardClosed(potion, push);
}

// ---- The book ---------------------------------------------------------------------------------

const char* CGameLabLayer::GetBookObjectName() const {
  // Closed wins when the book is hidden or has no potion to show. Otherwise the first visit (index
  // 0) keeps the closed book until book_seen_ is set, while later visits have the open one from
  // the start.
  if (book_hidden_ || (!story::IsPotion(InProgressPotion()) && !just_acquired_)) return kBookClosed;
  return book_seen_ || CurrentVisitIndex > 0 ? kBookOpen : kBookClosed;
}

void CGameLabLayer::UpdateBookObject(int state, bool commit) {
  if (ProbeMode) return;
  // Both go out first, so that the two never stand in the scene together, whichever was there
  // before.
  SetObjectState(kBookClosed, kStateNotInScene);
  SetObjectState(kBookOpen, kStateNotInScene);
  SetObjectState(GetBookObjectName(), state);
  if (commit) CommitStateChanges();
}

void CGameLabLayer::OpenBook(bool open) {
  if (ProbeMode) return;
  StopBlink();
  ClearRollover();
  if (effects_ != nullptr && effects_->sleeping_ != nullptr && effects_->sleeping_->running_) {
    CSMParticleEngine* sleeping = effects_->sleeping_;
    sleeping->emitting_ = false;
    sleeping->SetFadeOut(sleeping->elapsed_, kSleepingFadeMs);
  }
  last_mouse_ = POINT{-200, -200};
  if (CGameLabScreen* screen = LabScreen()) screen->ShowBook(0, open);
}

void CGameLabLayer::ShowGnomeFactsBook() {
  if (ProbeMode || manager_ == nullptr) return;
  manager_->PushScreen(new CGenericBookScreen("Data\\LGF_Book.xml"), false, false);
}

void CGameLabLayer::ShowDragonsBook() {
  if (ProbeMode || manager_ == nullptr) return;
  // A potion already being brewed is kept; 13 is set only where none is in progress.
  if (!story::IsPotion(InProgressPotion())) CurrentUser.Progress.Working.InProgressPotion = kDragonsPotion;
  manager_->PushScreen(new CGenericBookScreen("Data\\TWD_Book.xml"), false, false);
}

// Answers false only when there is no object or nothing is held. Only the object that stands for
// the book now counts as the book; a drop anywhere else resets the potion.
bool CGameLabLayer::OnWrongItemDrop(const CSMString& object, const CSMString& held_item) {
  if (object.IsEmpty() || held_item.IsEmpty()) return false;
  if (Is(object, GetBookObjectName())) {
    if (!ProbeMode && bar_ != nullptr) bar_->SetHeldItemFrozen(true);
    OpenBook(true);
  } else {
    ResetPotion();
  }
  return true;
}

void CGameLabLayer::PostBookOpened() {
  DispatchEvent(CSMString(), lab_event::kBookOpened, CSMString());
  ClearRollover();
}

void CGameLabLayer::PostBookClosing() {
  DispatchEvent(CSMString(), lab_event::kBookClosing, CSMString());
  UpdateBookObject(kStateActive, true);
  ClearRollover();
}

void CGameLabLayer::OnBookClosed(int tag) {
  UpdateBookObject(kStateActive, false);
  ClearRollover();
  CommitStateChanges();
  // Opens the lab to clicks and rollover texts on visits after the first. Set before the event
  // goes out, so the script answers in a lab that already takes clicks.
  book_seen_ = true;
  CSMString extra;
  extra.Format("%d", tag);
  DispatchEvent(CSMString(), lab_event::kBookClosed, extra);
}

void CGameLabLayer::PostGenericBookClosed() {
  DispatchEvent(CSMString(), lab_event::kGenericBookClosed, CSMString());
}

void CGameLabLayer::PostPotionAcquired() {
  DispatchEvent(CSMString(), lab_event::kPotionAcquired, CSMString());
}

// ---- Names the data lacks ----------------------------------------------------------------------

void CGameLabLayer::OnMissingName(const char* what, const CSMString& name) {
  if (name.IsEmpty() || !reported_items_.insert(name.str()).second) return;
  std::fprintf(stderr, "zandric: the lab's data has no %s %s\n", what, name.c_str());
}

// ---- The end of the visit ---------------------------------------------------------------------

void CGameLabLayer::CompleteVisit() {
  if (ProbeMode) return;
  CGameLabScreen* screen = LabScreen();
  // Once: a second call finds the visit complete already.
  if (screen == nullptr || screen->no_save_) return;
  // The way out becomes active, while the table and the pot stay in the picture without being
  // active.
  SetObjectState(kMap, kStateActive);
  SetObjectState("LAB_TABLE", kStateVisible);
  SetObjectState("LAB_POT", kStateVisible);
  // The rewards land in the working record, so they must come before the Commit below.
  if (const CActivityBase* activity = CurrentUser.GetCurrentActivity())
    ApplyActivityRewards(*activity, CurrentUser.Progress.Working);
  // Also the mark that makes a second call return early, so the rewards are given once.
  screen->no_save_ = true;
  PlayTravellingMusic();
  // Beat and resume place are set before the save, so that the player's file already holds them.
  CurrentUser.PendingStoryBeat = ChooseStoryBeat();
  CurrentUser.ResumePlace = story::kResumeMap;
  CurrentUser.Progress.Commit();
  // The player's file holds the finished visit at once.
  if (UserList.GetCurrentPlayerId() != -1) CurrentUser.Save();
}

void LeaveLabToMap() {
  if (ScreenManager == nullptr) return;
  auto* map = new CMapScreen(kNoIngredient, kNoIngredient, false);
  map->arrival_sound_ = true;
  ScreenManager->ChangeScreen(map);
}
