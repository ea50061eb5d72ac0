/*
 * Builds the screen of one lab visit and passes messages between the lab layer, the potion book
 * and the bar. The global visit index picks the layer and scene files, so it is brought into range
 * before it is used. The potion in progress, kept in the user's progress, decides which
 * ingredients are still to be revealed, which card is rendered and at which page the book opens.
 * Book messages come back through the screen, which hands them to the lab layer. The layers are
 * held as plain pointers that stay null until created, so most methods test them first.
 */
#include "lab/screen/lab_screen.h"

#include <cstdio>

#include "frontend/destinations.h"
#include "frontend/game_menu/game_menu_screen.h"
#include "frontend/screen_layers.h"
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "lab/book/book_layer.h"
#include "lab/cards/potion_card_layer.h"
#include "lab/layer/lab_layer.h"
#include "lab/reveal/reveal_layers.h"
#include "play/panels/inventory_panels.h"
#include "play/screen_messages.h"
#include "play/bar/adventure_ui_layer.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "runtime/draw/draw_state.h"
#include "runtime/screen/screen_manager.h"

namespace {

// The lab visit of the current place; a damaged one (outside 0..15) is the
// first visit, said on stderr.
void CheckLabVisitIndex() {
  if (CurrentVisitIndex >= 0 && CurrentVisitIndex < kLabVisitCount) return;
  // The message counts visits from one: a damaged index of 16 is reported as visit 17.
  std::fprintf(stderr, "zandric: the lab has no visit %d; opening its first visit\n", CurrentVisitIndex + 1);
  CurrentVisitIndex = 0;
  // The activity index belonged to the rejected visit, so it restarts too; with a valid visit it
  // is left alone.
  CurrentActivityIndex = 0;
}

}  // namespace

// Keeps the order of the recipe, which is then the order of the pending list. Visit index 0, the
// first visit, gives an empty list even when a potion is in progress.
std::vector<int32_t> PendingReveals(int32_t visit_index, int32_t potion) {
  std::vector<int32_t> pending;
  if (visit_index <= 0 || !story::IsPotion(potion)) return pending;
  std::vector<int32_t> recipe;
  GetRecipeIngredients(potion, recipe);
  for (int32_t ingredient : recipe) {
    if (IsSkippedIngredient(potion, ingredient)) continue;
    if (CurrentUser.Progress.IsIngredientOfAcquiredPotion(ingredient)) continue;
    pending.push_back(ingredient);
  }
  return pending;
}

CSMScreen* NewLabScreen(bool restore) {
  CurrentSceneIndex = kLabSceneIndex;
  CheckLabVisitIndex();
  return new CGameLabScreen(restore);
}

namespace {

CSMScreen* NewFirstLabVisit() {
  CurrentVisitIndex = 0;
  CurrentActivityIndex = 0;
  return NewLabScreen(false);
}

}  // namespace

void InstallLab() {
  // Only the function's address is stored here; a screen is made when the maker is called.
  SetDestinationMaker(Destination::kFirstLabVisit, &NewFirstLabVisit);
}

CGameLabScreen::CGameLabScreen(bool restore) : CGameZandricScreen(restore) {}

CGameLabLayer* CGameLabScreen::LabLayer() const {
  // The cast is unchecked and relies on the main layer being the one made by CreatePlayLayer; a
  // null main layer stays null, hence the callers' tests.
  return static_cast<CGameLabLayer*>(main_layer_);
}

CGameZandricLayer* CGameLabScreen::CreatePlayLayer() {
  // The index goes straight into LabFileCodes below, so it must be in range here.
  CheckLabVisitIndex();
  CSMString layer_file;
  CSMString scene_file;
  layer_file.Format("Data\\Lab\\%s_Layer.xml", LabFileCodes[CurrentVisitIndex]);
  scene_file.Format("Data\\Lab\\%s_Scene.xml", LabFileCodes[CurrentVisitIndex]);
  return new CGameLabLayer(layer_file, scene_file);
}

void CGameLabScreen::CreateSceneLayers() {
  ProgressRecord& progress = CurrentUser.Progress.Working;
  CheckLabVisitIndex();
  progress.LabVisitIndex = CurrentVisitIndex;
  // Copied before the base class builds its layers, so the reveals below follow the potion as it
  // stood on entry, whatever that step does to the progress.
  const int32_t potion = progress.InProgressPotion;
  CGameZandricScreen::CreateSceneLayers();

  // The lab draws its own hint caption at its hint object: the bar's gnome
  // is switched off.
  if (bar_ != nullptr) {
    bar_->hit_test_enabled_ = false;
    // Left equals right and top equals bottom, so the rectangle has no area, and it lies outside
    // the picture as well.
    bar_->hit_rect_ = RECT{-200, -200, -200, -200};
    bar_->gnome_shown_ = false;
  }
  // The lab is left through its own way out.
  if (map_button_layer_ != nullptr) map_button_layer_->SetVisible(false);
  if (large_panel_ != nullptr) large_panel_->SetVisible(false);

  ingredient_reveal_ = new CLabIngredientRevealLayer(LabLayer());
  AddScreenLayer(*this, ingredient_reveal_);
  potion_reveal_ = new CPotionRevealLayer(kNoPotion, kPotionNameOffset, potion_inventory_);
  AddScreenLayer(*this, potion_reveal_);

  if (CGameLabLayer* lab = LabLayer()) lab->pending_reveals_ = PendingReveals(CurrentVisitIndex, potion);
}

