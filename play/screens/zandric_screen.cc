/*
 * Builds a play screen, runs it and hands over to the menu or the map. CreateLayers has the
 * derived class build its layers, settles whether the visit resumes or starts afresh, and only
 * then prepares the scene; OnShown later starts the activity and opens the input that was locked
 * while building. The place being played lives in the globals CurrentSceneIndex, CurrentVisitIndex
 * and CurrentActivityIndex, which are checked against the story before the play layer is chosen.
 * The play layer and the panels, bar, shelf and effects around it hold pointers to one another, so
 * the order of creation matters. The paused_ flag is shared by the menu button, the loss of focus
 * and the return to the screen.
 */
#include "play/screens/zandric_screen.h"

#include <cstdio>

#include "frontend/game_menu/game_menu_screen.h"
#include "frontend/map/map_screen.h"
#include "frontend/menu/menu_screen.h"
#include "frontend/overlay/flash_layer.h"
#include "gamedata/app/base_app.h"
#include "gamedata/players/player_files.h"
#include "gamedata/players/user_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/scene_codes.h"
#include "lab/potion_inventory/potion_inventory_layer.h"
#include "platform/files.h"
#include "platform/service.h"
#include "play/layer/zandric_layer.h"
#include "play/panels/inventory_panels.h"
#include "play/screen_messages.h"
#include "play/screens/scene_music.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/effects/effects_layer.h"
#include "runtime/core/app_globals.h"
#include "runtime/screen/screen_manager.h"
#include "ui/content/layer_content.h"

namespace {

// The small panel lies this far below its place while it is out.
constexpr int kPanelDrop = 400;
// The potion shelf fades in and out; the bar makes room for it.
constexpr int kShelfFadeMs = 500;
constexpr int kBarLeftWithShelf = 120;
constexpr int kBarLeft = 80;

// Hands the layer to the manager and also lists it in the screen, so the order of the calls
// becomes the order of layers_.
void Attach(CSMScreen* screen, CSMLayer* layer) {
  layer->AttachTo(screen->manager_, 0, 0, screen, nullptr);
  screen->layers_.push_back(layer);
}

}  // namespace

// ---- The visit of the current player ------------------------------------------------------

CSceneVisit* CurrentSceneVisit() {
  if (ScreenManager == nullptr) return nullptr;
  const CXMLSceneVisits* visits = LoadSceneVisits(*ScreenManager->ResourceManager);
  return visits != nullptr ? visits->GetVisit(CurrentSceneIndex, CurrentVisitIndex) : nullptr;
}

void CheckCurrentVisit() {
  if (ScreenManager == nullptr) return;
  const CXMLSceneVisits* visits = LoadSceneVisits(*ScreenManager->ResourceManager);
  // Nothing is changed when no story could be loaded or when the visit exists.
  if (visits == nullptr || visits->GetVisit(CurrentSceneIndex, CurrentVisitIndex) != nullptr) return;
  // A scene without even a first visit offers nothing to fall back to, so the position stays and
  // CurrentSceneVisit goes on answering null.
  if (visits->GetVisit(CurrentSceneIndex, 0) == nullptr) return;
  // The visit is printed counting from 1 and the scene as its 0-based index: visit index 4 of
  // scene 2 reads "visit 5 of scene 2".
  std::fprintf(stderr, "zandric: the story has no visit %d of scene %d; playing its first visit\n",
               CurrentVisitIndex + 1, CurrentSceneIndex);
  // Both are reset together, because the activity index counted within the visit that was not
  // found.
  CurrentVisitIndex = 0;
  CurrentActivityIndex = 0;
}

// ---- CGameBaseZandricScreen ---------------------------------------------------------------

void CGameBaseZandricScreen::CreateLayers() {
  // This must come first: it sets main_layer_, which PrepareScene needs and from which
  // GetSceneIndex takes the scene whose save is deleted below.
  CreateSceneLayers();
  // An interrupted visit resumes from its save when the save is whole and
  // this visit's; otherwise the visit starts afresh.
  if (restore_ && !IsSaveValid()) restore_ = false;
  if (main_layer_ != nullptr) main_layer_->PrepareScene(restore_);
  // Resumed or not, the save of the scene is used at most once. A screen
  // built ahead for a fast transition leaves that to the transition.
  if (!for_transition_)
    platform::Use<platform::Files>().Delete(GetSaveFilePath(CurrentUser.PlayerId, GetSceneIndex()).view());
}

