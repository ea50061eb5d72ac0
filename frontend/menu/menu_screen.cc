/*
 * Runs the main menu and leads from it to the place where the player continues. Play first checks
 * for a usable player; if there is none it opens a dialog, and the new player's name comes back
 * through OnNotify, which calls Play again. With a player, it picks the destination, drops
 * uncommitted progress unless the intro comic is next, and changes the screen. The front layer
 * holds the greeting button and delays the menu music by counting ticks, a count Play must cancel
 * before it leaves.
 */
#include "frontend/menu/menu_screen.h"

#include "frontend/comics/comic_screen.h"
#include "frontend/dialogs/confirm_dlg.h"
#include "frontend/map/map_screen.h"
#include "frontend/menu/menu_user_button.h"
#include "frontend/menu/play_route.h"
#include "frontend/options/options_dlg.h"
#include "gamedata/app/base_app.h"
#include "gamedata/dialogs/user_list_dlg.h"
#include "gamedata/dialogs/user_name_dlg.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/tables/potion_tables.h"
#include "lab/screen/lab_screen.h"
#include "play/screens/zandric_screen.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "ui/content/layer_content.h"
#include "ui/particles/particle_engine.h"
#include "ui/splash/logo_button.h"
#include "ui/splash/splash_screen.h"

namespace {

// The player button's picture starts this far above the greeting.
constexpr int kUserPictureTop = -35;
// The logo button's lower edge.
constexpr int kLogoBottom = 750;
constexpr int kLogoLeft = 10;

constexpr const char* kLogoExtensions[] = {".JPG", ".PNG", ".BMP"};

// Does nothing without a sound controller, so the menu also works silently. Both the menu's and
// the map's music go through the one music slot.
void PlayMusic(CSMScreenManager* manager, int id) {
  if (manager != nullptr && manager->SoundController != nullptr) {
    manager->SoundController->PlayStream(id, false, kMainMenuMusicFadeInMs, 0, 0, kMusicSlot);
  }
}

// The screen of the place Play leads to. The scene and the lab resume the
// interrupted visit from its save when there is one.
CSMScreen* MakePlayScreen(PlayDestination destination) {
  switch (destination) {
    case PlayDestination::kIntroComic:
      return new CComicScreen;
    case PlayDestination::kScene:
      return new CGameZandricScreen(true);
    case PlayDestination::kLab:
      return NewLabScreen(true);
    case PlayDestination::kMap:
      break;
  }
  // The map is also the fallback after the switch. The last argument marks it as opened from the
  // menu, so it tells the stored pending beat instead of choosing a new one.
  return new CMapScreen(kNoIngredient, kNoIngredient, true);
}

}  // namespace

// ---- CMenuLayer -------------------------------------------------------------------

CMenuLayer::CMenuLayer() : CSMLayer("Data\\MainMenuFront.xml") {}

CSMButtonLayer* CMenuLayer::CreateButton(int layer_id, int image_id, int state_count, int orientation) {
  if (layer_id != rid::BTN_MAIN_CHANGE_NAME)
    return CSMLayer::CreateButton(layer_id, image_id, state_count, orientation);
  // The greeting's format comes from the layer's own content; without content the button receives
  // a null format.
  const char* format =
      content_ != nullptr ? content_->GetStringConstant(rid::STRING_WELCOME_PLAYER, true) : nullptr;
  user_button_ = new CMenuUserButton(image_id, state_count, orientation, format);
  return user_button_;
}

void CMenuLayer::OnCreate() {
  // The button exists only if the layout contains the change-name button, hence the check.
  if (user_button_ != nullptr) {
    user_button_->font_ = manager_->Renderer->GetFont(rid::FONT_CONVERSATION);
    // Shifting left by half the cell width centres the picture on the button's origin: a cell 120
    // wide gives -60.
    user_button_->picture_x_ = -(user_button_->cell_width_ / 2);
    user_button_->picture_y_ = kUserPictureTop;
  }
  manager_->Renderer->LoadImageFromResource(kMenuBadgeImageId);
}

void CMenuLayer::StartMusicAfterFirstFrame() {
  // Zero starts the count and -1 means nothing is due. Registering only when needed keeps the
  // layer from being registered for updates twice.
  music_ticks_ = 0;
  if (!registered_update_) RegisterUpdate();
}

bool CMenuLayer::OnTick() {
  // A frame ticks before it draws: the second tick comes after the first
  // frame that showed the menu.
  if (music_ticks_ >= 0 && ++music_ticks_ == 2) {
    // The count goes from 0 to 1 on the first tick and to 2 on the second; resetting it here lets
    // the music start once per request.
    music_ticks_ = -1;
    PlayMusic(manager_, rid::MUSIC_MAINMENU);
  }
  return false;
}

uint32_t CMenuLayer::TickRestMs() const {
  // While the count runs the layer asks for no rest, so the second tick comes promptly; afterwards
  // it has no need of ticks.
  return music_ticks_ >= 0 ? 0 : kRestForever;
}