void CGameLabScreen::CreateBookLayers() {
  const int32_t potion = CurrentUser.Progress.Working.InProgressPotion;
  // The card layer comes first because the book takes it in its constructor. Without a valid
  // potion it starts with kNoPotion.
  card_layer_ = new CPotionCardLayer(story::IsPotion(potion) ? potion : kNoPotion, false, main_layer_);
  AddScreenLayer(*this, card_layer_);
  // It renders pictures only; it is never shown as a card.
  card_layer_->SetVisible(false);
  book_ = new CBookLayer(card_layer_);
  AddScreenLayer(*this, book_);
  book_->tag_ = 0;
  book_->SetVisible(false);
  book_->lab_book_ = true;
}

CPotionCardLayer* CGameLabScreen::GetPotionCardLayer() {
  if (card_layer_ == nullptr) return nullptr;
  const int32_t potion = CGameLabLayer::InProgressPotion();
  // Switches only when the potion has changed since the last call, so repeated calls for the same
  // potion leave the card as it is.
  if (card_layer_->potion_ != potion) card_layer_->SwitchTo(potion);
  return card_layer_;
}

void CGameLabScreen::RevealPotion(int32_t potion) {
  if (potion_reveal_ == nullptr || potion_inventory_ == nullptr || !story::IsPotion(potion)) return;
  const RECT slot = potion_inventory_->GetSlotRect(potion);
  // Half the width is added to the left edge: a slot from 100 to 160 gives x = 130.
  potion_reveal_->RevealPotion(potion, slot.left + (slot.right - slot.left) / 2,
                               slot.top + (slot.bottom - slot.top) / 2);
}

void CGameLabScreen::ShowBook(int tag, bool open) {
  if (book_ == nullptr) return;
  book_->tag_ = tag;
  CGameLabLayer* lab = LabLayer();
  if (open) {
    const int32_t potion = CGameLabLayer::InProgressPotion();
    // Page 0 serves when no potion is in progress, so potion pages are shifted by one: potion 0
    // opens at page 1.
    book_->page_ = story::IsPotion(potion) ? potion + 1 : 0;
    book_->Open();
    if (lab != nullptr) lab->PostBookOpened();
    return;
  }
  book_->Close();
  if (lab == nullptr) return;
  // Closing also takes the book object out of its active state and drops the rollover before the
  // state changes are committed together.
  lab->UpdateBookObject(kStateActive, false);
  lab->ClearRollover();
  lab->CommitStateChanges();
}

void CGameLabScreen::SetBookInteraction(bool allowed, bool lock) {
  if (book_ == nullptr) return;
  book_->clicks_allowed_ = allowed;
  // The book is unlocked only for allowed = true with lock = false; forbidding clicks locks it
  // whatever `lock` says.
  book_->locked_ = !allowed || lock;
  RedrawNeeded = 1;
}

bool CGameLabScreen::OnCommand(int command_id) {
  // False reports the command as not handled here.
  if (command_id != rid::BTN_MENU_PAUSE) return false;
  paused_ = true;
  manager_->PushScreen(new CGameMenuScreen(this), true, true);
  return true;
}

void CGameLabScreen::OnNotify(int source_id, int event, int value1, intptr_t value2, int param) {
  CGameLabLayer* lab = LabLayer();
  switch (source_id) {
    case msg::kLabScreenToLayer:
      if (lab != nullptr) lab->OnNotify(source_id, event, value1, value2, param);
      return;
    case msg::kBookClosing:
      if (lab != nullptr) lab->PostBookClosing();
      return;
    case msg::kBookClosed:
      if (lab != nullptr) lab->OnBookClosed(static_cast<int>(value2));
      // The bar's held item is released once the book has closed, not when closing begins.
      if (bar_ != nullptr) bar_->SetHeldItemFrozen(false);
      return;
    case msg::kGenericBookClosed:
      if (lab != nullptr) lab->PostGenericBookClosed();
      return;
    default:
      CGameBaseZandricScreen::OnNotify(source_id, event, value1, value2, param);
  }
}
