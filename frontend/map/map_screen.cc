/*
 * Builds the map and drives it from opening to leaving. CreateLayers settles the story beat,
 * stores the resume state and only then attaches the layers, with the arrival conversation last
 * because it needs the effects layer. OnShown then either lets the map go on or, while ingredients
 * are still in flight, leaves it waiting; the overlay screen reports their landings through
 * OnNotify. The map layer does the visible work, while this screen passes it state and handles the
 * menu, confirm answers and pausing.
 */
#include "frontend/map/map_screen.h"

#include "frontend/game_menu/game_menu_screen.h"
#include "frontend/map/map_layer.h"
#include "frontend/map/story_beats.h"
#include "frontend/screen_layers.h"
#include "frontend/transition_map/transition_map.h"
#include "gamedata/app/base_app.h"
#include "gamedata/app/front_end_screens.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/cards/potion_card_layer.h"
#include "play/effects/effects_layer.h"
#include "play/screen_messages.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"

CMapScreen::CMapScreen(int32_t first_ingredient, int32_t second_ingredient, bool opened_from_menu)
    : pending_ingredients_{first_ingredient, second_ingredient}, opened_from_menu_(opened_from_menu) {
  kind_ = kMapScreenKind;
}

CMapScreen::~CMapScreen() = default;

void CMapScreen::CreateLayers() {
  CProgressData& progress = CurrentUser.Progress;
  map_layer_ = new CMapLayer(&progress, opened_from_menu_);
  // Opened from the menu, the map takes the beat stored with the player; otherwise it judges the
  // scene or lab visit just finished.
  const int32_t beat = opened_from_menu_ ? CurrentUser.PendingStoryBeat : ChooseStoryBeat();
  map_layer_->story_beat_ = beat;
  // The map is where the game resumes from now on.
  CurrentUser.ResumePlace = story::kResumeMap;
  // The beat stays pending until the map layer marks it seen, so a player who leaves earlier meets
  // it again through Play. The commit matters because Play rolls progress back to the last one.
  CurrentUser.PendingStoryBeat = beat;
  progress.Commit();
  if (UserList.GetCurrentPlayerId() != -1) CurrentUser.Save();

  AddScreenLayer(*this, map_layer_);
  if (pending_ingredients_[0] != kNoIngredient) {
    map_layer_->arrivals_pending_ = true;
    map_layer_->pending_ingredients_[0] = pending_ingredients_[0];
    map_layer_->pending_ingredients_[1] = pending_ingredients_[1];
  }
  // The map layer is handed this card, so a potion must be in progress; without one potion_card_
  // stays null.
  if (story::IsPotion(progress.Working.InProgressPotion)) {
    potion_card_ = AddScreenLayer(*this, new CPotionCardLayer(progress.Working.InProgressPotion, true, nullptr));
    // Read for its layout only: never drawn as a card.
    potion_card_->SetVisible(false);
    map_layer_->AttachPotionCard(potion_card_);
  }
  menu_button_layer_ = AddScreenLayer(*this, new CSMLayer("Data\\MenuButton.xml"));
  effects_layer_ = AddScreenLayer(*this, new CGameEffectsLayer(map_layer_));
  // This link must be set before the arrival conversation: without an effects layer the map layer
  // treats a conversation as finished at once.
  map_layer_->effects_layer_ = effects_layer_;
  map_layer_->PlayArrivalConversation();
  if (arrival_sound_ && manager_->SoundController != nullptr)
    manager_->SoundController->PlaySample(rid::IDR_OGG_BOOK_OPEN);
}

void CMapScreen::OnShown() {
  // An overlay here is the transition still carrying ingredients; it gets both landing points,
  // each packed into one value.
  if (manager_->OverlayScreen() != nullptr) {
    const POINT first = map_layer_->GetIngredientScrollPosition(pending_ingredients_[0]);
    const POINT second = map_layer_->GetIngredientScrollPosition(pending_ingredients_[1]);
    NotifyOverlayScreen(*manager_, msg::kTransitionScrollPositions, PackPoint(first), PackPoint(second));
  }
  map_layer_->shown_ = true;
  // While arrivals are pending, neither the card fade nor the move to the lab starts here.
  if (map_layer_->card_fade_ && !map_layer_->arrivals_pending_) map_layer_->StartCardFade();
  if (!map_layer_->arrivals_pending_) map_layer_->GoToLab();
}

void CMapScreen::OnNotify(int source_id, int, int value1, intptr_t value2, int) {
  if (source_id == msg::kTransitionIngredientArrived) {
    map_layer_->ShowIngredientOnScroll(static_cast<int32_t>(value2));
    return;
  }
  // Only a Yes goes further; value2 tells which question was answered.
  if (source_id != msg::kConfirmAnswer || value1 != rid::BTN_YES) return;
  if (value2 == msg::kTagBackToMainMenu) {
    NotifyOverlayScreen(*manager_, msg::kTransitionAbort);
    FadeOutMusic();
    if (CSMScreen* menu = MakeMainMenu()) manager_->ChangeScreen(menu);
  } else if (value2 == msg::kTagQuit) {
    NotifyOverlayScreen(*manager_, msg::kTransitionAbort);
    QuitGame();
  }
}

bool CMapScreen::OnCommand(int command_id) {
  if (command_id != rid::BTN_MENU_PAUSE) return false;
  manager_->PushScreen(new CGameMenuScreen(this), true, true);
  return true;
}

void CMapScreen::OnAppActivate(bool active) {
  // Pausing needs the map on top and no pause already up, so repeated focus losses push a single
  // pause screen.
  if (active || paused_ || manager_->TopScreen() != this) return;
  paused_ = true;
  manager_->PushScreen(new CGamePauseScreen, true, true);
}

CSMScreen* NewMapScreen() {
  return new CMapScreen(kNoIngredient, kNoIngredient, false);
}

void CMapScreen::OnActiveChanged() {
  // Becoming active again means the pause screen has gone, which rearms pausing for the next focus
  // loss.
  if (paused_ && active_) paused_ = false;
}
