/*
 * Fills two modal screens with layers and turns the menu's button commands into screen changes.
 * The options and both questions take the menu's place on top instead of stacking over it.
 * CreateLayers has to run before a question can show its texts, since Ask reads them from the menu
 * layer.
 */
#include "frontend/game_menu/game_menu_screen.h"

#include "frontend/dialogs/confirm_dlg.h"
#include "frontend/game_menu/click_overlay_layer.h"
#include "frontend/options/options_dlg.h"
#include "frontend/screen_layers.h"
#include "gamedata/resource_name_table.h"
#include "play/screen_messages.h"
#include "runtime/core/app_globals.h"
#include "runtime/screen/screen_manager.h"
#include "ui/content/layer_content.h"
#include "ui/layers/layer.h"

namespace {

// The yes/no question of the game menu's layer file number.
constexpr int kGameMenuQuestion = 2;

// Gives an empty string for a missing layer, content or text, so a question still opens, only
// without that text.
const char* StringOf(const CSMLayer* layer, int id) {
  if (layer == nullptr || layer->content_ == nullptr) return "";
  const char* text = layer->content_->GetStringConstant(id, true);
  return text != nullptr ? text : "";
}

}  // namespace

// ---- CGameMenuScreen ------------------------------------------------------------

CGameMenuScreen::CGameMenuScreen(CSMScreen* owner) : owner_(owner) {}

CGameMenuScreen::~CGameMenuScreen() = default;

void CGameMenuScreen::CreateLayers() {
  AddScreenLayer(*this, new CClickOverlayLayer);
  menu_layer_ = AddScreenLayer(*this, new CSMLayer("Data\\GameMenu.xml"));
}

bool CGameMenuScreen::OnCommand(int command_id) {
  switch (command_id) {
    case rid::BTN_CONTINUE:
      CloseTopScreen();
      RedrawNeeded = 1;
      return true;
    case rid::BTN_INSTRUCTIONS:
      return true;
    case rid::BTN_OPTIONS:
      manager_->ReplaceTopScreen(new COptionsDlg(owner_));
      return true;
    case rid::BTN_QUIT:
      Ask(msg::kTagQuit, rid::STRING_QUIT_CONFIRM_TITLE, rid::STRING_QUIT_CONFIRM);
      return true;
    case rid::BTN_MAINMENU:
      Ask(msg::kTagBackToMainMenu, rid::STRING_EXIT_CONFIRM_TITLE, rid::STRING_EXIT_CONFIRM);
      return true;
    default:
      return false;
  }
}

// The tag tells the two questions apart when the answer comes. Both texts are read before
// ReplaceTopScreen, while the menu that menu_layer_ belongs to is still the top screen.
void CGameMenuScreen::Ask(int tag, int title_id, int message_id) {
  auto* question = new CConfirmDlg(kGameMenuQuestion);
  question->tag_ = tag;
  question->SetTitle(StringOf(menu_layer_, title_id));
  question->SetMessage(StringOf(menu_layer_, message_id));
  manager_->ReplaceTopScreen(question);
}

// ---- CGamePauseScreen -------------------------------------------------------------

CGamePauseScreen::~CGamePauseScreen() = default;

void CGamePauseScreen::CreateLayers() {
  AddScreenLayer(*this, new CSMLayer("Data\\GamePaused.xml"));
  AddScreenLayer(*this, new CClickOverlayLayer);
}
