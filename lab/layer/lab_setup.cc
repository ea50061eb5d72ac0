// The lab layer's visit: building it, loading the lab's own objects under
// the visit's, setting up the shelf and the decor, the visit's
// presentation, the reveal of the new ingredients, taking ingredients from
// the shelf and putting them back, and the reset of a spoiled potion.
#include <algorithm>
#include <memory>

#include "gamedata/players/story_counts.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/tables/scene_codes.h"
#include "lab/layer/lab_layer.h"
#include "lab/reveal/reveal_layers.h"
#include "lab/screen/lab_screen.h"
#include "lab/visits/lab_visits.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_once.h"
#include "play/bar/adventure_ui_layer.h"
#include "runtime/core/app_globals.h"
#include "runtime/draw/draw_state.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "ui/animation/animation_effect.h"
#include "ui/content/layer_content.h"
#include "ui/particles/particle_engine.h"

namespace {

// Merges the lab's shared scene under the visit's own and then carries a potion attempt along a
// chain of callbacks. Setup derives object states from the potion in progress and from
// pending_reveals_. Starting the activity plays a presentation or goes straight to the reveal, and
// each shelved ingredient shortens the pending list until it is empty and kIngredientsRevealed
// goes out. Grabbing and returning change a shelf object and its cursor object as a pair. A reset
// runs setup and start again on a scene already played, so both must set states afresh and not
// rely on a new load.
constexpr const char* kLabSceneFile = "Data\\Lab\\LAB_Scene.xml";
// Drawn last and found first.
constexpr const char* kTopObjects[] = {"LAB_BOOKOPEN", "LAB_BOOKCLOSED", "LAB_MAP"};

// The cobwebs that are gone from a visit on.
struct Cobwebs {
  // Compared with CurrentVisitIndex, which counts from 0. The rows add up: a later visit also
  // applies the rows of the earlier ones.
  int from_visit;
  // Shorter rows leave null pointers at the end, which SetUpLabDecor skips. A row with more than
  // five names needs a larger array.
  const char* names[5];
};
constexpr Cobwebs kCobwebs[] = {
    {1, {"LAB_WEB05", "LAB_WEB10"}},
    {2, {"LAB_WEB04", "LAB_WEB08", "LAB_BOOK02"}},
    {3, {"LAB_WEB01"}},
    {5, {"LAB_WEB03", "LAB_WEB02", "LAB_WEB06", "LAB_WEB07", "LAB_WEB09"}},
};
// The tools that leave the shelf once their own visit is over.
constexpr const char* kVisitTools[] = {"LAB_MMGBEEHIVE",         "LAB_TEACUP", "LAB_CCWBELLOWS", "LAB_QMAGRUGACHHAMMER",
                                       "LAB_HTHSUGGESTIBLELACE", "LAB_HSPWIZARDHAT"};

constexpr int kMysteriousCardSoundDelayMs = 500;
constexpr int kBookOverPresentationMs = 2800;
// The state that leaves an object's state as it is at the end of its effect.
constexpr int kKeepState = 11;
constexpr int kResetHintDelayMs = 250;

int32_t IdOf(const char* name) {
  return CSMResourceManager::GetResourceId(name);
}

}  // namespace

CGameLabLayer::CGameLabLayer(const char* layer_file, const char* scene_file)
    : CGameZandricLayer(layer_file, scene_file, kLabSceneIndex) {}

CGameLabLayer::~CGameLabLayer() = default;

// Null when the layer sits on a screen of another kind or on none, so callers test the result
// before using it.
CGameLabScreen* CGameLabLayer::LabScreen() const {
  return dynamic_cast<CGameLabScreen*>(screen_);
}

CPotionCardLayer* CGameLabLayer::PotionCard() const {
  CGameLabScreen* screen = LabScreen();
  return screen != nullptr ? screen->GetPotionCardLayer() : nullptr;
}

// Either callback in the script may be null. SetUpAdventure and StartAdventure test for that
// before calling.
const LabVisitScript& CGameLabLayer::Script() const {
  return LabVisitScriptFor(CurrentVisitIndex);
}