void CMenuLayer::OnDrawOver() {
  DrawImageById(kMenuBadgeImageId, 930, 653);
}

// ---- CMenuScreen ------------------------------------------------------------------

void CMenuScreen::CreateLayers() {
  back_ = new CSMLayer("Data\\MainMenuBack.xml");
  back_->AttachTo(manager_, 0, 0, this, nullptr);
  layers_.push_back(back_);
  front_ = new CMenuLayer;
  front_->AttachTo(manager_, 0, 0, this, nullptr);
  layers_.push_back(front_);
  // The logo is optional. Its file must be loaded first, because the button's position below
  // depends on the height of the loaded picture.
  if (FindMenuLogoFile()) {
    auto* logo = new CLogoButton(GetPartnerURL());
    const ImageInfo picture = manager_->GetImageInfo(kLogoButtonImageId);
    // Anchoring the lower edge keeps logos of different heights on the same base line: a picture
    // 100 high starts at 650.
    logo->AttachTo(manager_, kLogoLeft, kLogoBottom - picture.height, this, nullptr);
    layers_.push_back(logo);
  }
  // The player button is made while the front layer is being set up, so the name can be filled in
  // only after that layer is attached.
  UpdateWelcome();
  front_->StartMusicAfterFirstFrame();
  if (Renderer3D) {
    CSMParticleEngine* glow = FindParticleEngine(*back_, rid::PE_MENU_HEARTHGLOW);
    // The glow is started only if the layout has it and it is not already running.
    if (glow != nullptr && !glow->running_) glow->SetRunning(true);
  }
}

void CMenuScreen::UpdateWelcome() {
  if (front_ != nullptr && front_->user_button_ != nullptr)
    front_->user_button_->SetPlayerName(CurrentUser.Name);
}

bool CMenuScreen::OnCommand(int command_id) {
  switch (command_id) {
    case rid::BTN_OPTIONS:
      PushDialog(new COptionsDlg());
      return true;
    case rid::BTN_QUIT:
      QuitGame();
      return true;
    case rid::BTN_MAIN_CHANGE_NAME:
      // Saving before the list opens keeps the current player's state whatever is chosen there; an
      // id of -1 means there is no player to save.
      if (UserList.GetCurrentPlayerId() != -1) CurrentUser.Save();
      PushDialog(new CUserListDlg());
      return true;
    case rid::BTN_MAIN_PLAY:
      Play();
      return true;
    default:
      return false;
  }
}

void CMenuScreen::OnNotify(int source_id, int event, int value1, intptr_t, int) {
  // Closing the list with OK only refreshes the greeting, whereas a newly entered name also starts
  // the game.
  if (source_id == kUserListClosedSource && value1 == rid::BTN_OK) {
    UpdateWelcome();
  } else if (source_id == rid::NEW_PLAYER_NAME && event == kNotifyMessage) {
    // The menu greets the new player while the game starts for it.
    UpdateWelcome();
    // This resumes the Play that stopped to ask for a name; the player check runs again from the
    // start.
    Play();
  }
}

void CMenuScreen::Play() {
  // On false a dialog is already up, so the menu simply stays.
  if (!CheckCurrentUser()) return;
  const PlayDestination destination = ChoosePlayDestination(CurrentUser);
  // Whatever was done since the last commit is dropped.
  if (destination != PlayDestination::kIntroComic) CurrentUser.Progress.RollBack();
  // Without this, a Play pressed before the second tick could let the menu music start after the
  // fade-out.
  if (front_ != nullptr) front_->DropMusicStart();
  FadeOutMusic();
  manager_->ChangeScreen(MakePlayScreen(destination));
  // Only the map gets its music here; the other destinations are entered without any being started
  // by the menu.
  if (destination == PlayDestination::kMap) PlayMusic(manager_, rid::MUSIC_12);
}

// ---- Free operations --------------------------------------------------------------

bool CheckCurrentUser() {
  if (UserList.GetCurrentPlayerId() == -1) {
    PushDialog(new CUserNameDlg());
    return false;
  }
  // The flag is copied and cleared before the notice goes up, so the first Play shows the notice
  // and the next one passes.
  const bool corrupt = CurrentUser.IsCorrupt;
  CurrentUser.IsCorrupt = false;
  if (corrupt) {
    PushDialog(new CNotifyDlg("Data\\NotifyUserCorrupt.xml"));
    return false;
  }
  return true;
}

bool FindMenuLogoFile() {
  // Extensions are tried in list order and the first that loads wins, so a JPG is taken even when
  // a PNG is there too.
  for (const char* extension : kLogoExtensions) {
    CSMString name = CSMString("MenuLogo") + extension;
    if (LoadLogoImage(name)) return true;
  }
  return false;
}

CSMScreen* NewMenuScreen() {
  return new CMenuScreen;
}