void CGameBaseZandricScreen::OnStart() {
  // The music follows the scene index stored in the visit; the screen's own index serves only when
  // the story has no such visit.
  const CSceneVisit* visit = CurrentSceneVisit();
  PlaySceneMusic(
      ChooseSceneMusic(visit != nullptr ? visit->scene_index_ : GetSceneIndex(), CurrentVisitIndex));
}

void CGameBaseZandricScreen::OnNotify(int source_id, int, int value1, intptr_t value2, int) {
  // Only the low 16 bits of value1 are compared with the button id. The tag in value2 then tells
  // which question was answered, and a tag that is neither of the two below does nothing.
  if (source_id != msg::kConfirmAnswer || (value1 & 0xFFFF) != rid::BTN_YES) return;
  if (value2 == msg::kTagBackToMainMenu) {
    if (MusicOn) FadeOutMusic();
    manager_->ChangeScreen(NewMenuScreen());
  } else if (value2 == msg::kTagQuit) {
    QuitGame();
  }
}

void CGameBaseZandricScreen::OnAppActivate(bool active) {
  // The in-game menu sets paused_ too, so losing the focus under it, or twice in a row, does not
  // stack a pause screen on top.
  if (active || paused_ || !active_) return;
  paused_ = true;
  manager_->PushScreen(new CGamePauseScreen(), true, false);
}

void CGameBaseZandricScreen::OnActiveChanged() {
  // This hook runs without saying which way the change went. The test of active_ keeps the flag
  // while another screen covers this one and clears it on the return.
  if (paused_ && active_) paused_ = false;
}

void CGameBaseZandricScreen::Serialize(CSMArchive& archive) {
  if (main_layer_ != nullptr) main_layer_->SerializeState(archive);
}

// ---- CGameZandricScreen ---------------------------------------------------------------------

int32_t CGameZandricScreen::GetSceneIndex() const {
  // Once the play layer exists its index wins, since it can differ from the global:
  // CreatePlayLayer plays an index that is neither a scene nor the lab as scene 0.
  return main_layer_ != nullptr ? main_layer_->scene_index() : CurrentSceneIndex;
}

CGameZandricLayer* CGameZandricScreen::CreatePlayLayer() {
  // This may move CurrentVisitIndex back to 0, so it has to run before the visit is read.
  CheckCurrentVisit();
  const CSceneVisit* visit = CurrentSceneVisit();
  int32_t scene = visit != nullptr ? visit->scene_index_ : CurrentSceneIndex;
  // The index selects a row of SceneCodes below, so a value outside the scenes and the lab is
  // replaced before it gets there.
  if (!story::IsScene(scene) && scene != kLabSceneIndex) scene = 0;
  CSMString layer_file;
  CSMString scene_file;
  layer_file.Format("Data\\Adventures\\%s_Layer.xml", SceneCodes[scene]);
  scene_file.Format("Data\\Adventures\\%s_Scene.xml", SceneCodes[scene]);
  return new CGameZandricLayer(layer_file, scene_file, scene);
}

void CGameZandricScreen::CreateSceneLayers() {
  // The play layer is created first because the shelf, the bar and the effects layer take it in
  // their constructors; it receives pointers back to them as they come into being.
  CGameZandricLayer* main = CreatePlayLayer();
  main_layer_ = main;
  menu_button_layer_ = new CSMLayer("Data\\MenuButton.xml");
  map_button_layer_ = new CSMLayer("Data\\MapButton.xml");
  large_panel_ = new CInventoryLargeLayer();
  small_panel_ = new CInventorySmallLayer();
  small_panel_->slide_in_ = false;
  potion_inventory_ = new CPotionInventoryLayer(main);
  main->potion_inventory_ = potion_inventory_;
  bar_ = new CGameAdventureUILayer(main);
  main->bar_ = bar_;
  // The play layer draws the bar's pictures too.
  if (bar_->content_ != nullptr && main->content_ != nullptr)
    CSMLayerContent::AddPackedImagesFrom(*bar_->content_, *main->content_);
  effects_ = new CGameEffectsLayer(main);
  flash_ = new CFlashLayer();
  main->large_panel_ = large_panel_;
  main->small_panel_ = small_panel_;

  // The order of this list is the order in layers_. The casts give the elements one common type,
  // which a braced list in a range-for needs.
  for (CSMLayer* layer :
       {static_cast<CSMLayer*>(main), static_cast<CSMLayer*>(flash_), static_cast<CSMLayer*>(large_panel_),
        static_cast<CSMLayer*>(bar_), static_cast<CSMLayer*>(small_panel_), map_button_layer_,
        menu_button_layer_, static_cast<CSMLayer*>(potion_inventory_)}) {
    Attach(this, layer);
  }
  // The shelf starts hidden and without input. OnShown gives it input, while its visibility is
  // left to ShowPotionInventory.
  potion_inventory_->SetVisible(false);
  potion_inventory_->SetInputEnabled(false);
  menu_button_layer_->SetEnabled(false);
  map_button_layer_->SetEnabled(false);
  // Layers that an override attaches here land after the shelf and before the effects layer, which
  // is why the effects are not in the list above.
  CreateBookLayers();
  Attach(this, effects_);
  main->effects_ = effects_;
  effects_->BindToOwner();
  // The shelf is filled from the working copy of the progress, the same copy ShowPotionInventory
  // consults.
  for (int potion = 0; potion < kPotionCount; ++potion) {
    if (CurrentUser.Progress.Working.PotionAcquired[potion]) potion_inventory_->MarkPotionPresent(potion);
  }
  small_panel_->SetVisible(false);
}