// Folds every value that is not a potion into kNoPotion. Callers still check with story::IsPotion
// before they index RecipeIngredients with the result.
int32_t CGameLabLayer::InProgressPotion() {
  const int32_t potion = CurrentUser.Progress.Working.InProgressPotion;
  return story::IsPotion(potion) ? potion : kNoPotion;
}

bool CGameLabLayer::VisitCompleted() const {
  return IsVisitEnding();
}

void CGameLabLayer::RedrawScene() {
  RenderScene(false, nullptr);
  RedrawNeeded = 1;
}

// ---- The table lookups ------------------------------------------------------------------------

const char* CGameLabLayer::GetIngredientItemName(int32_t ingredient) {
  // Ingredients from 0 to kIngredientCount - 1 have a name. Anything else gives an empty string,
  // not null, so the result can be compared or looked up without a null test.
  return ingredient >= 0 && ingredient < kIngredientCount ? LabIngredientItems[ingredient] : "";
}

const char* CGameLabLayer::GetIngredientCursorName(int32_t ingredient) {
  return ingredient >= 0 && ingredient < kIngredientCount ? LabIngredientCursors[ingredient] : "";
}

const char* CGameLabLayer::GetIngredientCursorInfo(int32_t ingredient, bool& take_away) {
  // Written on every call, so the caller's flag never keeps an old value. An ingredient out of
  // range gives false along with the empty name.
  take_away = ingredient >= 0 && ingredient < kIngredientCount && LabIngredientTakeAway[ingredient] != 0;
  return GetIngredientCursorName(ingredient);
}

int32_t CGameLabLayer::FindLabIngredient(const char* object_name) {
  // The leading :: picks the free function. Without it the name would resolve to this member,
  // which would call itself without end.
  return ::FindLabIngredient(object_name);
}

// ---- Loading ------------------------------------------------------------------------------------

void CGameLabLayer::LoadScene() {
  // The play layer's loading reads the visit's scene; the story it would
  // commit for a scene is the lab's own here.
  const int32_t pending_beat = CurrentUser.PendingStoryBeat;
  CGameZandricLayer::LoadScene();
  // Put back before the commit and the save, so that both work with the beat from before the base
  // loading.
  CurrentUser.PendingStoryBeat = pending_beat;
  CurrentUser.Progress.Commit();
  CurrentUser.ResumePlace = story::kResumeLab;
  // A player id of -1 means there is no current player and so no record to write. The resume place
  // is set above so that the save includes it.
  if (UserList.GetCurrentPlayerId() != -1) CurrentUser.Save();

  // The lab itself lies under the visit's own objects.
  std::unique_ptr<CSMXMLBase> document(manager_->ResourceManager->LoadXML(kLabSceneFile, false));
  // The objects must be in scene_ before the loop below looks up its names there, and before the
  // document is released. If the file does not load as a scene, the visit keeps just its own
  // objects.
  if (auto* lab = dynamic_cast<CXMLZandricScene*>(document.get())) lab->MoveObjectsTo(*scene_);
  document.reset();

  // Each object found goes to the end of the list in turn, so with all three present the order
  // ends in LAB_BOOKOPEN, LAB_BOOKCLOSED, LAB_MAP. A name that is not in the scene is skipped.
  for (const char* name : kTopObjects) {
    if (CGameBaseObject* object = scene_->FindObject(IdOf(name))) {
      scene_->GetObjectList().Remove(object);
      scene_->GetObjectList().PushBack(object);
    }
  }
  // The hearth's glow and the cauldron's steam run only on the accelerated
  // path.
  if (!Renderer3D) {
    for (const char* engine : {"PE_LAB_HEARTHGLOW", "PE_KETTLESTEAM"}) {
      if (CSMParticleEngine* particles = FindParticleEngine(*this, IdOf(engine))) particles->SetRunning(false);
    }
  }
  // Both a missing content and a missing string end up as null here, which becomes an empty hint
  // text below.
  const char* hint = content_ != nullptr ? content_->GetStringConstant(rid::STRING_HINT_TEXT, true) : nullptr;
  hint_text_ = hint != nullptr ? hint : "";
}

// ---- Setting the visit up -------------------------------------------------------------------------

void CGameLabLayer::SetUpAdventure() {
  scene_->ShowAdventureObjectsUpToVisit();
  const int32_t potion = InProgressPotion();
  if (story::IsPotion(potion)) {
    // The whole recipe is made active first and the pending ingredients are taken out again after
    // it. With A and B in the recipe and B pending, A can be used at once while B stays out until
    // OnIngredientShelved activates it. In the other order B would show before its reveal. Unused
    // places in a recipe hold kNoIngredient.
    for (int32_t ingredient : RecipeIngredients[potion]) {
      if (ingredient != kNoIngredient) SetObjectState(GetIngredientItemName(ingredient), kStateActive);
    }
    for (int32_t ingredient : pending_reveals_)
      SetObjectState(GetIngredientItemName(ingredient), kStateNotInScene);
  }
  // Runs before the visit's script, so states the script sets override the decor's.
  SetUpLabDecor();
  if (CurrentVisitIndex == 0) {
    // The first visit does not run a set_up callback, even if its script has one.
    hint_objects_usable_ = false;
  } else if (Script().set_up != nullptr) {
    Script().set_up(*this);
  }
}

void CGameLabLayer::SetUpLabDecor() {
  // The way out shows from the start and works once the visit is complete
  // (also after a reset that comes later).
  SetObjectState("LAB_MAP", VisitCompleted() ? kStateActive : kStateVisible);
  UpdateBookObject(kStateActive, false);
  for (const Cobwebs& webs : kCobwebs) {
    // At index 3 the rows for 1, 2 and 3 apply and the row for 5 is passed over. At index 0 none
    // applies.
    if (CurrentVisitIndex < webs.from_visit) continue;
    for (const char* name : webs.names) {
      if (name != nullptr) SetObjectState(name, kStateNotInScene);
    }
  }
  for (const char* name : kVisitTools) {
    CAdventureObject* tool = scene_->FindAdventureObject(IdOf(name));
    // A tool with active_visit_ 4 is still there at index 4 and gone from index 5 on.
    if (tool != nullptr && tool->active_visit_ < CurrentVisitIndex) tool->state_ = kStateNotInScene;
  }
  if (CurrentVisitIndex >= 3) SetObjectState("LAB_ATOMIZER", kStateNotInScene);
  if (CurrentVisitIndex >= 5) SetObjectState("LAB_CORKCURSOR", kStateNotInScene);
}

void CGameLabLayer::StartAdventure() {
  if (Script().start != nullptr) Script().start(*this);
}

// ---- Starting the visit --------------------------------------------------------------------------

void CGameLabLayer::StartCurrentActivity() {
  CGameZandricLayer::StartCurrentActivity();
  if (!ProbeMode) {
    if (CGameLabScreen* screen = LabScreen()) screen->ShowIngredientPanel(0);
  }
  // Visits listed here hold the reveal back until OnPresentationEnded, the others start it now.
  // OnPresentationEnded has the same list of visits: one added here but not there would play its
  // presentation and leave no object behind in the scene.
  switch (CurrentVisitIndex) {
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
      StartPresentation("LAB_ANI_MYSTERIOUSCARDPRESENT", "LAB_ANI_MYSTERIOUSCARDPRESENTTEXT",
                        "LAB_ANI_BLANKCARDFADEIN");
      PlayObjectEffect(GetBookObjectName(), kBookOverPresentationMs, false, kKeepState);
      break;
    case 12:
      StartPresentation("LAB_ANI_LITTLEGNOMEFACTSPRESENT", "LAB_ANI_MYSTERIOUSBOOKPRESENTTEXT", nullptr);
      break;
    case 14:
      StartPresentation("LAB_ANI_TROUBLEWITHDRAGONSPRESENT", nullptr, nullptr);
      break;
    default:
      StartIngredientReveal();
      break;
  }
}