void CGameZandricScreen::OnNotify(int source_id, int event, int value1, intptr_t value2, int param) {
  CGameBaseZandricScreen::OnNotify(source_id, event, value1, value2, param);
}

bool CGameZandricScreen::OnCommand(int command_id) {
  switch (command_id) {
    case rid::BTN_MENU_PAUSE:
      paused_ = true;
      manager_->PushScreen(new CGameMenuScreen(this), true, true);
      return true;
    case rid::BTN_MAP:
      // Whatever the visit did since the last commit is dropped.
      CurrentUser.Progress.RollBack();
      manager_->ChangeScreen(new CMapScreen(kNoIngredient, kNoIngredient, false));
      return true;
    default:
      return false;
  }
}

void CGameZandricScreen::OnShown() {
  // The activity is started before the shelf and the two buttons, locked by CreateSceneLayers, are
  // given input.
  if (main_layer_ != nullptr) main_layer_->StartCurrentActivity();
  if (potion_inventory_ != nullptr) potion_inventory_->SetInputEnabled(true);
  if (menu_button_layer_ != nullptr) menu_button_layer_->SetEnabled(true);
  if (map_button_layer_ != nullptr) map_button_layer_->SetEnabled(true);
}

void CGameZandricScreen::Serialize(CSMArchive& archive) {
  CGameBaseZandricScreen::Serialize(archive);
  if (bar_ != nullptr) bar_->Serialize(archive);
}

void CGameZandricScreen::ShowIngredientPanel(int mode) {
  if (small_panel_ == nullptr) return;
  // The home position is where the panel rests when it is in. With a home y of 300 it slides from
  // 700 up to 300, and back from 300 to 700.
  const int x = small_panel_->home_x_;
  const int y = small_panel_->home_y_;
  if (mode == 1) {
    small_panel_->slide_in_ = true;
    small_panel_->SetVisible(true);
    small_panel_->Slide(x, y + kPanelDrop, x, y);
  } else if (mode == 0) {
    small_panel_->slide_in_ = false;
    // A hidden panel is not slid out, as that would start a movement from a place where it was
    // never seen.
    if (small_panel_->IsVisible()) small_panel_->Slide(x, y, x, y + kPanelDrop);
  }
}

void CGameZandricScreen::ShowPotionInventory(bool show) {
  if (potion_inventory_ == nullptr) return;
  // Potion 0 is the gate: until the working progress has it, the shelf is hidden even when the
  // caller asks to show it.
  if (!CurrentUser.Progress.Working.PotionAcquired[0]) {
    potion_inventory_->SetVisible(false);
    return;
  }
  // Fading and moving the bar happen only on a real change. A repeated call with the same value
  // falls to the last branch and does not restart the fade.
  const bool shown = potion_inventory_->IsVisible();
  if (show && !shown) {
    potion_inventory_->FadeAlpha(0, 255, kShelfFadeMs);
    if (bar_ != nullptr) bar_->SetBarLeft(kBarLeftWithShelf);
  } else if (!show && shown) {
    potion_inventory_->FadeAlpha(255, 0, kShelfFadeMs);
    if (bar_ != nullptr) bar_->SetBarLeft(kBarLeft);
  } else {
    potion_inventory_->SetVisible(show);
  }
}