void CGameLabLayer::StartPresentation(const char* effect, const char* text_effect, const char* fade_effect) {
  // Null both for a name that is not found and for a processor that is not an animation effect.
  // The missing case is handled further down, after the side effects and the sound have been
  // started.
  auto* presentation = dynamic_cast<CSMAnimationEffect*>(FindFrameProcessor(IdOf(effect)));
  for (const char* other : {text_effect, fade_effect}) {
    if (other != nullptr) PlayAnimation(other, false);
  }
  PlaySoundDelayed(IdOf("IDR_OGG_MYSTERIOUS_CARD"), kMysteriousCardSoundDelayMs);
  if (presentation == nullptr) {
    // Without its presentation the visit goes on at once.
    OnMissingName("animation", effect);
    OnPresentationEnded();
    return;
  }
  // OnNotify recognises the presentation by this id, so the id and the layer notification must be
  // set before Start. Otherwise its end would go unnoticed and the reveal would not begin.
  presentation->id_ = kLabPresentationEffect;
  presentation->notify_layer_ = true;
  presentation->notify_screen_ = false;
  presentation->Start();
}

void CGameLabLayer::OnPresentationEnded() {
  // The reveal may finish within this call when nothing is pending, so the event can go out before
  // the object's state is set below.
  StartIngredientReveal();
  switch (CurrentVisitIndex) {
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
      SetObjectState("LAB_BLANKCARD", kStateVisible);
      break;
    case 12:
      SetObjectState("LAB_TREASUREGUIDE", kStateVisible);
      break;
    case 14:
      SetObjectState("LAB_TROUBLEWITHDRAGONS", kStateActive);
      break;
    default:
      break;
  }
  RedrawScene();
}

void CGameLabLayer::OnNotify(int source_id, int event, int value1, intptr_t value2, int param) {
  if (source_id == kLabPresentationEffect) {
    // Just the key frame with value 1 ends the presentation. Its other notifications stop here and
    // do not reach the play layer.
    if (event == kNotifyKeyFrame && value2 == 1) OnPresentationEnded();
    return;
  }
  CGameZandricLayer::OnNotify(source_id, event, value1, value2, param);
}

// ---- The reveal ------------------------------------------------------------------------------------

void CGameLabLayer::StartIngredientReveal() {
  CGameLabScreen* screen = LabScreen();
  if (!pending_reveals_.empty() && screen != nullptr && screen->ingredient_reveal_ != nullptr) {
    // A copy: the flights shelve ingredients (and so change the list) as
    // they are started when the layer cannot fly them.
    const std::vector<int32_t> pending = pending_reveals_;
    for (int32_t ingredient : pending) {
      const POINT centre = GetObjectCenter(GetIngredientItemName(ingredient));
      screen->ingredient_reveal_->RevealIngredient(ingredient, LabIngredientShelfScale[ingredient],
                                                   LabIngredientShelfRotation[ingredient], centre.x, centre.y);
    }
    // Checked again because the calls above may have shelved everything already.
    // OnIngredientShelved has then hidden the button and announced the end, and showing it now
    // would leave a button with nothing to finish.
    if (!pending_reveals_.empty() && effects_ != nullptr) {
      if (CSMLayer* button = effects_->FindChild(rid::BTN_QUICK_CONTINUE)) button->SetVisible(true);
    }
    return;
  }
  // With nothing to reveal, these two visits skip the book: it counts as seen before the event
  // goes out, and ShowBook is not called. Visit 0 sends no event from here.
  if (CurrentVisitIndex == 8 || CurrentVisitIndex == 14) {
    book_seen_ = true;
    DispatchEvent(CSMString(), lab_event::kIngredientsRevealed, CSMString());
  } else if (CurrentVisitIndex > 0) {
    // A later visit with nothing new to show still needs its book opened
    // and closed once before anything in the lab takes a click.
    PostIngredientsRevealed();
  }
}

void CGameLabLayer::OnIngredientShelved(int32_t ingredient) {
  auto pending = std::find(pending_reveals_.begin(), pending_reveals_.end(), ingredient);
  // An ingredient no longer pending is ignored, so a second report cannot announce the end twice.
  // With 4 and 9 pending, shelving 9 leaves 4, and shelving 4 empties the list and posts the end.
  if (pending == pending_reveals_.end()) return;
  // Taken off the list for good, so a later reset finds the ingredient active and does not hide it
  // again.
  pending_reveals_.erase(pending);
  SetObjectState(GetIngredientItemName(ingredient), kStateActive);
  if (pending_reveals_.empty()) PostIngredientsRevealed();
  RedrawScene();
}

void CGameLabLayer::PostIngredientsRevealed() {
  if (effects_ != nullptr) {
    if (CSMLayer* button = effects_->FindChild(rid::BTN_QUICK_CONTINUE)) button->SetVisible(false);
  }
  DispatchEvent(CSMString(), lab_event::kIngredientsRevealed, CSMString());
  if (CGameLabScreen* screen = LabScreen()) screen->ShowBook(1, true);
}

void CGameLabLayer::OnQuickContinue() {
  if (effects_ != nullptr) {
    if (CSMLayer* button = effects_->FindChild(rid::BTN_QUICK_CONTINUE)) button->SetVisible(false);
  }
  if (CGameLabScreen* screen = LabScreen(); screen != nullptr && screen->ingredient_reveal_ != nullptr)
    screen->ingredient_reveal_->FinishAll();
}

void CGameLabLayer::OnChar(uint32_t character, uint32_t repeat, uint32_t flags) {
  CGameZandricLayer::OnChar(character, repeat, flags);
  // Enter, Escape and Space stand in for the button, after the play layer has had the character.
  if (character != 13 && character != 27 && character != 32) return;
  if (effects_ == nullptr) return;
  CSMLayer* button = effects_->FindChild(rid::BTN_QUICK_CONTINUE);
  // Outside a reveal the button is hidden and the keys do nothing more here.
  if (button != nullptr && button->IsShownAndEnabled()) OnQuickContinue();
}

// ---- The shelf ---------------------------------------------------------------------------------------

void CGameLabLayer::EnableShelfIngredients() {
  const int32_t potion = InProgressPotion();
  if (!story::IsPotion(potion)) return;
  for (int32_t ingredient : RecipeIngredients[potion]) {
    if (ingredient == kNoIngredient) continue;
    const char* shelf = GetIngredientItemName(ingredient);
    // Raises just the inactive ones. A jar left visible or taken out of the scene by
    // GrabIngredient keeps that state.
    if (GetObjectState(shelf) == kStateInactive) SetObjectState(shelf, kStateActive);
  }
}

void CGameLabLayer::PutIngredientInPot(int32_t ingredient) {
  // Only the cursor object is used up. The shelf object stays as the grab left it.
  SetObjectState(GetIngredientCursorName(ingredient), kStateUsedUp);
  EnableShelfIngredients();
}

bool CGameLabLayer::GrabIngredient(const CSMString& object) {
  const int32_t potion = InProgressPotion();
  if (!story::IsPotion(potion)) return false;
  if (ProbeMode && hint_search_) return false;
  for (int32_t ingredient : RecipeIngredients[potion]) {
    if (ingredient == kNoIngredient) continue;
    const char* shelf = GetIngredientItemName(ingredient);
    // Just an active jar can be taken, so one whose ingredient was already grabbed and still
    // stands there as visible does not answer a second click.
    if (object != shelf || GetObjectState(shelf) != kStateActive) continue;
    bool take_away = false;
    const char* cursor = GetIngredientCursorInfo(ingredient, take_away);
    // Tested before any state changes, so a refused grab leaves the scene as it was.
    if (ProbeMode && !CanGrabIngredient(cursor)) continue;
    // The jar comes onto the pointer centred where the player clicked.
    int32_t width = 0;
    int32_t height = 0;
    GetImageSize(IdOf(cursor), width, height);
    // A picture 80 by 120 clicked at (400, 300) is placed with its corner at (360, 240).
    SetObjectState(cursor, kStateInventoryHeld, click_point_.x - width / 2, click_point_.y - height / 2);
    // A jar that is not taken away stays on the shelf to look at but cannot be clicked. One that
    // is taken away leaves the scene, unless shelf and cursor are the same object: that object is
    // now held, and removing it would undo the state just set.
    if (!take_away) {
      SetObjectState(shelf, kStateVisible);
    } else if (CSMString(shelf) != cursor) {
      SetObjectState(shelf, kStateNotInScene);
    }
    // Sent after the states are set, so the script's handler finds the ingredient already held.
    DispatchEvent(object, lab_event::kIngredientGrabbed, CSMString());
    return true;
  }
  return false;
}

bool CGameLabLayer::ReturnIngredientToShelf(const CSMString& cursor_object) {
  const int32_t potion = InProgressPotion();
  if (!story::IsPotion(potion)) return false;
  for (int32_t ingredient : RecipeIngredients[potion]) {
    if (ingredient == kNoIngredient) continue;
    const char* cursor = GetIngredientCursorName(ingredient);
    if (cursor_object != cursor) continue;
    const char* shelf = GetIngredientItemName(ingredient);
    // When one object serves as both shelf and cursor, it is not removed first but goes straight
    // from held to active.
    if (CSMString(shelf) != cursor) SetObjectState(cursor, kStateNotInScene);
    SetObjectState(shelf, kStateActive);
    EnableShelfIngredients();
    return true;
  }
  return false;
}

// ---- The reset -----------------------------------------------------------------------------------------

void CGameLabLayer::ResetPotion() {
  if (ProbeMode) return;
  ResetFrameProcessors();
  // The callbacks of the spoiled recipe never arrive: a callback posted
  // after the reset takes their ids again.
  for (LayerTimer& timer : timers_) {
    // Must come before pending_callbacks_ is cleared, since its ids tell the recipe's timers from
    // the others, which keep running. The timers are flagged and not erased, so the list keeps its
    // size during the loop.
    if (pending_callbacks_.count(timer.id) != 0) timer.removed = true;
  }
  script_variables_.clear();
  pending_callbacks_.clear();
  VariablesChanged = true;
  ClearRollover();

  StartEmitter("PE_POTIONRESET", 0, 0);
  // The effect needs the held item's position, so it starts before the bar lets the item go.
  if (bar_ != nullptr && bar_->HeldItem() != -1) {
    const POINT held = bar_->GetHeldItemPos();
    SetAnimationPosition("PE_POTIONRESET_HELDOBJECT", held.x, held.y);
    StartEmitter("PE_POTIONRESET_HELDOBJECT", 0, 0);
  }
  if (bar_ != nullptr) {
    bar_->ReleaseHeldItem();
    bar_->ClearAllSlots();
    // A jar that was riding on the pointer is gone: the pointer is free and
    // shows again, so that the next click reaches the lab.
    if (manager_ != nullptr && manager_->DraggedLayer == bar_) {
      manager_->EndDrag(false);
      bar_->ChangeCursorShape(kCursorArrow);
      manager_->SetCursorShape(kCursorArrow);
    }
  }
  // Comes before SetUpAdventure, which lays the recipe, decor and script states over the reset
  // ones. The other way round they would be lost.
  scene_->ResetAdventureObjectStates();
  busy_ = false;
  busy_object_name_ = CSMString();

  SetUpAdventure();
  StartAdventure();
  DispatchEvent(CSMString(), lab_event::kPotionReset, CSMString());
  if (Renderer3D) {
    StartEmitter("PE_LAB_HEARTHGLOW", 0, 0);
    StartEmitter("PE_KETTLESTEAM", 0, 0);
  }
  StatesChanged = true;
  CommitStateChanges();
  RedrawScene();
  // A player who has had the reset hint hears the explosion at once. For others the sound is not
  // played here, and the hint's timer is set for 250 ms.
  if ((CurrentUser.ShownHintBits & hint_bits::kPotionReset) != 0) {
    PlaySound(rid::IDR_OGG_POTION_EXPLODE);
  } else {
    AddTimer(lab_timer::kPotionResetHint, kResetHintDelayMs, 1, 0);
  }
}
